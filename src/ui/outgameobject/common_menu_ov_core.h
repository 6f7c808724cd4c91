#pragma once
#include <cstdint>
#include <vector>

#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/outgameobject/menu_pointer_rules.h"

class BmpHitMask;

namespace app::ui {

// A pointer (a point of the virtual picture) in the units of the menus' own rectangles:
// origin at the picture's centre, y up.
void ToCentredPoint(const float pointer[2], float out[2]);

// One pointer target of a menu: the quad a cast is drawn as, a rectangle in centred units
// (see ToCentredPoint; it covers x..x + width and y - height..y) or an id in the item hit mask.
struct MenuItem {
    OrvaniteCastRef cast;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t id = -1;
    bool enabled = false;
    bool holdRepeats = false;
    bool longFirstDelay = true;
    int32_t index = 0;

    // Enables the item over the rectangle.
    void Place(const float topLeft[2], const float size[2], bool repeats) {
        enabled = true;
        holdRepeats = repeats;
        longFirstDelay = true;
        x = topLeft[0];
        y = topLeft[1];
        width = size[0];
        height = size[1];
    }
    // Enables the item over the cast's drawn quad.
    void Place(const OrvaniteCastRef& shown, bool repeats) {
        const float none[2] = {0.0f, 0.0f};
        Place(none, none, repeats);
        cast = shown;
    }
    // A point in centred units; the edges belong to the item.
    [[nodiscard]] bool Holds(float px, float py) const { return px >= x && px <= x + width && py >= y - height && py <= y; }
    // The pointer on the item's cast, or on its rectangle when it has none.
    [[nodiscard]] bool HoldsPointer(const float pointer[2]) const {
        if (!cast.IsNull()) return cast.HitTestPointer(pointer, true);
        float centred[2];
        ToCentredPoint(pointer, centred);
        return Holds(centred[0], centred[1]);
    }
};

// What a button (the return button) asks of the menu it serves.
class CommonButtonDelegateProtocol {
public:
    enum EventKind : int32_t { kEventPress = 1, kEventDecide = 3 };
    static constexpr int32_t kMenuButtonLimit = 7;
    virtual ~CommonButtonDelegateProtocol() = default;
    [[nodiscard]] virtual bool IsButtonInputEnabled() = 0;
    [[nodiscard]] virtual bool IsButtonAccepting() { return true; }
    virtual void OnButtonEvent(int32_t buttonId, int32_t kind) = 0;
};

// The item and pointer machinery of the menus on a layout scene, shared by the screen object
// and the screen task: the item table with its hit mask, the pointer's press, hold and click
// with auto-repeat, the cursor hooks, one pending layout animation that holds input until it
// ends, the held-arrow throttle and the frame prologue. The screen it is part of supplies its
// cursor and input.
class CommonMenuOVCore : public CommonButtonDelegateProtocol {
public:
    enum Action : int32_t {
        kActionDecide = 0,
        kActionCancel = 1,
        kActionTopButton = 2,
        kActionLeftButton = 3,
        kActionLeftShoulder = 4,
        kActionRightShoulder = 5,
    };
    enum PointerState : int32_t { kPointerIdle = 0, kPointerBegan = 1, kPointerHeldDown = 2, kPointerReleased = 3 };
    enum CursorMode : int32_t { kModePress = 1, kModeHover = 2, kModeClick = 3, kModeHoldEnded = 4 };
    static constexpr size_t kPendingNameCapacity = 29;

    // `mask` is the screen's item hit mask; `maskFindsDisabled`: a mask lookup also takes a
    // disabled item.
    CommonMenuOVCore(const BmpHitMask& mask, bool maskFindsDisabled) : hitMask_(mask), maskFindsDisabled_(maskFindsDisabled) {}
    ~CommonMenuOVCore() override = default;
    CommonMenuOVCore(const CommonMenuOVCore&) = delete;
    CommonMenuOVCore& operator=(const CommonMenuOVCore&) = delete;

    virtual void OnButtonDecide(int32_t /*ignored*/, int32_t /*action*/) {}
    virtual void OnMenuFrameEnd() {}
    [[nodiscard]] virtual int32_t GetCursorIndex() { return MenuCursor(); }
    virtual void DecideCurrent(int32_t action) { OnAction(action, MenuCursor()); }
    virtual void SetCursor(int32_t item, int32_t mode);
    virtual void OnPointer(const float point[2], int32_t kind);
    virtual void PointerStep(const float point[2]);
    [[nodiscard]] virtual bool UpdatePendingAnimation();
    [[nodiscard]] virtual bool OnCursorMove(int32_t /*item*/) { return true; }
    virtual void OnAction(int32_t /*action*/, int32_t /*item*/) {}
    virtual void OnCursorSettled(int32_t /*item*/) {}
    [[nodiscard]] virtual bool OnAnimationEnd(const char* /*layerName*/, int32_t /*kind*/) { return false; }
    virtual void OnMenuStart() {}
    [[nodiscard]] virtual bool IsPendingAnimationEnded() = 0;

    // The return button's delegate.
    [[nodiscard]] bool IsButtonInputEnabled() override;
    void OnButtonEvent(int32_t buttonId, int32_t kind) override;

    [[nodiscard]] bool HasItems() const { return itemCount_ > 0; }
    [[nodiscard]] int32_t FindItemAt(const float point[2], bool useMask) const;
    [[nodiscard]] const std::vector<MenuItem>& GetItems() const { return items_; }
    [[nodiscard]] bool IsHitMaskMode() const { return hitMaskMode_; }
    void SetCursorIndex(int32_t item) { PlaceMenuCursor(item); }
    void CancelPointerClick(int32_t mode);
    [[nodiscard]] static bool IsPointerInput(int32_t kind) { return kind == kModePress || kind == kModeHover; }
    [[nodiscard]] bool IsItemHoldRepeating(int32_t item) const;
    [[nodiscard]] bool IsPointerActive() const;
    bool UpdateItemHoldRepeat(int32_t item, int32_t* kind);

    // Held arrows move a pop-up-owner menu at most once every 8 frames.
    [[nodiscard]] bool AcceptRepeatMove(bool byRepeat) { return throttle_.AcceptRepeatMove(byRepeat); }
    // The frame prologue: the repeat throttle, a due settle, the frame guard.
    void BeginMenuFrame();

    [[nodiscard]] int32_t GetPendingAnimationKind() const { return pendingKind_; }
    [[nodiscard]] bool IsAnimationPending() const { return pending_; }
    void SetInputEnabled(bool on) { inputEnabled_ = on; }
    [[nodiscard]] bool IsInputEnabled() const { return inputEnabled_; }
    void SetPointerEnabled(bool on) { pointerEnabled_ = on; }
    [[nodiscard]] bool IsPointerEnabled() const { return pointerEnabled_; }
    [[nodiscard]] int32_t GetPointerState() const { return pointerState_; }
    [[nodiscard]] bool IsDecidedByButton() const { return decidedByButton_; }
    void SetDecidedByButton(bool on) { decidedByButton_ = on; }
    [[nodiscard]] bool IsClickCancelled() const { return clickCancelled_; }
    [[nodiscard]] bool IsItemPressed() const { return itemPressed_; }

protected:
    // The screen's cursor, and the cursor and previous cursor set to an item without a move.
    [[nodiscard]] virtual int32_t MenuCursor() const = 0;
    virtual void PlaceMenuCursor(int32_t item) = 0;
    // A running settle countdown ends now.
    virtual void EndMenuSettle() = 0;
    [[nodiscard]] virtual CommonInput* MenuInput() const = 0;

    // The item table. An index outside the table is ignored by every setter; InitItems
    // works only on an empty table.
    void InitItems(int32_t count);
    void ClearItems();
    void SetItemCasts(int32_t item, const float topLeft[2], const float size[2], bool holdRepeats);
    void SetItemLayer(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats);
    void SetItemId(int32_t item, int32_t id, bool holdRepeats);
    void SetItemEnabled(int32_t item, bool enabled);
    void SetItemRepeatDelay(int32_t item, bool longFirstDelay);
    int32_t DisableAllItems();
    void SetHitMaskMode(bool on) { hitMaskMode_ = on; }

    // The pending animation: copies the name (cut to 28 characters); a longer name is not
    // queued and false is answered.
    bool MarkPendingByName(const char* layerName, int32_t kind);
    void MarkPendingByReference(int32_t kind);
    [[nodiscard]] bool IsPendingByReference() const { return pendingByReference_; }
    [[nodiscard]] const char* GetPendingName() const { return pendingName_; }
    void ClearPendingName() { pendingName_[0] = '\0'; }
    // Called when a finished pending animation is forgotten.
    virtual void OnPendingForgotten() {}

    void SetPointerState(int32_t state) { pointerState_ = state; }
    void SetClickCancelled(bool on) { clickCancelled_ = on; }
    [[nodiscard]] ClickGuard& GetClickGuard() { return clickGuard_; }
    [[nodiscard]] bool IsFrameGuardSet() const { return frameGuard_; }
    void ClearFrameGuard() { frameGuard_ = false; }

private:
    [[nodiscard]] MenuItem* ItemAt(int32_t item);

    const BmpHitMask& hitMask_;
    bool maskFindsDisabled_;
    bool pending_ = false;
    int32_t pendingKind_ = 0;
    char pendingName_[kPendingNameCapacity] = {};
    bool pendingByReference_ = false;
    bool inputEnabled_ = true;
    int32_t pointerState_ = kPointerIdle;
    std::vector<MenuItem> items_;
    int32_t itemCount_ = 0;
    bool pointerEnabled_ = true;
    bool hitMaskMode_ = false;
    bool clickCancelled_ = false;
    bool itemPressed_ = false;
    HoldRepeat holdRepeat_;
    ClickGuard clickGuard_;
    RepeatThrottle throttle_;
    bool frameGuard_ = false;
    bool decidedByButton_ = false;
};

}  // namespace app::ui
