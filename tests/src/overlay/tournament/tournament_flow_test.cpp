#include "src/overlay/tournament/tournament_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/overlay/tournament/tournament_header.h"
#include "src/overlay/tournament/tournament_match_launch.h"
#include "src/system/random.h"

namespace {

using app::ui::TournamentBracket;
using app::ui::TournamentFlow;
using app::ui::TournamentFlowInput;

// A display whose animations end at once; it notes what it was asked to show.
class ReadyView final : public app::ui::TournamentFlowView {
public:
    bool IsReady() const override { return true; }
    void SkipAnimation() override {}
    void ShowBracketForEntry() override {}
    void ShowBracket() override {}
    void ShowPlacementCursor(uint8_t slot, uint8_t, bool, bool) override { cursor = slot; }
    void HideArrows() override {}
    void ShowSlotEntrant(uint8_t, uint8_t) override {}
    void HideSlotEntrant(uint8_t) override {}
    void StartComReveal(uint8_t count, const uint8_t*) override { revealed = count; }
    void ShowMatch(uint8_t round, uint8_t index, const uint8_t*) override {
        shown.push_back(std::to_string(round) + "." + std::to_string(index));
    }
    void ShowThirdPlaceMatch(const uint8_t*) override { shown.emplace_back("3rd"); }
    void AnnounceMatch(uint8_t, uint8_t, bool final) override { finals += final ? 1 : 0; }
    void AnnounceThirdPlace() override {}
    void EndAnnouncement() override {}
    void MarkSideReady(uint8_t, uint8_t) override {}
    void MarkSideWaiting(uint8_t, uint8_t) override {}
    void StartResultAdvance(uint8_t, uint8_t, const uint8_t*, uint8_t) override { ++advances; }
    void StartByeAdvance(uint8_t, uint8_t, uint8_t) override { ++byes; }
    void ShowMatchResult(uint8_t, uint8_t) override {}
    void ShowThirdPlaceResult(uint8_t, uint8_t) override {}
    void SetScorePlate(uint8_t node, uint8_t, uint8_t, bool) override { plates.push_back(node); }
    void SetChampionIcon(uint8_t) override {}
    bool IsIconResourceReady() const override { return true; }
    void ShowChampion(uint8_t slot) override { champion = slot; }
    void CloseResult() override {}
    void OpenPauseMenu() override { ++pauses; }
    void SetPauseSelection(uint8_t item) override { pauseItem = item; }
    void DecidePauseSelection() override {}
    bool IsPauseSelectionEnded() const override { return true; }
    void ClosePauseMenu() override {}

    uint8_t cursor = 255;
    uint8_t revealed = 0;
    std::vector<std::string> shown;
    std::vector<uint8_t> plates;
    int finals = 0;
    int advances = 0;
    int byes = 0;
    int pauses = 0;
    uint8_t pauseItem = 0;
    uint8_t champion = 255;
};

// Answers every question with `answer` at once; notes launches and where the screen went.
class AnsweringHost final : public app::ui::TournamentFlowHost {
public:
    void OpenQuestion(uint32_t message) override { questions.push_back(message); }
    bool IsQuestionClosed() const override { return true; }
    uint8_t QuestionAnswer() const override { return answer; }
    void PlaySe(uint8_t kind) override { sounds.push_back(kind); }
    void SetFooterLabel(int32_t) override {}
    void StartMatch() override { ++launches; }
    app::ui::TournamentSideStrength StrengthOf(uint8_t) const override { return {5, 0}; }
    void Leave(uint32_t scene, bool saveFirst) override {
        left = scene;
        saved = saveFirst;
    }

    uint8_t answer = 0;
    std::vector<uint32_t> questions;
    std::vector<uint8_t> sounds;
    int launches = 0;
    uint32_t left = 0;
    bool saved = false;
};

int RunUntilFinished(TournamentFlow& flow, TournamentFlowInput input, int limit = 2000) {
    int frames = 0;
    while (!flow.IsFinished() && frames < limit) {
        flow.Update(input, 1.0f / 60.0f);
        ++frames;
    }
    return frames;
}

TEST(TournamentFlowTest, EightComputersAreSkippedMatchByMatchToAChampion) {
    SetGlobalRandomState(4242);
    TournamentBracket bracket;
    bracket.Begin(8, 8, true);
    ReadyView view;
    AnsweringHost host;
    TournamentFlow flow(&bracket, &view, &host, 0);
    flow.Start(false);
    TournamentFlowInput input;
    input.anyButton = true;
    RunUntilFinished(flow, input);
    ASSERT_TRUE(flow.IsFinished());
    EXPECT_EQ(view.revealed, 8);
    const std::vector<std::string> expected = {"1.0", "1.1", "1.2", "1.3", "2.0", "2.1", "3rd", "3.0"};
    EXPECT_EQ(view.shown, expected);
    EXPECT_EQ(view.finals, 1);
    // The start question, then one skip question a match.
    ASSERT_EQ(host.questions.size(), 9u);
    EXPECT_EQ(host.questions[0], app::ui::TournamentFlowHost::kStartQuestion);
    EXPECT_EQ(host.questions[8], app::ui::TournamentFlowHost::kSkipQuestion);
    EXPECT_EQ(host.launches, 0);
    EXPECT_LT(view.champion, 8);
    EXPECT_EQ(view.champion, bracket.ChampionSlot());
    EXPECT_EQ(host.left, TournamentFlow::kSceneMainMenu);
    EXPECT_EQ(view.plates.size(), 8u) << "seven match plates and the third place";
}

TEST(TournamentFlowTest, APersonWhoCancelsTheFirstPlacementLeavesForTheSettings) {
    for (const bool viaReturnButton : {false, true}) {
        TournamentBracket bracket;
        bracket.Begin(4, 2, false);
        ReadyView view;
        AnsweringHost host;
        TournamentFlow flow(&bracket, &view, &host, 0);
        flow.Start(false);
        TournamentFlowInput none;
        flow.Update(none, 0.016f);
        flow.Update(none, 0.016f);
        ASSERT_EQ(flow.Step(), 3);
        EXPECT_TRUE(flow.IsReturnButtonActive());
        TournamentFlowInput cancel;
        (viaReturnButton ? cancel.back : cancel.cancel) = true;
        flow.Update(cancel, 0.016f);
        EXPECT_TRUE(flow.IsFinished());
        EXPECT_EQ(host.left, TournamentFlow::kSceneGameSettings);
        EXPECT_TRUE(host.saved);
    }
}

TEST(TournamentFlowTest, StartPlacesEveryPersonAtRandomInOneFrame) {
    SetGlobalRandomState(8);
    TournamentBracket bracket;
    bracket.Begin(6, 1, false);
    ReadyView view;
    AnsweringHost host;
    TournamentFlow flow(&bracket, &view, &host, 0);
    flow.Start(false);
    TournamentFlowInput none;
    flow.Update(none, 0.016f);
    flow.Update(none, 0.016f);
    TournamentFlowInput start;
    start.start = true;
    flow.Update(start, 0.016f);
    EXPECT_EQ(bracket.placedCount, 5);
    EXPECT_EQ(flow.Step(), 4);
}

TEST(TournamentFlowTest, TheSecondStartAnswerTakesBackTheComputersAndTheLastPerson) {
    TournamentBracket bracket;
    bracket.Begin(4, 2, false);
    ReadyView view;
    AnsweringHost host;
    host.answer = 1;
    TournamentFlow flow(&bracket, &view, &host, 0);
    flow.Start(false);
    TournamentFlowInput none;
    TournamentFlowInput decide;
    decide.decide = true;
    flow.Update(none, 0.016f);
    flow.Update(none, 0.016f);
    flow.Update(decide, 0.016f);
    flow.Update(decide, 0.016f);
    ASSERT_EQ(flow.Step(), 4);
    flow.Update(none, 0.016f);  // computers placed, reveal
    flow.Update(none, 0.016f);
    flow.Update(none, 0.016f);  // question
    flow.Update(none, 0.016f);  // second answer
    EXPECT_EQ(flow.Step(), 3);
    EXPECT_EQ(bracket.placedCount, 1);
    EXPECT_EQ(view.cursor, 1);
}

// Two people in one match: the second may not take the first one's pad; once both have
// their controllers the match is launched.
TEST(TournamentFlowTest, ControllersOfAMatchAreDistinctBeforeItsLaunch) {
    TournamentBracket bracket;
    bracket.Begin(2, 0, false);
    ReadyView view;
    AnsweringHost host;
    TournamentFlow flow(&bracket, &view, &host, 0);
    flow.Start(false);
    TournamentFlowInput none;
    TournamentFlowInput decide;
    decide.decide = true;
    TournamentFlowInput any;
    any.anyButton = true;
    for (int i = 0; i < 2; ++i) flow.Update(none, 0.016f);
    flow.Update(decide, 0.016f);
    flow.Update(decide, 0.016f);
    for (int i = 0; i < 30 && flow.Step() != 14; ++i) flow.Update(any, 0.016f);
    ASSERT_EQ(flow.Step(), 14);
    TournamentFlowInput pad;
    pad.padDecide = 1;
    flow.Update(pad, 0.016f);  // side 0 takes pad 1
    flow.Update(pad, 0.016f);  // side 1 refused
    EXPECT_EQ(flow.Step(), 14);
    pad.padDecide = 2;
    flow.Update(pad, 0.016f);
    flow.Update(none, 0.016f);
    flow.Update(none, 0.016f);
    EXPECT_TRUE(flow.IsFinished());
    EXPECT_EQ(host.launches, 1);
    EXPECT_EQ(bracket.sideController[0], 1);
    EXPECT_EQ(bracket.sideController[1], 2);
}

TEST(TournamentFlowTest, ThePauseMenuFreezesTheFlowAndItsEndLeavesForTheMainMenu) {
    TournamentBracket bracket;
    bracket.Begin(2, 2, false);
    ReadyView view;
    AnsweringHost host;
    TournamentFlow flow(&bracket, &view, &host, 0);
    flow.Start(false);
    TournamentFlowInput none;
    for (int i = 0; i < 10 && flow.Step() != 8; ++i) flow.Update(none, 0.016f);
    ASSERT_EQ(flow.Step(), 8);
    TournamentFlowInput pause;
    pause.pause = true;
    flow.Update(pause, 0.016f);
    ASSERT_TRUE(flow.IsPauseOpen());
    for (int i = 0; i < 200; ++i) flow.Update(none, 0.016f);
    EXPECT_EQ(flow.Step(), 8) << "the flow waits while the menu is open";
    TournamentFlowInput down;
    down.down = true;
    flow.Update(down, 0.016f);
    EXPECT_EQ(view.pauseItem, 1);
    TournamentFlowInput decide;
    decide.decide = true;
    flow.Update(decide, 0.016f);
    flow.Update(none, 0.016f);
    EXPECT_TRUE(flow.IsFinished());
    EXPECT_EQ(host.left, TournamentFlow::kSceneMainMenu);
}

// The pointer over a free place takes the cursor there; over a taken place or one nobody may
// take it moves nothing; a click on the cursor's place places the person there, one
// elsewhere does nothing.
TEST(TournamentFlowTest, ThePointerChoosesAndTakesAFreePlace) {
    TournamentBracket bracket;
    bracket.Begin(4, 2, false);
    ReadyView view;
    AnsweringHost host;
    TournamentFlow flow(&bracket, &view, &host, 0);
    flow.Start(false);
    TournamentFlowInput none;
    flow.Update(none, 0.016f);
    flow.Update(none, 0.016f);
    ASSERT_EQ(flow.Step(), 3);
    ASSERT_EQ(bracket.cursorSlot, 0);
    TournamentFlowInput over;
    over.pointerSlot = 2;
    flow.Update(over, 0.016f);
    EXPECT_EQ(bracket.cursorSlot, 2);
    EXPECT_EQ(view.cursor, 2) << "the arrows follow";
    ASSERT_FALSE(host.sounds.empty());
    EXPECT_EQ(host.sounds.back(), TournamentFlow::kSeCursor);
    const size_t sounds = host.sounds.size();
    flow.Update(over, 0.016f);
    EXPECT_EQ(host.sounds.size(), sounds) << "resting on the cursor's place is no move";

    TournamentFlowInput clickElsewhere;
    clickElsewhere.pointerSlot = -1;
    clickElsewhere.mouseDecide = true;
    flow.Update(clickElsewhere, 0.016f);
    EXPECT_EQ(bracket.placedCount, 0);
    TournamentFlowInput click = over;
    click.mouseDecide = true;
    flow.Update(click, 0.016f);
    ASSERT_EQ(bracket.placedCount, 1);
    EXPECT_TRUE(bracket.slots[2].placed);

    const uint8_t cursor = bracket.cursorSlot;
    flow.Update(over, 0.016f);
    EXPECT_EQ(bracket.cursorSlot, cursor) << "a taken place does not take the cursor";
    for (uint8_t slot = 0; slot < app::ui::kTournamentSlotCount; ++slot) {
        if (!bracket.slots[slot].blocked) continue;
        TournamentFlowInput blocked;
        blocked.pointerSlot = static_cast<int8_t>(slot);
        blocked.mouseDecide = true;
        flow.Update(blocked, 0.016f);
        EXPECT_EQ(bracket.cursorSlot, cursor) << "nobody may take place " << int(slot);
        EXPECT_EQ(bracket.placedCount, 1);
    }
}

// In the pause menu the item under the pointer is the selection, and a click decides the item
// it is over.
TEST(TournamentFlowTest, ThePointerSelectsAndDecidesThePauseMenusItem) {
    TournamentBracket bracket;
    bracket.Begin(2, 2, false);
    ReadyView view;
    AnsweringHost host;
    TournamentFlow flow(&bracket, &view, &host, 0);
    flow.Start(false);
    TournamentFlowInput none;
    for (int i = 0; i < 10 && flow.Step() != 8; ++i) flow.Update(none, 0.016f);
    TournamentFlowInput pause;
    pause.pause = true;
    flow.Update(pause, 0.016f);
    ASSERT_TRUE(flow.IsPauseOpen());
    TournamentFlowInput over;
    over.pointerItem = 1;
    flow.Update(over, 0.016f);
    EXPECT_EQ(view.pauseItem, 1);
    EXPECT_FALSE(flow.IsFinished()) << "resting on an item decides nothing";
    over.pointerItem = 0;
    over.keyboardDecide = true;
    flow.Update(over, 0.016f);
    flow.Update(none, 0.016f);
    EXPECT_FALSE(flow.IsPauseOpen()) << "the click continued the tournament";
    EXPECT_FALSE(flow.IsFinished());

    flow.Update(pause, 0.016f);
    ASSERT_TRUE(flow.IsPauseOpen());
    TournamentFlowInput clickEnd;
    clickEnd.pointerItem = 1;
    clickEnd.keyboardDecide = true;
    flow.Update(clickEnd, 0.016f);
    flow.Update(none, 0.016f);
    EXPECT_TRUE(flow.IsFinished());
    EXPECT_EQ(host.left, TournamentFlow::kSceneMainMenu);
}

// The whole of a tournament of eight computers whose every match is watched: each launch goes
// through the game state, the match's result comes back in the two setups and a new bracket and
// flow resume from the saved tournament, as the scene does after each match.
class LaunchingHost final : public app::ui::TournamentFlowHost {
public:
    explicit LaunchingHost(TournamentBracket* bracket) : bracket_(bracket) {}
    void OpenQuestion(uint32_t) override {}
    bool IsQuestionClosed() const override { return true; }
    uint8_t QuestionAnswer() const override { return 1; }  // watch, and at the start: no
    void PlaySe(uint8_t) override {}
    void SetFooterLabel(int32_t) override {}
    void StartMatch() override {
        launch = app::ui::StartTournamentMatch(bracket_, 0);
        ++launches;
    }
    app::ui::TournamentSideStrength StrengthOf(uint8_t) const override { return {5, 0}; }
    void Leave(uint32_t scene, bool) override { left = scene; }

    TournamentBracket* bracket_;
    app::ui::TournamentLaunch launch{};
    int launches = 0;
    uint32_t left = 0;
};

class StartYesHost final : public app::ui::TournamentFlowHost {
public:
    explicit StartYesHost(app::ui::TournamentFlowHost* inner) : inner_(inner) {}
    void OpenQuestion(uint32_t message) override { message_ = message; }
    bool IsQuestionClosed() const override { return true; }
    uint8_t QuestionAnswer() const override { return message_ == kStartQuestion ? 0 : 1; }
    void PlaySe(uint8_t) override {}
    void SetFooterLabel(int32_t) override {}
    void StartMatch() override { inner_->StartMatch(); }
    app::ui::TournamentSideStrength StrengthOf(uint8_t e) const override { return inner_->StrengthOf(e); }
    void Leave(uint32_t scene, bool s) override { inner_->Leave(scene, s); }

private:
    app::ui::TournamentFlowHost* inner_;
    uint32_t message_ = 0;
};

TEST(TournamentFlowTest, EightComputersPlayEveryMatchThroughTheHandOverAndTheChampionIsRecorded) {
    SetGlobalRandomState(2027);
    auto record = std::make_unique<GameState>();
    GameState::SetThreadRecord(record.get());
    GameState::GameSetting8P& block = record->gameSetting8P;
    block.playerCount = 8;
    block.computerCount = 8;
    block.tournamentBytes[1] = 1;

    TournamentBracket bracket;
    app::ui::BeginTournamentFromBlock(block, &bracket);
    ReadyView view;
    LaunchingHost launcher(&bracket);
    StartYesHost host(&launcher);
    TournamentFlowInput any;
    any.anyButton = true;
    auto flow = std::make_unique<TournamentFlow>(&bracket, &view, &host, 0);
    flow->Start(false);
    std::vector<std::string> played;
    for (int match = 0; match < 12; ++match) {
        RunUntilFinished(*flow, any);
        ASSERT_TRUE(flow->IsFinished());
        if (launcher.launches == match) break;  // the champion's screen ended the tournament
        EXPECT_EQ(launcher.launch.nextScene, 7u);
        EXPECT_TRUE(launcher.launch.padsInOrder);
        // The match scene: side 0 wins when it stands in the lower slot, else side 1.
        GameState::PlayerSetup result[2] = {record->playerSetups[0], record->playerSetups[1]};
        const uint8_t winner = bracket.sideSlots[0] < bracket.sideSlots[1] ? 0 : 1;
        result[winner].control |= app::ui::kTournamentWinnerBit;
        result[winner].gamesWon = 1;
        // The scene comes back: a new bracket and flow from the game state alone.
        TournamentBracket resumed;
        ASSERT_TRUE(app::ui::RestoreTournamentBlock(record->gameSetting8P, &resumed));
        const app::ui::TournamentSideStrength strengths[2] = {{5, 0}, {5, 0}};
        app::ui::ReadTournamentMatchResult(&resumed, result, strengths);
        played.push_back(resumed.thirdPlaceActive ? "3rd" : std::to_string(resumed.currentRound) + "." +
                                                               std::to_string(resumed.currentIndex));
        bracket = resumed;
        flow = std::make_unique<TournamentFlow>(&bracket, &view, &host, 0);
        flow->Start(true);
    }
    GameState::SetThreadRecord(nullptr);
    const std::vector<std::string> expected = {"1.0", "1.1", "1.2", "1.3", "2.0", "2.1", "3rd", "3.0"};
    EXPECT_EQ(played, expected);
    EXPECT_EQ(launcher.launches, 8);
    EXPECT_EQ(bracket.ChampionSlot(), 0) << "the lower slot won every match";
    EXPECT_EQ(view.champion, 0);
    EXPECT_EQ(launcher.left, TournamentFlow::kSceneMainMenu);
}

}  // namespace
