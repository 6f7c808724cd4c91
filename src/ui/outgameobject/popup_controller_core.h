#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "src/ui/outgameobject/common_menu_ov_core.h"
#include "src/ui/outgameobject/menu_pointer_rules.h"

namespace app::ui {

// What the pop-ups of the screen objects and of the screen tasks share: results and the
// chain to a next pop-up, opening and closing through a window animation, the item table
// with the pointer's press, hold and click on an item, and the cursor hooks. The two sides
// differ in the scene player they show and in the window around the items.
class PopupControllerCore {
public:
    enum AnimationKind : int32_t { kAnimNone = 0, kAnimOpening = 1, kAnimClosing = 2 };
    enum InputSource : int32_t { kSourcePad = 1, kSourcePointer = 2 };
    static constexpr int32_t kResultReported = 2;
    static constexpr size_t kResultCapacity = 5;
    // The layer whose "in" and "out" animations open and close the window.
    static constexpr const char* kWindowLayer = "window_popup_bg";
    // Result values an owner answers by switching its own input off and on.
    static constexpr int32_t kResultInputOff = 1;
    static constexpr int32_t kResultInputOn = 2;

    PopupControllerCore() = default;
    virtual ~PopupControllerCore() = default;
    PopupControllerCore(const PopupControllerCore&) = delete;
    PopupControllerCore& operator=(const PopupControllerCore&) = delete;

    virtual void PlayWindowAnimation(bool open) = 0;
    virtual void GetResults(int32_t* values, int32_t* count) const;
    virtual void Update();
    [[nodiscard]] virtual bool IsAnimating() const { return animating_; }
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnOpened() {}
    virtual void OnClosed() {}
    virtual void OnAnimationEnd() {}
    [[nodiscard]] virtual bool OnCursorMove(int32_t /*item*/) { return true; }
    virtual void OnAction(int32_t /*action*/, int32_t /*item*/) { Close(); }
    [[nodiscard]] virtual bool KeepCursorOnClose() { return true; }
    // Hooks a pop-up may fill for its owner screen; the bases never call them.
    virtual void OnPopupExtraA() {}
    virtual void OnOwnerButtonPressed(uint32_t /*player*/, const char* /*layerName*/) {}
    virtual void OnHoldEnd(int32_t /*item*/) {}
    [[nodiscard]] virtual int32_t GetCursorIndex() const { return cursor_; }
    virtual void OnPopupExtraB() {}
    virtual void SetCursor(int32_t item, int32_t mode);
    // A point on no item does nothing here.
    virtual void OnPointer(const float point[2], int32_t kind) { (void)PointItem(point, kind); }
    virtual void OnOwnerScenePlayerUpdate() {}
    virtual void OnPopupExtraC() {}
    virtual void OnUpdate() {}
    // Shows or hides the pop-up's whole scene.
    virtual void ShowScene(bool visible) = 0;

    void Open();
    void Close();
    void CloseAndOpenPopup(int32_t index);
    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] bool HasItems() const { return itemCount_ > 0; }
    // Only on an empty table: `count` disabled items.
    void InitItems(int32_t count);

    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    void SetCursorValue(int32_t cursor) { cursor_ = cursor; }
    [[nodiscard]] bool IsWindowTracking() const { return windowTracking_; }
    void SetWindowTracking(bool on) { windowTracking_ = on; }
    [[nodiscard]] int32_t GetResultState() const { return resultState_; }
    void SetResultState(int32_t state) { resultState_ = state; }
    [[nodiscard]] int32_t GetResultValue() const { return resultValue_; }
    void SetResultValue(int32_t value) { resultValue_ = value; }
    void SetResults(const int32_t* values, int32_t count);
    [[nodiscard]] int32_t GetInputSource() const { return inputSource_; }
    void SetInputSource(int32_t source) { inputSource_ = source; }
    [[nodiscard]] int32_t GetNextPopup() const { return nextPopup_; }
    [[nodiscard]] bool HasChain() const { return chain_; }
    void ClearChain() {
        chain_ = false;
        nextPopup_ = -1;
    }
    [[nodiscard]] bool IsDecidedByButton() const { return decidedByButton_; }
    void SetDecidedByButton(bool on) { decidedByButton_ = on; }
    [[nodiscard]] int32_t GetHoveredItem() const { return hoveredItem_; }
    [[nodiscard]] bool IsItemPressed() const { return itemPressed_; }
    [[nodiscard]] const std::vector<MenuItem>& GetItems() const { return items_; }

protected:
    // The running window animation has ended (or there is nothing to wait for).
    [[nodiscard]] virtual bool IsWindowAnimationEnded() const = 0;
    void StartAnimation(int32_t kind) {
        animating_ = true;
        animationKind_ = kind;
    }
    // The item part of a pointer event: the first enabled item under the point takes it
    // (hold repeat, then SetCursor). False when the point is on no enabled item.
    bool PointItem(const float pointer[2], int32_t kind);
    [[nodiscard]] MenuItem* ItemAt(int32_t item);
    // The pointer is a point of the virtual picture.
    [[nodiscard]] int32_t FindItem(const float pointer[2], bool enabledOnly) const;
    void ClearItemTable();
    [[nodiscard]] bool IsClickCancelled() const { return clickCancelled_; }
    void SetClickCancelled(bool on) { clickCancelled_ = on; }

private:
    std::array<int32_t, kResultCapacity> results_{};
    int32_t resultCount_ = 0;
    int32_t inputSource_ = 0;
    bool windowTracking_ = true;
    int32_t resultValue_ = 0;
    int32_t cursor_ = 0;
    int32_t animationKind_ = kAnimNone;
    int32_t resultState_ = 0;
    bool animating_ = false;
    bool open_ = false;
    bool itemPressed_ = false;
    HoldRepeat holdRepeat_;
    std::vector<MenuItem> items_;
    int32_t itemCount_ = 0;
    bool clickCancelled_ = false;
    int32_t nextPopup_ = -1;
    bool chain_ = false;
    bool decidedByButton_ = false;
    int32_t hoveredItem_ = -1;
};

}  // namespace app::ui
