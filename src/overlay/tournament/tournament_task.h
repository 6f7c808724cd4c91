#pragma once
#include <cstdint>
#include <memory>

#include "src/overlay/tournament/tournament_bracket.h"
#include "src/overlay/tournament/tournament_control.h"
#include "src/overlay/tournament/tournament_flow.h"
#include "src/overlay/tournament/tournament_screen.h"
#include "src/system/task_base.h"
#include "engine/framework/game/game_object_handle.h"

namespace rk::game {
class GameManager;
}
namespace app::ui {
class CommonInput;
}

// The task of the tournament scene. It is made anew each time the scene starts: from the
// tournament set-up it begins a fresh bracket from the eight-player block, after a match it
// rebuilds the bracket from the saved header and reads the match's result; then it runs the
// flow and the display one frame at a time and leaves for the match scene, the main menu or
// the game settings.
namespace app::ui {

class TournamentTask final : public TaskBase, public TournamentFlowHost, public TournamentControlSound {
public:
    static constexpr uint32_t kScene = 37;
    static constexpr uint16_t kTaskGroup = 1;
    static constexpr uint32_t kTournamentBgmCue = 36;
    static constexpr uint32_t kBgmFadeFrames = 16;
    // The scene parameter slot a match scene reads its return scene from.
    static constexpr uint32_t kReturnSceneParam = 0;

    // Over the bracket, whose backdrop fills the screen.
    static constexpr uint8_t kFooterPriority = 10;

    // `input` null: the out-game input of the four players. `afterMatch`: the scene came back
    // from a tournament match and resumes from the saved header. `game`: the game whose UI
    // shows the screen and its help footer (none: the tournament runs unseen).
    TournamentTask(TaskBase* parent, CommonInput* input, bool afterMatch, rk::game::GameManager* game = nullptr);
    ~TournamentTask() override;

    void Update() override;

    static TaskBase* Create(TaskBase* parent, rk::game::GameManager* manager);
    // Puts the task in place of the scene's stand-in.
    static void Register();

    [[nodiscard]] const TournamentBracket& Bracket() const { return bracket_; }
    [[nodiscard]] const TournamentFlow& Flow() const { return flow_; }
    [[nodiscard]] const TournamentControl& Control() const { return control_; }
    [[nodiscard]] const TournamentScreen& Screen() const { return screen_; }
    [[nodiscard]] bool IsQuestionOpen() const { return questionOpen_; }
    [[nodiscard]] uint32_t QuestionMessage() const { return questionMessage_; }
    [[nodiscard]] uint8_t QuestionCursor() const { return questionCursor_; }
    [[nodiscard]] int32_t FooterLabel() const { return footerLabel_; }
    // The scene asked for on leaving, or the stand-in's none.
    [[nodiscard]] uint32_t LeftFor() const { return leftFor_; }
    // False when the header saved before the match did not describe a tournament.
    [[nodiscard]] bool IsResumeValid() const { return resumeValid_; }

    // TournamentFlowHost
    void OpenQuestion(uint32_t message) override;
    [[nodiscard]] bool IsQuestionClosed() const override { return !questionOpen_; }
    [[nodiscard]] uint8_t QuestionAnswer() const override { return questionAnswer_; }
    void PlaySe(uint8_t kind) override;
    void SetFooterLabel(int32_t label) override;
    void StartMatch() override;
    [[nodiscard]] TournamentSideStrength StrengthOf(uint8_t entrant) const override;
    void Leave(uint32_t scene, bool saveFirst) override;

    // TournamentControlSound
    void PlaySe(std::string_view name) override;
    void PlaySeId(uint32_t id) override;
    void StopAllBgm() override;
    void RestartBgm() override;

private:
    void Begin();
    void PlayTournamentBgm();
    [[nodiscard]] TournamentFlowInput ReadInput();
    void ReadPointer(TournamentFlowInput* in);
    void StepQuestion(const TournamentFlowInput& input);
    void MakeFooter();
    [[nodiscard]] TournamentQuestionView QuestionView() const;

    std::unique_ptr<CommonInput> ownInput_;
    CommonInput* input_;
    rk::game::GameManager* game_;
    rk::game::GameObjectHandle footer_;
    int32_t gameKind_ = 0;
    TournamentBracket bracket_;
    TournamentControl control_;
    TournamentFlow flow_;
    TournamentScreen screen_;
    bool afterMatch_;
    bool begun_ = false;
    bool resumeValid_ = true;
    bool questionOpen_ = false;
    uint32_t questionMessage_ = 0;
    uint8_t questionCursor_ = 1;
    uint8_t questionAnswer_ = 1;
    int32_t footerLabel_ = kFooterHidden;
    uint32_t leftFor_ = 42;
};

}  // namespace app::ui
