#pragma once
#include <cstdint>
#include <memory>

#include "engine/framework/game/game_object_handle.h"
#include "src/game/mode/tutorial.h"
#include "src/overlay/academy/academy_commands.h"
#include "src/overlay/academy/gumo_tutorial.h"
#include "src/overlay/academy/gumo_academy.h"
#include "src/overlay/academy/lesson_guide_field.h"
#include "src/overlay/academy/lesson_guide_window.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

class TScriptManager;

namespace rk::game {
class GameManager;
}
namespace app::ui {
class LessonIngameObject;
}
namespace Gumo::Field {
class GumoFieldBase;
struct Cell;
}  // namespace Gumo::Field
namespace Gumo::Player {
class GumoPlayerBase;
}
namespace Gumo::P2P {
class HeadlessMatch;
class MenuMatchScene;
}  // namespace Gumo::P2P

namespace Academy {

class AcademyMode;

// The scene the lesson menus leave for: it carries the lesson or try problem the lesson state
// record names from its set-up to its result, and lives as long as the scene.
class LessonManager final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 0;
    static constexpr uint32_t kScene = 13;

    // An accepted invitation darkens the screen over this many frames before the lesson ends.
    static constexpr uint16_t kInvitationFadeFrames = 16;

    LessonManager(TaskBase* parent, rk::game::GameManager* manager);
    ~LessonManager() override;
    void Update() override;

    // The scene sequence's creator of the lesson scene.
    [[nodiscard]] static TaskBase* Create(TaskBase* parent, rk::game::GameManager* manager);
    // Makes the lesson scene the scene sequence's scene 13.
    static void Register();

    [[nodiscard]] AcademyMode* GetMode() const { return mode_; }
    [[nodiscard]] bool IsLeavingForInvitation() const { return leavingForInvitation_; }

private:
    AcademyMode* mode_ = nullptr;
    bool leavingForInvitation_ = false;
};

// The lesson's mode task: the match the lesson plays (the menus' match scene on the lesson's
// one-player set-up), the lesson director and its script, and the in-match lesson display.
// Every way out of the match (the lesson's end, the cancel key) leads back to the lesson
// menu it came from.
class AcademyMode final : public TaskBase,
                          private AcademyPorts,
                          private LessonGuideWindow,
                          private app::ui::ObjFooterTouchListener,
                          public Gumo::TutorialScriptOwner,
                          public Gumo::P2P::LessonVerdict {
public:
    static constexpr uint16_t kGroup = 2;
    enum class State : uint8_t { kStart, kWaitingForExit, kIdle };

    AcademyMode(TaskBase* parent, rk::game::GameManager* manager);
    ~AcademyMode() override;
    void Update() override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] GumoAcademy& GetDirector() { return *director_; }
    [[nodiscard]] app::ui::LessonIngameObject* GetDisplay() const;
    [[nodiscard]] Gumo::P2P::HeadlessMatch* GetMatch() const;
    // The lesson ends for an invitation: no menu of the lesson opens again after it.
    void LeaveForInvitation() { leavingForInvitation_ = true; }

private:
    // The footer's draw priority and its first label in a lesson: the text's "next" buttons.
    static constexpr int32_t kFooterPriority = 9;

    // A lesson's footer (a try has none): its buttons advance the text, switch the automatic
    // advance and leave; their taps reach the director.
    void MakeFooter(rk::game::GameManager* manager);
    bool OnFooterButton(uint32_t button) override { return director_->OnFooterTouch(static_cast<int32_t>(button)); }

    void LeaveOnBackTouch();
    void BindTutorial();
    void EndTryOnTopOut();
    void SetReturnSelection() const;
    // A new game begins with a fresh script and no arrows.
    void ClearLessonDisplaysForRestart();

    // Gumo::TutorialScriptOwner: the match's events run the script's phases; the set-up of
    // every game is the start of play for the director.
    void RunPhaseFrom(uint32_t phase, uint8_t value) override;

    // LessonVerdict from the director: the scene reaches it through its tutorial's owner.
    [[nodiscard]] bool IsTryProblem() const override { return director_->IsTry(); }
    [[nodiscard]] bool IsProblemCleared() const override { return director_->IsCleared(); }
    [[nodiscard]] uint8_t GetProblemFamily() const override { return family_; }

    // AcademyPorts on the running match.
    [[nodiscard]] bool UsesKeyboard() const override;
    [[nodiscard]] bool IsKeyHeld(uint8_t keyCode) const override;
    [[nodiscard]] uint32_t HeldButtons() const override;
    [[nodiscard]] uint32_t RepeatButtons() const override;
    [[nodiscard]] bool HasScene() const override { return GetMatch() != nullptr; }
    [[nodiscard]] bool IsPlaying() const override;
    // The try's game is played again from its start, now with its guide.
    void RetryWithGuide() override;
    [[nodiscard]] int32_t ScreenBrightness() const override;
    bool StepFadeToNormal(uint16_t frames) override;
    bool StepFadeToBlack(uint16_t frames) override;
    void PlayTextCloseSound() override;
    void SetFooterLabel(int32_t label) override;
    void EnableReturnButton() override { app::ui::screen_widgets::SetReturnButtonInput(manager_, true); }
    // The seat's rule block gives up flag 0x800 and its lesson queue deals by the script's
    // shapes (the seat's parts are made afresh for every game, its lists set again with them).
    void PrepareTryRestart() override;
    [[nodiscard]] std::array<float, 2> FieldCellCentre(float column, float row) const override;
    [[nodiscard]] GuidePieceRecord CurrentPieceRecord() const override;
    // The match's score displays give way to the guide text, for every player.
    void HideScores() override;
    [[nodiscard]] const GuideFieldReader* Field() const override;
    void WatchErasedCells() override;
    static void OnSeatCellErased(Gumo::Field::GumoFieldBase* field, Gumo::Field::Cell* cell, void* context);
    // The lesson's seat in the running match, null while none runs.
    [[nodiscard]] Gumo::Player::GumoPlayerBase* SeatPlayer() const;

    // LessonGuideWindow on the in-match lesson display.
    void SetGuideText(std::string_view key) override;
    [[nodiscard]] bool IsGuideTextReady() const override;
    [[nodiscard]] bool HasGuideTextObject() const override;
    [[nodiscard]] bool IsGuideTextFeedDone() const override;
    void CompleteGuideTextFeed() override;
    void RestartGuideBlink() override;
    [[nodiscard]] bool IsClosed() const override;
    void CloseTextWindow() override;
    [[nodiscard]] bool IsTextWindowVisible() const override;
    void ApplyTextWindowPattern(std::string_view pattern) override;
    void ShowGuideWindow(bool show) override;
    void ShowDirectionGuide(int32_t direction, std::string_view animation) override;
    void ShowClickGuide(int32_t button, std::string_view animation) override;
    void ShowWheelGuide(std::string_view animation) override;
    void PlayGuideOn(std::string_view animation) override;
    void PlayButtonAnimation(int32_t layer, std::string_view animation) override;
    void SetupArrow(float x, float y, int32_t direction) override;
    void DestroyArrows() override;

    // The match's part of the lesson commands: the end of the lesson finishes its match.
    class MatchCommands final : public ScriptCommandTarget {
    public:
        explicit MatchCommands(AcademyMode& mode) : mode_(mode) {}
        ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs& args) override;

    private:
        AcademyMode& mode_;
    };

    State state_ = State::kStart;
    bool leavingForInvitation_ = false;
    uint32_t returnMode_ = 0;
    uint8_t family_ = 0;
    bool matchRan_ = false;
    std::unique_ptr<GumoAcademy> director_;
    rk::game::GameManager* manager_ = nullptr;
    MatchCommands matchCommands_{*this};
    std::unique_ptr<AcademyCommands> commands_;
    std::unique_ptr<TScriptManager> script_;
    rk::game::GameObjectHandle display_;
    // The menus' match scene the lesson's match plays on; empty once it was killed.
    TaskRef scene_;
    Gumo::Tutorial* tutorial_ = nullptr;
    // The seat's field as the guides last read it.
    mutable LessonGuideField guideField_{nullptr};
    // The field that reports its erased cells to the guide frame, while it does.
    Gumo::Field::GumoFieldBase* watchedField_ = nullptr;
    // The match's set-up event started this game's play for the director.
    bool gameStarted_ = false;
};

}  // namespace Academy
