#pragma once
#include <cstdint>

#include "src/overlay/tournament/tournament_bracket.h"

// The per-frame flow of the tournament screen: placement of the people, the computers'
// reveal, the start question, each match's announcement, controllers and launch, the skip of
// computer-only matches, byes, the third-place match and the champion, with a pause menu that
// can end the tournament. What it shows goes through the view, what it asks and where it
// leaves through the host.
namespace app::ui {

// The display operations the flow calls; animated ones are waited for with IsReady.
class TournamentFlowView {
public:
    virtual ~TournamentFlowView() = default;
    [[nodiscard]] virtual bool IsReady() const = 0;
    virtual void SkipAnimation() = 0;
    virtual void ShowBracketForEntry() = 0;
    virtual void ShowBracket() = 0;
    virtual void ShowPlacementCursor(uint8_t slot, uint8_t entrant, bool left, bool right) = 0;
    virtual void HideArrows() = 0;
    virtual void ShowSlotEntrant(uint8_t slot, uint8_t entrant) = 0;
    virtual void HideSlotEntrant(uint8_t slot) = 0;
    virtual void StartComReveal(uint8_t count, const uint8_t* slots) = 0;
    virtual void ShowMatch(uint8_t round, uint8_t index, const uint8_t slots[2]) = 0;
    virtual void ShowThirdPlaceMatch(const uint8_t slots[2]) = 0;
    virtual void AnnounceMatch(uint8_t round, uint8_t index, bool final) = 0;
    virtual void AnnounceThirdPlace() = 0;
    virtual void EndAnnouncement() = 0;
    virtual void MarkSideReady(uint8_t side, uint8_t controller) = 0;
    virtual void MarkSideWaiting(uint8_t side, uint8_t entrant) = 0;
    virtual void StartResultAdvance(uint8_t round, uint8_t index, const uint8_t slots[2], uint8_t winnerSlot) = 0;
    virtual void StartByeAdvance(uint8_t round, uint8_t index, uint8_t slot) = 0;
    virtual void ShowMatchResult(uint8_t round, uint8_t index) = 0;
    virtual void ShowThirdPlaceResult(uint8_t winnerSlot, uint8_t loserSlot) = 0;
    virtual void SetScorePlate(uint8_t node, uint8_t count0, uint8_t count1, bool sets) = 0;
    virtual void SetChampionIcon(uint8_t slot) = 0;
    [[nodiscard]] virtual bool IsIconResourceReady() const = 0;
    virtual void ShowChampion(uint8_t slot) = 0;
    virtual void CloseResult() = 0;
    virtual void OpenPauseMenu() = 0;
    virtual void SetPauseSelection(uint8_t item) = 0;
    virtual void DecidePauseSelection() = 0;
    [[nodiscard]] virtual bool IsPauseSelectionEnded() const = 0;
    virtual void ClosePauseMenu() = 0;
};

// What the screen asks of its owner: the yes/no dialog, sounds, the help footer, the match
// launch, the strengths of computer sides and leaving for another scene.
class TournamentFlowHost {
public:
    static constexpr uint32_t kStartQuestion = 14;  // "ingame_tournament_start"
    static constexpr uint32_t kSkipQuestion = 16;   // "ingame_tournament_COM_skip"
    static constexpr int32_t kFooterHidden = -1;

    virtual ~TournamentFlowHost() = default;
    // Opens the two-answer dialog with the cursor on the second answer.
    virtual void OpenQuestion(uint32_t message) = 0;
    [[nodiscard]] virtual bool IsQuestionClosed() const = 0;
    // 0 the first answer, 1 the second.
    [[nodiscard]] virtual uint8_t QuestionAnswer() const = 0;
    virtual void PlaySe(uint8_t kind) = 0;
    virtual void SetFooterLabel(int32_t label) = 0;
    // Writes the match set-up and leaves for the match scene.
    virtual void StartMatch() = 0;
    [[nodiscard]] virtual TournamentSideStrength StrengthOf(uint8_t entrant) const = 0;
    // The saved team set-ups the skill battle's computers take (null outside the skill battle).
    [[nodiscard]] virtual TournamentComTeams* ComTeams() { return nullptr; }
    // Saves the tournament and leaves the screen for `scene`.
    virtual void Leave(uint32_t scene, bool saveFirst) = 0;
};

// One frame's input, mapped to the flow's actions.
struct TournamentFlowInput {
    static constexpr int8_t kNoPad = -1;

    bool anyButton = false;  // a decide or start of any player, Enter, a mouse decide
    bool decide = false;     // player 0 (placement), any player (pause menu)
    bool cancel = false;
    bool back = false;       // the return button
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool top = false;
    bool start = false;
    bool pause = false;      // start of any player or Escape
    int8_t padDecide = kNoPad;   // the pad 0 to 3 whose decide was pressed
    int8_t padCancel = kNoPad;
    bool keyboardDecide = false;  // Enter or a mouse decide
    bool keyboardCancel = false;  // Escape or a mouse cancel
    // While the mouse is in use: the place whose picture the pointer is over (placement), the
    // pause menu's item or the question's answer under it; -1 none.
    int8_t pointerSlot = -1;
    int8_t pointerItem = -1;
    bool mouseDecide = false;  // the mouse button's decide
};

class TournamentFlow {
public:
    static constexpr uint8_t kSeDecide = 1;
    static constexpr uint8_t kSeCancel = 2;
    static constexpr uint8_t kSeCursor = 3;
    static constexpr uint8_t kSePause = 9;
    static constexpr uint16_t kStepFinished = 27;
    static constexpr uint32_t kSceneMainMenu = 5;
    static constexpr uint32_t kSceneGameSettings = 12;
    static constexpr float kAnnounceWait = 1.33f;
    static constexpr int32_t kFooterPlacement = 17;
    static constexpr int32_t kFooterChampion = 1;
    static constexpr int32_t kFooterEnd = 2;

    TournamentFlow(TournamentBracket* bracket, TournamentFlowView* view, TournamentFlowHost* host, int32_t gameKind)
        : bracket_(bracket), view_(view), host_(host), gameKind_(gameKind) {}

    // A fresh tournament starts at step 0; a return from a match at step 2.
    void Start(bool afterMatch) { SetStep(afterMatch ? 2 : 0); }
    // One frame: the pause menu while it is open, else the flow; then the step timer.
    void Update(const TournamentFlowInput& input, float frameSeconds);

    [[nodiscard]] uint16_t Step() const { return step_; }
    [[nodiscard]] bool IsFinished() const { return step_ == kStepFinished; }
    [[nodiscard]] bool IsPauseOpen() const { return pauseOpen_; }
    // Whether the return button takes presses: only during the placement.
    [[nodiscard]] bool IsReturnButtonActive() const { return step_ == 3; }

private:
    void SetStep(uint16_t step);
    void StepFlow(const TournamentFlowInput& input);
    void StepPlacement(const TournamentFlowInput& input);
    void StepStartQuestion();
    void StepControllers(const TournamentFlowInput& input);
    void StepPauseMenu(const TournamentFlowInput& input);
    bool CheckPauseRequest(const TournamentFlowInput& input);
    void ReadyMatchSides();
    void ShowCursor();
    void PlaceAtCursor();
    void PlaceAtRandom();
    bool MoveCursor(int step);
    bool PointAtSlot(int8_t slot);
    void Quit();
    void ShowResult();
    void ShowByeOrReturn();
    void FinishMatchDisplay();
    void ShowThirdPlaceOutcome();
    [[nodiscard]] bool HasPersonSide() const;
    [[nodiscard]] static uint8_t NodeOf(uint8_t round, uint8_t index);

    TournamentBracket* bracket_;
    TournamentFlowView* view_;
    TournamentFlowHost* host_;
    int32_t gameKind_;
    uint16_t step_ = 0;
    float timer_ = 0.0f;
    uint8_t assignIndex_ = 0;
    bool pauseOpen_ = false;
    bool pauseDecided_ = false;
    uint8_t pauseSelection_ = 0;
};

}  // namespace app::ui
