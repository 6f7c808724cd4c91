#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/ui/orvanite_scene_player.h"
#include "src/ui/outgameobject/menu_pointer_rules.h"
#include "src/ui/outgameobject/obj_common_menu_ov.h"
#include "src/ui/outgameobject/outgame_object.h"

namespace app::ui {

// A window on a scene of its own that an owner menu opens over itself: its own items,
// cursor, navigation and results. While open it takes the owner's input; it reports a
// result through its result state and closes with its window's "out" animation.
class PopupController {
public:
    enum AnimationKind : int32_t { kAnimNone = 0, kAnimOpening = 1, kAnimClosing = 2 };
    enum InputSource : int32_t { kSourcePad = 1, kSourcePointer = 2 };
    static constexpr int32_t kResultReported = 2;
    static constexpr size_t kResultCapacity = 5;

    PopupController(std::unique_ptr<OrvaniteScenePlayer> player, const NavigationTable* navigation, int32_t kind,
                    bool startClosed);
    virtual ~PopupController() = default;
    PopupController(const PopupController&) = delete;
    PopupController& operator=(const PopupController&) = delete;

    virtual void PlayWindowAnimation(bool open);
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
    virtual void OnPointer(const float point[2], int32_t kind);
    virtual void OnOwnerScenePlayerUpdate() {}
    virtual void OnPopupExtraC() {}
    virtual void OnUpdate() {}

    void Open();
    void Close();
    void CloseAndOpenPopup(int32_t index);
    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] bool HasItems() const { return itemCount_ > 0; }
    void SetupWindow();
    void ResetItems();
    void InitItems(int32_t count);
    void SetItemLayer(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats);
    void SetItemCasts(int32_t item, const float topLeft[2], const float size[2], bool holdRepeats);
    void SetItemEnabled(int32_t item, bool enabled);
    void RequestAnimationByScene(SceneLayerRef layer, int32_t kind);
    void SetCursorWithCancel(int32_t item, int32_t mode);

    [[nodiscard]] OrvaniteScenePlayer* GetScenePlayer() const { return player_.get(); }
    [[nodiscard]] const NavigationTable* GetNavigationTable() const { return navigation_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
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
    [[nodiscard]] bool IsPointerOutside() const { return pointerOutside_; }
    [[nodiscard]] bool HasWindow() const { return hasWindow_; }
    [[nodiscard]] int32_t GetHoveredItem() const { return hoveredItem_; }
    [[nodiscard]] const std::vector<MenuItem>& GetItems() const { return items_; }

private:
    [[nodiscard]] MenuItem* ItemAt(int32_t item);
    // The pointer is a point of the virtual picture.
    [[nodiscard]] int32_t FindItem(const float pointer[2], bool enabledOnly) const;
    [[nodiscard]] bool IsInsideWindow(const float pointer[2]) const;

    int32_t kind_;
    std::array<int32_t, kResultCapacity> results_{};
    int32_t resultCount_ = 0;
    int32_t inputSource_ = 0;
    bool windowTracking_ = true;
    int32_t resultValue_ = 0;
    int32_t cursor_ = 0;
    const NavigationTable* navigation_;
    std::unique_ptr<OrvaniteScenePlayer> player_;
    SceneLayerRef animatingLayer_;
    int32_t animationKind_ = kAnimNone;
    int32_t resultState_ = 0;
    bool animating_ = false;
    bool open_ = false;
    bool itemPressed_ = false;
    HoldRepeat holdRepeat_;
    std::vector<MenuItem> items_;
    OrvaniteCastRef windowCast_;
    bool windowMeasured_ = false;
    bool pointerOutside_ = false;
    bool hasWindow_ = false;
    int32_t itemCount_ = 0;
    bool clickCancelled_ = false;
    int32_t nextPopup_ = -1;
    bool chain_ = false;
    bool decidedByButton_ = false;
    int32_t hoveredItem_ = -1;
};

// The layout-scene menu with up to 14 pop-ups. The open pop-up borrows the menu's cursor,
// navigation, buttons and pointer; the menu's own cursor is kept on a small stack and comes
// back when the last pop-up of a chain has closed.
class ObjCommonPopupOwnerMenu : public ObjCommonMenuOV {
public:
    static constexpr int32_t kMaxPopups = 14;
    static constexpr int32_t kCursorStackSize = 6;

    explicit ObjCommonPopupOwnerMenu(qel::fnd::IAllocator* allocator);

    void UpdateScreen(float dt) override;
    void DecideCurrent(int32_t action) override;
    void OnPointer(const float point[2], int32_t kind) override;
    [[nodiscard]] bool UpdatePendingAnimation() override;
    void OnScenePlayerUpdate(OrvaniteScenePlayer* player) override;
    [[nodiscard]] bool IsButtonInputEnabled() override;

    virtual void OnPopupClosed(int32_t /*index*/, int32_t /*resultValue*/) {}
    virtual void OnPopupOpened(int32_t /*index*/) {}
    virtual void OnPopupResult(int32_t index, int32_t resultValue);

    void InitPopups(int32_t count);
    // Not owned until DeletePopups.
    void SetPopup(int32_t index, PopupController* popup);
    void OpenPopup(int32_t index);
    void DeletePopups();
    [[nodiscard]] bool IsPopupOpen() const;
    [[nodiscard]] bool IsPopupSettled() const;
    void PlayPressAnimation();
    [[nodiscard]] int32_t GetActivePopup() const { return active_; }
    [[nodiscard]] int32_t GetPopupCount() const { return popupCount_; }
    [[nodiscard]] int32_t GetCursorStackDepth() const { return stackDepth_; }

private:
    [[nodiscard]] PopupController* PopupAt(int32_t index) const;
    void StepActivePopup(float dt, PopupController* popup);
    void FinishClosedPopup(PopupController* popup);
    void StepPopupInput(float dt, PopupController* popup);

    bool openedSeen_ = false;
    bool switchPending_ = false;
    int32_t switchTarget_ = -1;
    const NavigationTable* savedNavigation_ = nullptr;
    int32_t active_ = -1;
    int32_t popupCount_ = 0;
    std::array<int32_t, kCursorStackSize> cursorStack_{};
    int8_t stackDepth_ = 0;
    std::array<PopupController*, kMaxPopups + 1> popups_{};
};

}  // namespace app::ui
