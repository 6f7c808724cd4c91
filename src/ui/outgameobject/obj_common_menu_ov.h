#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/framework/game/game_object_handle.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "src/ui/outgameobject/common_menu_ov_core.h"
#include "src/ui/outgameobject/main_menu_base_object.h"

class ResDat;

namespace app::ui {

// The scene player's per-frame report to whoever watches it.
class OVCObserverProtocol {
public:
    virtual ~OVCObserverProtocol() = default;
    virtual void OnScenePlayerUpdate(OrvaniteScenePlayer* /*player*/) {}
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
class ObjCommonMenuOV : public MainMenuBaseObject, public OVCObserverProtocol, public CommonMenuOVCore {
public:
    static constexpr int32_t kIgnoredTouchState = 6;
    static constexpr uint32_t kScreenBack = 49;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjCommonMenuOV(qel::fnd::IAllocator* allocator);
    ~ObjCommonMenuOV() override;

    bool DispatchMessage(rk::fnd::Message& message) override;
    void UpdateScreen(float dt) override;

    void OnButtonDecide(int32_t ignored, int32_t action) override;
    [[nodiscard]] bool IsPendingAnimationEnded() override;

    // Items.
    using CommonMenuOVCore::ClearItems;
    using CommonMenuOVCore::DisableAllItems;
    using CommonMenuOVCore::InitItems;
    using CommonMenuOVCore::SetItemCasts;
    using CommonMenuOVCore::SetItemEnabled;
    using CommonMenuOVCore::SetItemId;
    using CommonMenuOVCore::SetItemLayer;
    using CommonMenuOVCore::SetItemRepeatDelay;
    void InitItemsWithHitMask(ResDat* data, int32_t count);
    void LoadItemHitMask(ResDat* data);
    void SetItemLayerEx(int32_t item, const OrvaniteCastRef& cast, bool holdRepeats, bool usePivot);
    [[nodiscard]] static std::array<float, 2> GetCastAnchorOffset(const float size[2], int32_t anchorKind);
    // How far the corner of the cast's screen rectangle lies from its world position.
    [[nodiscard]] static std::array<float, 2> GetCastOriginOffset(const OrvaniteCastRef& cast);

    // Animation requests.
    void RequestAnimationByName(OrvaniteScenePlayer* player, const char* layerName, int32_t kind);
    void RequestAnimationByScene(SceneLayerRef layer, int32_t kind);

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
    [[nodiscard]] bool AcceptRepeatMove() { return CommonMenuOVCore::AcceptRepeatMove(movedByRepeat); }

protected:
    // The menu frame of this class without the prologue (the pop-up owner runs it for its
    // own states).
    void RunMenuUpdate(float dt);
    void RunBaseUpdate(float dt) { OutgameObject::UpdateScreen(dt); }
    void StepPointerAndButtons(float dt);

    [[nodiscard]] int32_t MenuCursor() const override { return GetCursor(); }
    void PlaceMenuCursor(int32_t item) override;
    void EndMenuSettle() override { ZeroSettleCountdown(); }
    [[nodiscard]] CommonInput* MenuInput() const override { return GetInput(); }
    void OnPendingForgotten() override { pendingPlayer_ = nullptr; }

private:
    OrvaniteScenePlayer* pendingPlayer_ = nullptr;
    SceneLayerRef pendingLayer_;
    bool returnButtonRegistered_ = false;
    rk::game::GameObjectHandle returnButton_;
};

}  // namespace app::ui
