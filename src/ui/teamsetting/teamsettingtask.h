#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/outgameobject/common_menu_task.h"

namespace rk::game {
class GameManager;
}
namespace app::dbg {
class DevTextManager;
}

namespace app::ui::teamsetting {

// The task the main-menu sequence holds while the team setting is open: it makes the screen
// object (and the menus' help footer for its guide and touch places when the menus have none),
// waits until the object has played its leaving animation and removes it. Opened from
// a menu it then asks the sequence for the previous menu; opened straight from the team
// select, as the sequence's first screen, it fades the screen in from black and at the end
// fades out and goes back to the team select.
class TeamSettingTask final : public CommonMenuTask {
public:
    static constexpr uint32_t kMenuId = 9;

    enum class Mode : uint8_t { kFromMenu, kDirect };
    enum class State : uint32_t { kCreate, kFadeIn, kRun, kKill, kWait, kLeave, kFadeOut, kDone };

    // Null without a game manager to add the screen to.
    [[nodiscard]] static CommonMenuTask* Create(TaskBase* parent, rk::game::GameManager* manager);
    [[nodiscard]] static CommonMenuTask* CreateAlt(TaskBase* parent, rk::game::GameManager* manager);

    TeamSettingTask(TaskBase* parent, rk::game::GameManager* manager, Mode mode);
    ~TeamSettingTask() override;

    void Update() override;
    [[nodiscard]] bool CanLeave() override { return state_ == State::kDone; }

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] Mode GetMode() const { return mode_; }
    [[nodiscard]] rk::game::GameObject* GetScreen() const { return screen_.Get(); }

private:
    [[nodiscard]] app::dbg::DevTextManager* DevTexts() const;
    void MakeFooter();

    rk::game::GameManager* manager_;
    rk::game::GameObjectHandle screen_;
    Mode mode_;
    State state_ = State::kCreate;
};

// Registers the team setting with the main-menu sequence for its menu id.
void RegisterTeamSettingScreen();

}  // namespace app::ui::teamsetting
