#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/ui/outgameobject/common_menu_ov_core.h"
#include "src/ui/outgameobject/main_menu_base_task.h"

namespace rk::ui {
class ResOrvaniteProject;
class UIManager;
}  // namespace rk::ui

// The legacy scene player's per-frame report to the task screen that watches it.
class OVCObserverProtocol {
public:
    virtual ~OVCObserverProtocol() = default;
    virtual void OnScenePlayerUpdate(OrvaniteScenePlayer* /*player*/) {}
};

// A legacy scene player that, each frame after its scene advanced, reports to an observer and
// then evaluates the scene again at time 0, so that what the observer changed shows in the
// same frame.
class OrvaniteScenePlayerWithObserver final : public OrvaniteScenePlayer {
public:
    OrvaniteScenePlayerWithObserver(TaskBase* owner, const rk::ui::UIManager& ui, const rk::ui::ResOrvaniteProject& project,
                                    std::string_view sceneName, OVCObserverProtocol* observer);
    ~OrvaniteScenePlayerWithObserver() override { observer_ = nullptr; }

    void Exec() override;
    void Draw(void* context) override;

private:
    OVCObserverProtocol* observer_;
};

// The task twin of the menu base on one layout scene: the same items, pointer rules, hooks
// and pending animation, but the task reads no buttons and no pointer in its input state;
// a derived task fills the item table and drives PointerStep, DecideCurrent and its
// navigation itself. It leaves back through the main-menu sequence when the sequence made it,
// else closes towards the title.
class CommonMenuOVTask : public MainMenuBaseTask, public OVCObserverProtocol, public app::ui::CommonMenuOVCore {
public:
    static constexpr uint32_t kScreenBack = 49;
    static constexpr uint32_t kLeaveScene = 1;

    explicit CommonMenuOVTask(TaskBase* parent);

    void Update() override;
    [[nodiscard]] bool IsPendingAnimationEnded() override;

    // Back to the previous menu screen inside the main-menu sequence; outside it, close and
    // leave to the title.
    void LeaveMenu();

    // A player of the project's scene reporting to `observer` (none for null); null when the
    // project holds no layout.
    [[nodiscard]] static std::unique_ptr<OrvaniteScenePlayer> CreateScenePlayer(CommonMenuOVTask* observer, TaskBase* owner,
                                                                                const rk::ui::UIManager& ui,
                                                                                const rk::ui::ResOrvaniteProject& project,
                                                                                std::string_view sceneName);

protected:
    // The frame's states without the prologue and the end hook: start, the pending animation
    // of the input state, the task states.
    void RunMenuStates();

    [[nodiscard]] int32_t MenuCursor() const override { return GetCursor(); }
    void PlaceMenuCursor(int32_t item) override;
    void EndMenuSettle() override { ZeroSettleCountdown(); }
    [[nodiscard]] app::ui::CommonInput* MenuInput() const override { return GetInput(); }
    void OnPendingForgotten() override { pendingPlayer_ = nullptr; }

    // Input waits until the named layer of the player has ended its animation; a name of 29
    // characters or more waits for nothing.
    void SetPendingAnimation(OrvaniteScenePlayer* player, const char* layerName, int32_t kind);

private:
    OrvaniteScenePlayer* pendingPlayer_ = nullptr;
};
