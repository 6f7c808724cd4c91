#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/outgameobject/common_popup_owner_menu_task.h"
#include "src/ui/teamselect/team_select_context.h"

namespace rk::game {
class GameManager;
}
namespace Gumo::P2P {
class PreGameSettingBg;
}

namespace app::ui::teamselect {

class ObjTeamSelectBase;

// The legacy task that owns a team-select screen for the scene sequence: it makes the header,
// the footer and the return button, the screen object of its kind and the stage background
// behind it, waits for the screen's result, fades to black, tears everything down and moves
// the sequence on (the pre-game settings, straight to the match online, back, or the main
// menu's team settings).
class TeamSelectTask final : public CommonPopupOwnerMenuTask {
public:
    enum Stage : uint32_t {
        kStageLoad = 0,
        kStageCreate = 1,
        kStageRun = 2,
        kStageClose = 3,
        kStageWait = 4,
        kStageLeave = 5,
        kStageFadeOut = 6,
        kStageDone = 7,
    };
    enum Result : uint32_t { kResultDecided = 0, kResultBack = 1, kResultTeamSetting = 2, kResultInvitation = 3 };

    TeamSelectTask(TaskBase* parent, rk::game::GameManager* manager, TeamSelectKind kind);
    ~TeamSelectTask() override;

    void Update() override;

    [[nodiscard]] uint32_t GetStage() const { return stage_; }
    [[nodiscard]] uint32_t GetResult() const { return result_; }
    [[nodiscard]] TeamSelectKind GetKind() const { return kind_; }
    [[nodiscard]] ObjTeamSelectBase* GetScreen() const;
    // The header's style and the footer's label the kind chose.
    [[nodiscard]] uint32_t GetHeaderStyle() const { return headerStyle_; }
    [[nodiscard]] int32_t GetFooterLabel() const { return footerLabel_; }
    [[nodiscard]] bool HasReturnButton() const { return makesReturnButton_; }

    // The creators of the scene sequence's team-select scenes.
    static TaskBase* CreateVersus(TaskBase* parent, rk::game::GameManager* manager);
    static TaskBase* CreateTournament(TaskBase* parent, rk::game::GameManager* manager);
    static TaskBase* CreateOnlineBoss(TaskBase* parent, rk::game::GameManager* manager);
    // Registers the team select for scene 9 with the scene sequence.
    static void Register();
    // The kind scene 9 opens as now.
    [[nodiscard]] static TeamSelectKind VersusKindNow();

private:
    void MakeWidgets();
    void CreateScreen();
    void Leave();

    rk::game::GameManager* manager_;
    rk::game::GameObjectHandle screen_;
    rk::game::GameObjectHandle header_;
    rk::game::GameObjectHandle footer_;
    rk::game::GameObjectHandle returnButton_;
    Gumo::P2P::PreGameSettingBg* background_ = nullptr;
    int32_t stageId_ = 0;
    TeamSelectKind kind_;
    uint32_t stage_ = kStageLoad;
    uint32_t result_ = kResultDecided;
    uint32_t headerSub_ = 24;
    uint32_t headerStyle_ = 4;
    int32_t footerLabel_ = -1;
    bool makesReturnButton_ = false;
    bool makesFooter_ = true;
    bool straightToMatch_ = false;
};

}  // namespace app::ui::teamselect
