#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/framework/game/game_object_handle.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/ui/orvanite_scene_player.h"
#include "src/ui/outgameobject/main_menu_base_object.h"
#include "src/ui/outgameobject/menu_pointer_rules.h"

class ResDat;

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

// The scene player's per-frame report to whoever watches it.
class OVCObserverProtocol {
public:
    virtual ~OVCObserverProtocol() = default;
    virtual void OnScenePlayerUpdate(OrvaniteScenePlayer* /*player*/) {}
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

// A scene player that reports to an observer every frame and then evaluates its scene
// again, so that what the observer changed shows in the same frame.
class OrvaniteScenePlayerWithObserver final : public OrvaniteScenePlayer {
public:
    OrvaniteScenePlayerWithObserver(rk::game::GameObject* owner, rk::ui::ResOrvaniteProject* project, const char* sceneName,
                                    bool deferComposition, OVCObserverProtocol* observer);
    ~OrvaniteScenePlayerWithObserver() override { observer_ = nullptr; }
    void UpdateHook(void* argument) override;

private:
    OVCObserverProtocol* observer_;
};

// The menu base of the screens that run on one layout scene: pointer items with hover,
// click, press-and-hold repeat and drag cancellation; hooks for cursor moves, actions, holds
// and animation ends; one pending layout animation that holds input until it ends; the
// return button as the cancel action; the link to the main-menu sequence.
class ObjCommonMenuOV : public MainMenuBaseObject, public OVCObserverProtocol, public CommonButtonDelegateProtocol {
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
    static constexpr int32_t kIgnoredTouchState = 6;
    static constexpr uint32_t kScreenBack = 49;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjCommonMenuOV(qel::fnd::IAllocator* allocator);
    ~ObjCommonMenuOV() override;

    bool DispatchMessage(rk::fnd::Message& message) override;
    void UpdateScreen(float dt) override;

    virtual void OnButtonDecide(int32_t ignored, int32_t action);
    virtual void OnMenuFrameEnd() {}
    [[nodiscard]] virtual int32_t GetCursorIndex() { return GetCursor(); }
    virtual void DecideCurrent(int32_t action) { OnAction(action, GetCursor()); }
    virtual void SetCursor(int32_t item, int32_t mode);
    virtual void OnPointer(const float point[2], int32_t kind);
    virtual void PointerStep(const float point[2]);
    [[nodiscard]] virtual bool UpdatePendingAnimation();
    [[nodiscard]] virtual bool OnCursorMove(int32_t /*item*/) { return true; }
    virtual void OnAction(int32_t /*action*/, int32_t /*item*/) {}
    virtual void OnCursorSettled(int32_t /*item*/) {}
    [[nodiscard]] virtual bool OnAnimationEnd(const char* /*layerName*/, int32_t /*kind*/) { return false; }
    virtual void OnMenuStart() {}
    [[nodiscard]] virtual bool IsPendingAnimationEnded();

    // The return button's delegate.
    [[nodiscard]] bool IsButtonInputEnabled() override;
    void OnButtonEvent(int32_t buttonId, int32_t kind) override;

    // Items.
    void InitItems(int32_t count);
    void InitItemsWithHitMask(ResDat* data, int32_t count);
    void LoadItemHitMask(ResDat* data);
    void ClearItems();
    void SetItemCasts(int32_t item, const float topLeft[2], const float size[2], bool holdRepeats);
    void SetItemLayer(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats);
    void SetItemLayerEx(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats, bool usePivot);
    void SetItemId(int32_t item, int32_t id, bool holdRepeats);
    void SetItemEnabled(int32_t item, bool enabled);
    void SetItemRepeatDelay(int32_t item, bool longFirstDelay);
    int32_t DisableAllItems();
    [[nodiscard]] bool HasItems() const { return itemCount_ > 0; }
    [[nodiscard]] int32_t FindItemAt(const float point[2], bool useMask) const;
    [[nodiscard]] const std::vector<MenuItem>& GetItems() const { return items_; }
    [[nodiscard]] static std::array<float, 2> GetCastAnchorOffset(const float size[2], int32_t anchorKind);
    // How far the corner of the cast's screen rectangle lies from its world position.
    [[nodiscard]] static std::array<float, 2> GetCastOriginOffset(const OrvaniteCastRef& cast);
    void SetCursorIndex(int32_t item);
    void CancelPointerClick(int32_t mode);
    [[nodiscard]] static bool IsPointerInput(int32_t kind) { return kind == kModePress || kind == kModeHover; }
    [[nodiscard]] bool IsItemHoldRepeating(int32_t item) const;
    [[nodiscard]] bool IsPointerActive();
    bool UpdateItemHoldRepeat(int32_t item, int32_t* kind);

    // Animation requests.
    void RequestAnimationByName(OrvaniteScenePlayer* player, const char* layerName, int32_t kind);
    void RequestAnimationByScene(SceneLayerRef layer, int32_t kind);
    [[nodiscard]] int32_t GetPendingAnimationKind() const { return pendingKind_; }
    [[nodiscard]] bool IsAnimationPending() const { return pending_; }

    // Return button and menu sequence.
    void ShowReturnButton();
    void SetReturnButtonState(bool on);
    void PlayReturnButtonAnim();
    void RequestMenuScreen(uint32_t id, bool keepHistory);
    void RequestMenuBack();

    [[nodiscard]] std::unique_ptr<OrvaniteScenePlayer> CreateScenePlayer(rk::game::GameObject* owner,
                                                                         rk::ui::ResOrvaniteProject* project,
                                                                         const char* sceneName, bool deferComposition);

    // Held arrows move a pop-up-owner menu at most once every 8 frames.
    [[nodiscard]] bool AcceptRepeatMove();
    void BeginMenuFrame();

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
    // The menu frame of this class without the prologue (the pop-up owner runs it for its
    // own states).
    void RunMenuUpdate(float dt);
    void RunBaseUpdate(float dt) { OutgameObject::UpdateScreen(dt); }
    void StepPointerAndButtons(float dt);
    [[nodiscard]] bool IsFrameGuardSet() const { return frameGuard_; }
    void ClearFrameGuard() { frameGuard_ = false; }

private:
    [[nodiscard]] MenuItem* ItemAt(int32_t item);

    bool pending_ = false;
    int32_t pendingKind_ = 0;
    char pendingName_[kPendingNameCapacity] = {};
    OrvaniteScenePlayer* pendingPlayer_ = nullptr;
    SceneLayerRef pendingLayer_;
    bool pendingByReference_ = false;
    bool inputEnabled_ = true;
    int32_t pointerState_ = kPointerIdle;
    std::vector<MenuItem> items_;
    int32_t itemCount_ = 0;
    bool pointerEnabled_ = true;
    bool hitMaskMode_ = false;
    bool returnButtonRegistered_ = false;
    rk::game::GameObjectHandle returnButton_;
    bool clickCancelled_ = false;
    bool itemPressed_ = false;
    HoldRepeat holdRepeat_;
    ClickGuard clickGuard_;
    RepeatThrottle throttle_;
    bool frameGuard_ = false;
    bool decidedByButton_ = false;
};

}  // namespace app::ui
