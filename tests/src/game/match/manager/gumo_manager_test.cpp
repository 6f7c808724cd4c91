#include "src/game/match/manager/gumo_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/game/state/story_stage_layout.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/system/param_edit.h"
#include "tests/src/game/match/manager/manager_fixture.h"

namespace {

using MatchTest::Match;

TEST(GumoManager, ConstructionRegistersAndDestructionClearsTheCurrentPointers) {
    {
        Match match(2);
        EXPECT_EQ(Gumo::Manager::GetCurrent(), match.manager);
        EXPECT_EQ(Gumo::ManagerBase::GetCurrent(), match.manager);
        EXPECT_EQ(Gumo::IManager::GetCurrent(), match.manager);
        EXPECT_TRUE(match.manager->IsReady());
    }
    EXPECT_EQ(Gumo::Manager::GetCurrent(), nullptr);
    EXPECT_EQ(Gumo::ManagerBase::GetCurrent(), nullptr);
    EXPECT_EQ(Gumo::IManager::GetCurrent(), nullptr);
}

TEST(GumoManager, SpeedDecidesTheTicksPerFrame) {
    struct Case {
        float speed;
        uint32_t frames;
        uint32_t ticks;
    };
    for (const Case& c : {Case{1.0f, 10, 10}, Case{2.0f, 10, 20}, Case{0.5f, 10, 5}, Case{0.0f, 10, 0}}) {
        Match match(2);
        match.StartGame();
        const uint32_t before = match.manager->GetTickCount();
        match.manager->SetSpeed(c.speed);
        for (uint32_t f = 0; f < c.frames; ++f) match.Frame();
        EXPECT_EQ(match.manager->GetTickCount() - before, c.ticks) << "speed " << c.speed;
    }
}

TEST(GumoManager, PhasesRunFromSetUpThroughPlay) {
    Match match(2);
    match.manager->InitGame();
    match.manager->ResetGame();
    EXPECT_EQ(match.manager->GetPhase(), Gumo::Manager::kPhaseSetUp);
    ASSERT_NE(match.manager->GetPlayerRaw(0), nullptr);
    ASSERT_NE(match.manager->GetPlayerRaw(1), nullptr);
    EXPECT_EQ(match.manager->GetPlayerRaw(2), nullptr);
    match.manager->StartPlay();  // only from the ready phase
    EXPECT_FALSE(match.manager->IsPlaying());
    match.Frame();
    EXPECT_TRUE(match.manager->IsReady());
    match.manager->StartPlay();
    EXPECT_TRUE(match.manager->IsPlaying());
    for (int i = 0; i < 60; ++i) match.Frame();
    EXPECT_EQ(match.manager->GetPlayFrames(), 60u);
    EXPECT_EQ(match.manager->GetPlaySeconds(), 1u);
}

TEST(GumoManager, PlayersStepInIndexOrderAndRepeatAfterTheOthers) {
    Match match(3);
    match.StartGame();
    match.mode.stepLog.clear();
    match.mode.players[0]->extraSteps = 1;
    match.Frame();
    const std::vector<uint32_t> expected = {0, 1, 2, 0};
    EXPECT_EQ(match.mode.stepLog, expected);
    match.mode.stepLog.clear();
    match.Frame();
    EXPECT_EQ(match.mode.stepLog, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(GumoManager, PauseMenuStopsPlayersAndTimerButNotThePhases) {
    Match match(2);
    match.StartGame();
    const uint32_t modeSteps = match.mode.modeSteps;
    match.link.pauseMenu = true;
    match.mode.stepLog.clear();
    for (int i = 0; i < 5; ++i) match.Frame();
    EXPECT_TRUE(match.mode.stepLog.empty());
    EXPECT_EQ(match.mode.modeSteps, modeSteps);
    EXPECT_EQ(match.manager->GetPlayFrames(), 0u);
    EXPECT_EQ(match.manager->GetTickCount(), 6u);  // the phase machine still ticks
}

TEST(GumoManager, ASurvivorWinsFiveFramesAfterTheLoserEndedThenTheResultWaitsThirtyTicks) {
    Match match(2);
    match.StartGame();
    for (int i = 0; i < 30; ++i) match.Frame();
    Gumo::Player::GumoPlayerBase* loser = match.manager->GetPlayerRaw(1);
    Gumo::Player::GumoPlayerBase* survivor = match.manager->GetPlayerRaw(0);
    loser->GetField()->Lose();
    const uint32_t endFrame = loser->GetLoseFrame();
    uint32_t frames = 0;
    while (!match.manager->IsPlayEnded() && frames < 100) {
        EXPECT_EQ(match.manager->GetWinner(), -1);
        match.Frame();
        ++frames;
    }
    ASSERT_TRUE(match.manager->IsPlayEnded());
    EXPECT_GT(survivor->GetFrameCount(), endFrame + 4);
    EXPECT_LE(survivor->GetFrameCount(), endFrame + 6);
    EXPECT_EQ(match.manager->GetWinner(), 0);
    EXPECT_EQ(match.manager->GetTimerFrames(), endFrame);
    EXPECT_TRUE(match.manager->GetEndRequest());  // one win takes the set of one game

    uint32_t resultTick = 0;
    while (!match.manager->IsFinished() && match.manager->GetTickCount() < 3000) {
        match.Frame();
        if (!resultTick && !match.manager->IsBeforeResult()) resultTick = match.manager->GetTickCount();
    }
    ASSERT_TRUE(match.manager->IsFinished());
    EXPECT_GE(match.manager->GetTickCount() - resultTick, 30u);
    EXPECT_EQ(match.manager->GetWinCount(0), 1u);
    EXPECT_EQ(match.manager->GetWinCount(1), 0u);
    EXPECT_EQ(match.manager->GetSetCount(0), 1u);
    EXPECT_TRUE(match.manager->IsPointTargetReached());
}

TEST(GumoManager, AFieldThatTopsOutEndsTheGameAndTheMatchRunsGameAfterGame) {
    Match match(2);
    match.manager->SetWinsPerSet(2);
    match.manager->InitGame();
    for (int game = 0; game < 2; ++game) {
        match.manager->ResetGame();
        match.Frame();
        match.manager->ApplyHandicaps();
        match.manager->StartPlay();
        match.mode.operates[1]->stacking = true;
        match.RunUntilFinished(20000);
        ASSERT_TRUE(match.manager->IsFinished()) << "game " << game;
        EXPECT_EQ(match.manager->GetWinner(), 0);
        EXPECT_EQ(match.manager->GetEndRequest(), game == 1);
        match.manager->AccumulatePlayerStats();
        match.manager->EndGame();
        match.Frame();
        EXPECT_EQ(match.manager->GetPlayerRaw(0), nullptr);
    }
    EXPECT_EQ(match.manager->GetWinCount(0), 2u);
    EXPECT_EQ(match.manager->GetSetCount(0), 1u);
    EXPECT_GT(match.manager->GetTotalTimerFrames(), 0u);
}

TEST(GumoManager, EveryPlayerLosingOnOneTickEndsTheMatchWithoutAWinner) {
    Match match(2, /*playContext=*/5);
    EXPECT_EQ(match.manager->GetWinsPerSet(), 0u);
    match.StartGame();
    for (int i = 0; i < 10; ++i) match.Frame();
    match.manager->GetPlayerRaw(0)->GetField()->Lose();
    match.manager->GetPlayerRaw(1)->GetField()->Lose();
    for (int i = 0; i < 5 && !match.manager->IsPlayEnded(); ++i) match.Frame();
    ASSERT_TRUE(match.manager->IsPlayEnded());
    EXPECT_EQ(match.manager->GetWinner(), -1);
    EXPECT_TRUE(match.manager->GetEndRequest());
    const auto stops = std::count(match.sound.log.begin(), match.sound.log.end(), std::string("stop0"));
    EXPECT_EQ(stops, 1);  // the music layers stop once
}

TEST(GumoManager, TheFifthEventIsDroppedAndEventsPlayOneAtATime) {
    Match match(2);
    for (uint8_t k = 0; k < 4; ++k) EXPECT_TRUE(match.manager->PushEvent(k & 1, k));
    EXPECT_FALSE(match.manager->PushEvent(1, 99));
    EXPECT_EQ(match.manager->GetEventCount(), 4u);

    match.sound.voicePlaying[0] = true;
    match.manager->StepEventQueue();
    match.manager->StepEventQueue();  // the voice still plays: the event stays
    EXPECT_EQ(match.manager->GetEventCount(), 4u);
    match.sound.voicePlaying[0] = false;
    match.manager->StepEventQueue();
    EXPECT_EQ(match.manager->GetEventCount(), 3u);
    for (int i = 0; i < 6; ++i) match.manager->StepEventQueue();
    EXPECT_EQ(match.manager->GetEventCount(), 0u);
    std::vector<std::string> voices;
    for (const std::string& entry : match.sound.log) {
        if (entry.rfind("voice", 0) == 0) voices.push_back(entry);
    }
    EXPECT_EQ(voices, (std::vector<std::string>{"voice0:0", "voice1:1", "voice0:2", "voice1:3"}));
    EXPECT_TRUE(match.manager->PushEvent(0, 5));
}

TEST(GumoManager, DelayedGarbageReplacesTheGaugeAtTheTargetFrame) {
    Match match(2);
    match.StartGame();
    Gumo::Player::GumoPlayerBase* target = match.manager->GetPlayerRaw(1);
    Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = target->GetOjamaGauge(-1);
    gauge->AddIncoming(0, 7);  // announced, not yet due
    match.manager->ReserveOjama(1, 12, 10);
    const uint32_t due = target->GetFrameCount() + 10;
    while (target->GetFrameCount() + 1 < due) {
        match.Frame();
        EXPECT_EQ(gauge->GetSourceTotal(0), 7u) << "frame " << target->GetFrameCount();
        EXPECT_EQ(gauge->GetSourceTotal(1), 0u) << "frame " << target->GetFrameCount();
    }
    match.Frame();
    EXPECT_EQ(target->GetFrameCount(), due);
    EXPECT_EQ(gauge->GetSourceTotal(0), 0u);
    EXPECT_EQ(gauge->GetSourceTotal(1), 12u);
    EXPECT_EQ(gauge->GetSourceDue(1), 12u);

    match.manager->ReserveOjama(3, 5, 0);  // an absent target: nothing happens
    match.Frame();
}

TEST(GumoManager, TheSeedDecidesTheMatchRandomNumbersAndThePlayersSeeds) {
    Match a(2);
    a.manager->SetSeed(99);
    const uint32_t first = a.manager->Random(1000);
    a.manager->SetSeed(99);
    EXPECT_EQ(a.manager->Random(1000), first);
    a.manager->SetSeed(99);
    a.manager->InitGame();
    a.manager->ResetGame();
    EXPECT_EQ(a.manager->GetPlayerRaw(0)->GetRandomState(), 99u);
    EXPECT_EQ(a.manager->GetPlayerRaw(1)->GetRandomState(), 99u);
    for (int i = 0; i < 50; ++i) {
        const float p = a.manager->RandomPercent();
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
}

TEST(GumoManager, SetsCarryOverThroughTheSetCounterAndResetOnceTheMatchWasWon) {
    Match match(2);
    match.manager->SetSetsForMatch(2);
    match.link.savedSets[0] = 1;
    match.manager->InitGame();
    EXPECT_EQ(match.manager->GetSetCount(0), 1u);
    EXPECT_EQ(match.link.counterResets, 0u);
    EXPECT_TRUE(match.manager->GetMatchPoint());

    match.link.savedSets[1] = 2;
    match.manager->InitGame();
    EXPECT_EQ(match.link.counterResets, 1u);
    EXPECT_EQ(match.manager->GetSetCount(0), 0u);
    EXPECT_EQ(match.manager->GetSetCount(1), 0u);
}

TEST(GumoManager, ALocalVersusWithSwappedSidesShowsPlayerZeroOnTheRight) {
    uint8_t settings[64] = {};
    settings[35] = 1;  // game kind 1 asks for swapped sides
    Match match(2, 0, 1);
    match.rules.ruleSettings = settings;
    EXPECT_EQ(match.manager->GetPlayerSide(0), 0u);
    match.manager->ResetGame();
    EXPECT_TRUE(match.manager->GetRuleBlock()->flags & 0x2000000u);
    EXPECT_EQ(match.manager->GetPlayerSide(0), 1u);
    EXPECT_EQ(match.manager->GetPlayerSide(1), 0u);
    EXPECT_EQ(match.manager->GetSidePlayer(0), 1u);
    EXPECT_EQ(match.manager->GetSidePlayer(1), 0u);
}

TEST(GumoManager, ListenersHearOfEveryRemovedPlayerInRegistrationOrder) {
    struct Recorder : Gumo::Manager::Listener {
        Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
        void OnPlayerRemoved(Gumo::Player::GumoPlayerBase* player) override {
            log->push_back(name + std::to_string(player->GetPlayerIndex()));
        }
        std::vector<std::string>* log;
        std::string name;
    };
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    Match match(2);
    match.manager->AddListener(&a);
    match.manager->AddListener(&b);
    match.manager->AddListener(&a);
    match.StartGame();
    match.manager->DestroyPlayer(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(match.manager->GetPlayerRaw(1), nullptr);
    match.manager->RemoveListener(&a);
    match.manager->DestroyPlayer(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b0"}));
}

TEST(GumoManager, ComputersRetireOnlyWhenAtMostOneHumanIsLeft) {
    auto makeComputer = [](uint32_t index) {
        GameState::PlayerSetup setup = *GetPlayerSetup(&index);
        setup.control = static_cast<uint16_t>(setup.control | (3u << 3));
        SetPlayerSetup(&index, &setup);
    };
    {
        Match match(3);
        makeComputer(2);
        match.StartGame();
        EXPECT_TRUE(match.manager->RetireComputers(false));  // two humans play on
        EXPECT_FALSE(match.manager->IsComputerFrozen());
        EXPECT_TRUE(match.manager->CanRequestResult());
    }
    {
        Match match(3);
        makeComputer(1);
        makeComputer(2);
        match.StartGame();
        match.manager->GetPlayerRaw(0)->GetField()->Lose();
        match.manager->GetPlayerRaw(2)->GetScore()->SetScore(500);
        EXPECT_FALSE(match.manager->RetireComputers(false));
        EXPECT_TRUE(match.manager->IsComputerFrozen());
        EXPECT_TRUE(match.manager->GetPlayerRaw(1)->IsForcedEnd());
        EXPECT_FALSE(match.manager->GetPlayerRaw(2)->IsForcedEnd());  // the best score plays on
        EXPECT_EQ(match.manager->GetResultValue(), match.manager->GetPlayerRaw(1)->GetFrameCount());
    }
}

TEST(GumoManager, OfflineTheResultExchangeSettlesAtOnce) {
    Match match(2);
    match.StartGame();
    match.manager->RequestResult(true);  // no computer in play
    EXPECT_EQ(match.manager->GetResultState(), Gumo::Manager::kResultDone);
    EXPECT_FALSE(match.manager->IsResultPending());
    match.manager->RequestResult(false);
    EXPECT_EQ(match.manager->GetResultState(), Gumo::Manager::kResultDone);
}

// A manager that believes a relay runs, for the frame tests of online play.
class RelayManager : public Gumo::Manager {
public:
    using Manager::Manager;
    bool IsRelayActive() const override { return true; }
};

// A loser's end waits while the opponent's chain still attacks, but not once the opponent
// has won or stopped: such a field resolves nothing more and its flag may stay set.
TEST(GumoManager, AnAttackingOpponentHoldsTheEndUntilItHasWonOrStopped) {
    Match match(2);
    match.manager->InitGame();
    match.manager->ResetGame();
    Gumo::Field::GumoFieldBase* opponent = match.manager->GetPlayerRaw(1)->GetField();
    opponent->SetEndReady(5);
    ASSERT_TRUE(opponent->IsEndReady());
    EXPECT_FALSE(match.manager->CanEndNow(0));
    for (const uint32_t state : {Gumo::Field::kStateWon, Gumo::Field::kStateStopped}) {
        opponent->SetState(state);
        EXPECT_TRUE(match.manager->CanEndNow(0)) << "state " << state;
    }
}

// The rules hold a chain's garbage back while a match is in progress and hand it over at
// the chain's end otherwise: in progress means played, or relayed online in any phase.
TEST(GumoManager, AMatchIsInProgressWhilePlayedOrWhileARelayRuns) {
    Match match(2);
    Gumo::IManager* rules = match.manager;
    match.manager->InitGame();
    match.manager->ResetGame();
    EXPECT_FALSE(rules->IsMatchInProgress());  // set up
    match.Frame();
    EXPECT_FALSE(rules->IsMatchInProgress());  // ready
    match.manager->StartPlay();
    EXPECT_TRUE(rules->IsMatchInProgress());
    match.manager->ForceFinish();
    EXPECT_FALSE(rules->IsMatchInProgress());
    auto* relay = new RelayManager(match.root, 1, 2, 0);
    EXPECT_TRUE(static_cast<Gumo::IManager*>(relay)->IsMatchInProgress());  // ready, but online
    TaskBase::Kill(relay);
}

// The fields read the tunables every step: an edit during a recorded, replayed or online
// match would change it, so it is refused and the value stays.
TEST(GumoManager, TunableEditsAreRefusedWhileAReplayIsRecordedOrPlayedOrARelayRuns) {
    Match match(2);
    const auto value = [] {
        ParamEdit::Entry* entry = ParamEdit::FindParameter(ParamEdit::GetParameterList(),
                                                           HashTunableName("SeWaitFrame"), ParamEdit::kTypeInteger);
        return entry != nullptr ? entry->value->integer : -1;
    };
    ASSERT_EQ(value(), 22);
    for (const bool recording : {true, false}) {
        match.link.recording = recording;
        match.link.playingBack = !recording;
        EXPECT_FALSE(match.manager->EditTunable("SeWaitFrame", 5));
        EXPECT_EQ(value(), 22);
    }
    match.link.playingBack = false;
    // Offline and unrecorded the edit goes through; a name or type the list lacks does not.
    EXPECT_TRUE(match.manager->EditTunable("SeWaitFrame", 5));
    EXPECT_EQ(value(), 5);
    EXPECT_FALSE(match.manager->EditTunable("SeWaitFrame", 5.0f));
    EXPECT_FALSE(match.manager->EditTunable("NoSuchTunable", 5));
    auto* relay = new RelayManager(match.root, 1, 2, 0);
    EXPECT_FALSE(relay->EditTunable("SeWaitFrame", 7));
    EXPECT_EQ(value(), 5);
    TaskBase::Kill(relay);
}

TEST(GumoManager, FrameTestsCountLaterPlayersOneFrameOn) {
    Match match(3);
    match.manager->InitGame();
    match.manager->ResetGame();
    Gumo::Player::GumoPlayerBase* players[3];
    for (uint32_t i = 0; i < 3; ++i) players[i] = match.manager->GetPlayerRaw(i);
    // A second manager with a relay holds the same players for the test.
    auto* relay = new RelayManager(match.root, 1, 3, 0);
    for (uint32_t i = 0; i < 3; ++i) relay->AttachPlayer(i, players[i]);
    players[0]->SetFrameCount(11);
    players[1]->SetFrameCount(11);
    players[2]->SetFrameCount(10);
    EXPECT_TRUE(relay->IsFrameInLead(1, 0, false));   // player 2 after 1 is one frame behind
    players[1]->SetFrameCount(9);
    players[2]->SetFrameCount(10);
    EXPECT_FALSE(relay->IsFrameInLead(2, 0, false));  // player 1 before 2 is one frame behind
    EXPECT_TRUE(relay->IsFrameInLead(2, 1, false));
    EXPECT_TRUE(relay->IsFrameInLeadCapped(2, 9, 0, false));
    EXPECT_TRUE(match.manager->IsFrameInLead(2, 0, false));  // without a relay: always
    // Another team lagging does not hold a player that tests only its own team.
    players[0]->SetFrameCount(0);
    players[1]->SetFrameCount(0);
    EXPECT_FALSE(relay->IsFrameInLead(2, 0, false));
    EXPECT_TRUE(relay->IsFrameInLead(2, 0, true));
    TaskBase::Kill(relay);
}

}  // namespace

namespace {

TEST(GumoManager, RunsAFourBlockPlayerBesideABlobPlayerToTheResult) {
    Match match(2, 0, 1);
    match.mode.klotanPlayers = 1u << 1;
    match.StartGame();
    EXPECT_FALSE(match.manager->AllPlayersGumo());
    EXPECT_FALSE(match.manager->NoGumoPlayer());
    const uint32_t frames = match.RunUntilFinished(20000);
    ASSERT_TRUE(match.manager->IsFinished()) << frames;
    EXPECT_EQ(match.manager->GetWinner(), 0);
    EXPECT_TRUE(match.manager->GetPlayerRaw(1)->IsFieldOver());
    EXPECT_EQ(match.manager->GetWinCount(0), 1u);
}

}  // namespace

namespace {

TEST(GumoManager, TheLocalPlayersDangerSwitchesTheMusicAfterTheHold) {
    Match match(2, 0, 1);
    match.StartGame();
    match.Frame();
    EXPECT_EQ(match.manager->GetBgmLevel(), 0u);  // from the opening level to normal music
    ASSERT_FALSE(match.sound.log.empty());
    match.sound.log.clear();
    // Announced garbage beyond the free room of the field puts the local player in danger.
    Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = match.manager->GetPlayerRaw(0)->GetOjamaGauge(-1);
    gauge->AddIncoming(1, 200);
    gauge->CommitIncoming(1, 0);
    uint32_t frames = 0;
    while (match.manager->GetBgmLevel() != 2 && frames < 20000 && !match.manager->IsPlayEnded()) {
        match.Frame();
        ++frames;
    }
    EXPECT_EQ(match.manager->GetBgmLevel(), 2u);
    EXPECT_EQ(match.sound.log, (std::vector<std::string>{"stop0", "play2"}));
    EXPECT_GE(frames, 30u);  // a change holds the music for thirty frames
}

}  // namespace

namespace {

const uint8_t* VersusSettingsWithAssist() {
    static uint8_t settings[64] = {};
    settings[34] = 1;
    return settings;
}

TEST(GumoManager, AHumanLoserOfTheFourBlockVersusGainsAnAssistLevelPerLostGame) {
    const GameStateLinks saved = GetGameStateLinks();
    GameStateLinks links = saved;
    links.versusRuleSettings = VersusSettingsWithAssist;
    SetGameStateLinks(links);
    {
        Match match(2, 0, 1);
        match.manager->SetWinsPerSet(9);
        match.manager->InitGame();
        uint32_t one = 1;
        for (int game = 0; game < 6; ++game) {
            match.manager->ResetGame();
            match.Frame();
            match.manager->StartPlay();
            match.mode.operates[1]->stacking = true;
            match.RunUntilFinished(20000);
            ASSERT_TRUE(match.manager->IsFinished());
            match.manager->EndGame();
            match.Frame();
            const uint32_t expected = std::min(game + 1, 5);
            EXPECT_EQ(GetPlayerSetup(&one)->leagueBits & 7u, expected) << "game " << game;
        }
        uint32_t zero = 0;
        EXPECT_EQ(GetPlayerSetup(&zero)->leagueBits & 7u, 0u);
        EXPECT_EQ(GetPlayerSetup(&zero)->gamesWon, 6u);
    }
    SetGameStateLinks(saved);
}

TEST(GumoManager, ResettingAssistLevelsDropsThePendingGainAndResetsCounterAndStars) {
    const GameStateLinks saved = GetGameStateLinks();
    GameStateLinks links = saved;
    links.versusRuleSettings = VersusSettingsWithAssist;
    SetGameStateLinks(links);
    {
        Match match(2, 0, 1);
        for (uint32_t i = 0; i < 4; ++i) GetPlayerSetup(&i)->leagueBits = static_cast<uint16_t>(0x1F8 | (i + 1));
        match.link.twoStars = true;
        match.link.fourStars = true;
        match.manager->SetWinsPerSet(9);
        match.manager->InitGame();
        match.manager->ResetGame();
        match.Frame();
        match.manager->StartPlay();
        match.mode.operates[1]->stacking = true;
        match.RunUntilFinished(20000);
        ASSERT_TRUE(match.manager->IsFinished());
        // The loser's gain is pending until the game ends; the reset drops it.
        const uint32_t counterResets = match.link.counterResets;
        match.link.savedSets[0] = 2;
        match.manager->ResetAssistLevels();
        match.manager->EndGame();
        match.Frame();
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(GetPlayerSetup(&i)->leagueBits, 0x1F8u) << i;
        EXPECT_EQ(match.link.counterResets, counterResets + 1);
        EXPECT_EQ(match.link.savedSets[0], 0u);
        // The two-player stars win over the four-player ones.
        EXPECT_EQ(match.link.starResets, (std::vector<uint32_t>{2}));
        match.link.twoStars = false;
        match.manager->ResetAssistLevels();
        match.link.fourStars = false;
        match.manager->ResetAssistLevels();
        EXPECT_EQ(match.link.starResets, (std::vector<uint32_t>{2, 4}));
    }
    SetGameStateLinks(saved);
}

TEST(GumoManager, ResettingTheResultExchangeReturnsItToIdleWithNoAgreedFrame) {
    Match match(2);
    match.StartGame();
    match.manager->RequestResult(true);
    match.manager->SetResultValue(120);
    ASSERT_EQ(match.manager->GetResultState(), Gumo::Manager::kResultDone);
    match.manager->ResetResultExchange();
    EXPECT_EQ(match.manager->GetResultState(), Gumo::Manager::kResultIdle);
    EXPECT_EQ(match.manager->GetResultValue(), 0xFFFFFFFFu);
    // A done exchange ignores a plain cancel, but after the reset a new one can start.
    match.manager->RequestResult(true);
    EXPECT_EQ(match.manager->GetResultState(), Gumo::Manager::kResultDone);
}

}  // namespace

namespace {

TEST(GumoManager, EndlessRankingPlacesTheHigherScoreFirst) {
    Match endless(3, 1, 10);
    endless.manager->InitGame();
    endless.manager->ResetGame();
    endless.manager->GetPlayerRaw(0)->GetScore()->SetScore(100);
    endless.manager->GetPlayerRaw(1)->GetScore()->SetScore(300);
    endless.manager->GetPlayerRaw(2)->GetScore()->SetScore(200);
    EXPECT_EQ(endless.manager->GetRankingPlace(0), endless.manager->GetPlayerSide(1));
    EXPECT_EQ(endless.manager->GetRankingPlace(1), endless.manager->GetPlayerSide(2));
    EXPECT_EQ(endless.manager->GetRankingPlace(2), endless.manager->GetPlayerSide(0));
    EXPECT_EQ(endless.manager->GetRankingPlace(3), 4u);

    Match versus(2, 0, 1);
    EXPECT_EQ(versus.manager->GetRankingPlace(0), 4u);
}

// One side of an endless ranking pair: what the player's rules objects report.
struct EndlessStanding {
    bool over = false;
    bool timedOut = false;
    uint32_t score = 0;
    uint32_t level = 0;
    uint32_t frames = 0;
    uint16_t count = 0;
};

// Stops a field at time-up the way its own time limit does, without playing to the limit.
struct TimeUpAccess : Gumo::Field::GumoFieldBase {
    using GumoFieldBase::StopAtTimeUp;
};

void ApplyStanding(Gumo::Player::GumoPlayerBase* player, const EndlessStanding& standing) {
    Gumo::Field::GumoFieldBase* field = player->GetField();
    player->SetFrameCount(standing.frames);
    player->GetScore()->SetScore(standing.score);
    player->GetScore()->SetTotalErased(standing.count);
    field->SetFallLevel(standing.level);
    if (standing.timedOut) (field->*&TimeUpAccess::StopAtTimeUp)(standing.frames);
    if (standing.over) {
        player->MarkLoseFrame();
        field->SetState(Gumo::Field::kStateFinished);
    }
}

enum class EndlessOrder { kFirstAhead, kTied };

struct EndlessRankCase {
    const char* name;
    EndlessStanding first;
    EndlessStanding second;
    EndlessOrder order;
};
void PrintTo(const EndlessRankCase& c, std::ostream* os) { *os << c.name; }

class EndlessRankTest : public ::testing::TestWithParam<EndlessRankCase> {};

// The pair is ranked from both seats: a record ahead leads from either seat, tied records
// keep the seat order both ways.
TEST_P(EndlessRankTest, TheManagerRanksThePairInTheEndlessOrder) {
    const EndlessRankCase& c = GetParam();
    for (uint32_t firstSeat = 0; firstSeat < 2; ++firstSeat) {
        Match endless(2, Gumo::kContextVersus, Gumo::kKindNormal);
        endless.manager->InitGame();
        endless.manager->ResetGame();
        ApplyStanding(endless.manager->GetPlayerRaw(firstSeat), c.first);
        ApplyStanding(endless.manager->GetPlayerRaw(1 - firstSeat), c.second);
        const uint32_t leader = c.order == EndlessOrder::kFirstAhead ? firstSeat : 0;
        EXPECT_EQ(endless.manager->GetRankingPlace(0), endless.manager->GetPlayerSide(leader)) << "first in seat " << firstSeat;
        EXPECT_EQ(endless.manager->GetRankingPlace(1), endless.manager->GetPlayerSide(1 - leader))
            << "first in seat " << firstSeat;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndlessRankTest,
    ::testing::Values(
        EndlessRankCase{"StandingBeforeToppedOutWithMorePoints", {.score = 10}, {.over = true, .score = 900, .level = 9, .count = 99},
                        EndlessOrder::kFirstAhead},
        EndlessRankCase{"TimedOutBeforeStillPlayingWithMorePoints", {.timedOut = true, .score = 10}, {.score = 900, .level = 9},
                        EndlessOrder::kFirstAhead},
        EndlessRankCase{"HigherScore", {.score = 200}, {.score = 100, .level = 9, .count = 99}, EndlessOrder::kFirstAhead},
        EndlessRankCase{"HigherLevelAtEqualScore", {.score = 100, .level = 5}, {.score = 100, .level = 3, .count = 99},
                        EndlessOrder::kFirstAhead},
        EndlessRankCase{"LongerSurvivalWhenBothToppedOut", {.over = true, .score = 100, .frames = 900},
                        {.over = true, .score = 100, .frames = 300, .count = 99}, EndlessOrder::kFirstAhead},
        EndlessRankCase{"ScoreBeforeSurvivalWhenBothToppedOut", {.over = true, .score = 200, .frames = 100},
                        {.over = true, .score = 100, .frames = 900}, EndlessOrder::kFirstAhead},
        EndlessRankCase{"HigherCountAtEqualScoreAndLevel", {.score = 100, .count = 40}, {.score = 100, .count = 10},
                        EndlessOrder::kFirstAhead},
        EndlessRankCase{"PlayTimeDoesNotCountWhileStanding", {.frames = 900}, {.frames = 300}, EndlessOrder::kTied},
        EndlessRankCase{"EqualStandingsTie", {.score = 100, .level = 2, .count = 7}, {.score = 100, .level = 2, .count = 7},
                        EndlessOrder::kTied},
        EndlessRankCase{"EqualToppedOutStandingsTie", {.over = true, .frames = 300}, {.over = true, .frames = 300},
                        EndlessOrder::kTied}),
    [](const ::testing::TestParamInfo<EndlessRankCase>& info) { return std::string(info.param.name); });

// A field still standing when the other topped out ranks first even without more points, so
// the game it ends is won rather than drawn.
TEST(GumoManager, InATwoPlayerEndlessGameTheFieldStillStandingWins) {
    Match match(2, Gumo::kContextVersus, Gumo::kKindNormal);
    match.StartGame();
    for (int i = 0; i < 30; ++i) match.Frame();
    Gumo::Player::GumoPlayerBase* toppedOut = match.manager->GetPlayerRaw(1);
    toppedOut->GetField()->Lose();
    for (int i = 0; i < 600 && !toppedOut->GetField()->IsFinished(); ++i) match.Frame();
    ASSERT_TRUE(toppedOut->GetField()->IsFinished());
    EXPECT_FALSE(match.manager->IsPlayEnded()) << "the standing field still plays";
    for (int i = 0; i < 60; ++i) match.Frame();
    ASSERT_FALSE(match.manager->IsPlayEnded());

    match.manager->GetPlayerRaw(0)->GetField()->SetState(Gumo::Field::kStateStopped);
    for (int i = 0; i < 10 && !match.manager->IsPlayEnded(); ++i) match.Frame();
    ASSERT_TRUE(match.manager->IsPlayEnded());
    EXPECT_EQ(match.manager->GetWinner(), 0);
    EXPECT_EQ(match.manager->GetRankingPlace(0), match.manager->GetPlayerSide(0));
}

// An endless game waits for every seat's field to be done, wherever the seat still playing
// sits; the kinds that stop at a frame wait for a field's time to run out instead.
struct EndlessEndCase {
    const char* name;
    int32_t kind;
    uint32_t seats;
    uint32_t stoppedSeats;  // bits
    bool ends;
};

class EndlessEndTest : public ::testing::TestWithParam<EndlessEndCase> {};

TEST_P(EndlessEndTest, EndsOnceEverySeatsFieldIsDone) {
    const EndlessEndCase& c = GetParam();
    Match match(c.seats, Gumo::kContextVersus, c.kind);
    match.StartGame();
    for (uint32_t seat = 0; seat < c.seats; ++seat) {
        if ((c.stoppedSeats >> seat) & 1) {
            match.manager->GetPlayerRaw(seat)->GetField()->SetState(Gumo::Field::kStateStopped);
        }
    }
    EXPECT_EQ(match.manager->CheckEnd(true), c.ends);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndlessEndTest,
    ::testing::Values(EndlessEndCase{"NoneDone", Gumo::kKindNormal, 2, 0b00, false},
                      EndlessEndCase{"FirstDone", Gumo::kKindNormal, 2, 0b01, false},
                      EndlessEndCase{"SecondDone", Gumo::kKindNormal, 2, 0b10, false},
                      EndlessEndCase{"BothDone", Gumo::kKindNormal, 2, 0b11, true},
                      EndlessEndCase{"LastOfThreePlaying", Gumo::kKindNormal, 3, 0b011, false},
                      EndlessEndCase{"FirstOfThreePlaying", Gumo::kKindNormal, 3, 0b110, false},
                      EndlessEndCase{"AllThreeDone", Gumo::kKindNormal, 3, 0b111, true},
                      EndlessEndCase{"MarathonWithoutTimeUp", Gumo::kKindMarathon, 2, 0b11, false}),
    [](const ::testing::TestParamInfo<EndlessEndCase>& info) { return std::string(info.param.name); });

TEST(GumoManager, ForceFinishSuspendsTheFieldsFromAnyPhase) {
    Match match(2);
    match.StartGame();
    match.manager->ForceFinish();
    EXPECT_TRUE(match.manager->IsFinished());
    EXPECT_TRUE(match.manager->GetPlayerRaw(0)->GetField()->IsSuspended());
    EXPECT_TRUE(match.manager->GetPlayerRaw(1)->GetField()->IsSuspended());
}

}  // namespace

namespace {

// The manager keeps which kinds of player hold its seats; after every change of a seat the kept
// answer must be the one a fresh look through the seats gives.
enum class SeatChange { kBlob, kFourBlock, kDummy, kRemove };
struct SeatStep {
    SeatChange change;
    uint32_t seat;
};
struct SeatKindsCase {
    const char* name;
    uint32_t seats;
    uint32_t fourBlockSeats;  // bits, for the players the game mode creates
    std::vector<SeatStep> steps;
    bool anyBlob;
    bool anyFourBlock;
};

class SeatKindsTest : public ::testing::TestWithParam<SeatKindsCase> {};

void ChangeSeat(Match& match, const SeatStep& step) {
    Gumo::Manager& manager = *match.manager;
    switch (step.change) {
        case SeatChange::kBlob:
            match.mode.klotanPlayers &= ~(1u << step.seat);
            manager.AttachPlayer(step.seat, match.mode.CreatePlayer(&manager, step.seat));
            break;
        case SeatChange::kFourBlock:
            match.mode.klotanPlayers |= 1u << step.seat;
            manager.AttachPlayer(step.seat, match.mode.CreatePlayer(&manager, step.seat));
            break;
        case SeatChange::kDummy: manager.CreateDummyPlayer(step.seat); break;
        case SeatChange::kRemove: manager.DestroyPlayer(step.seat); break;
    }
}

void ExpectKeptEqualsFresh(Gumo::Manager& manager, const std::string& when) {
    for (const bool blob : {true, false}) {
        EXPECT_EQ(manager.AnySeatPlays(blob), manager.Gumo::IManager::AnySeatPlays(blob))
            << when << (blob ? ", blob" : ", four-block");
    }
}

TEST_P(SeatKindsTest, KeptAnswerFollowsEveryChangeOfASeat) {
    const SeatKindsCase& c = GetParam();
    Match match(c.seats, 0, 1);
    match.mode.klotanPlayers = c.fourBlockSeats;
    match.StartGame();
    ExpectKeptEqualsFresh(*match.manager, "at the start");
    for (size_t i = 0; i < c.steps.size(); ++i) {
        ChangeSeat(match, c.steps[i]);
        ExpectKeptEqualsFresh(*match.manager, "after step " + std::to_string(i));
        match.Frame();
        ExpectKeptEqualsFresh(*match.manager, "a frame after step " + std::to_string(i));
    }
    EXPECT_EQ(match.manager->AnySeatPlays(true), c.anyBlob);
    EXPECT_EQ(match.manager->AnySeatPlays(false), c.anyFourBlock);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeatKindsTest,
    ::testing::Values(
        SeatKindsCase{"BlobReplacedByFourBlock", 2, 0, {{SeatChange::kFourBlock, 1}}, true, true},
        SeatKindsCase{"FourBlockReplacedByBlob", 2, 0b10, {{SeatChange::kBlob, 1}}, true, false},
        SeatKindsCase{"EveryBlobSeatBecomesFourBlock", 2, 0,
                      {{SeatChange::kFourBlock, 0}, {SeatChange::kFourBlock, 1}}, false, true},
        SeatKindsCase{"FourBlockSeatRemoved", 2, 0b10, {{SeatChange::kRemove, 1}}, true, false},
        SeatKindsCase{"BlobSeatRemoved", 2, 0b10, {{SeatChange::kRemove, 0}}, false, true},
        SeatKindsCase{"EverySeatRemoved", 4, 0b0101,
                      {{SeatChange::kRemove, 0}, {SeatChange::kRemove, 1}, {SeatChange::kRemove, 2},
                       {SeatChange::kRemove, 3}},
                      false, false},
        SeatKindsCase{"FourBlockReplacedByDummy", 2, 0b10, {{SeatChange::kDummy, 1}}, true, false},
        SeatKindsCase{"SeatBeyondThePlayerCountLeftOut", 2, 0, {{SeatChange::kFourBlock, 3}}, true, false},
        SeatKindsCase{"RemovedSeatRefilled", 4, 0,
                      {{SeatChange::kRemove, 2}, {SeatChange::kFourBlock, 2}}, true, true}),
    [](const ::testing::TestParamInfo<SeatKindsCase>& info) { return std::string(info.param.name); });

// The swap kind's seats are the mode's side players, which the mode changes on its own.
class SidePlayerMode : public MatchTest::MatchMode {
public:
    Gumo::Player::GumoPlayerBase* GetSidePlayer(uint32_t index, uint32_t side) override {
        return index < 2 && side == 0 ? firstSide[index] : nullptr;
    }
    Gumo::Player::GumoPlayerBase* firstSide[2] = {};
};

TEST(GumoManager, SwapKindSeatKindsFollowTheModesSidePlayers) {
    Match match(2, 0, Gumo::kKindSwap);
    SidePlayerMode sides;
    Gumo::Manager& manager = *match.manager;
    sides.klotanPlayers = 0b10;
    sides.firstSide[0] = sides.CreatePlayer(&manager, 0);
    sides.firstSide[1] = sides.CreatePlayer(&manager, 0);
    Gumo::Player::GumoPlayerBase* fourBlock = sides.CreatePlayer(&manager, 1);
    EXPECT_FALSE(manager.AnySeatPlays(false));
    sides.firstSide[1] = fourBlock;
    EXPECT_TRUE(manager.AnySeatPlays(false));
    ExpectKeptEqualsFresh(manager, "after the side changed");
}

TEST(GumoManager, TwoMatchesKeepTheirOwnSeatKinds) {
    Match blobs(2, 0, 1);
    blobs.StartGame();
    EXPECT_FALSE(blobs.manager->AnySeatPlays(false));
    Match mixed(2, 0, 1);
    mixed.mode.klotanPlayers = 0b11;
    mixed.StartGame();
    EXPECT_TRUE(mixed.manager->AnySeatPlays(false));
    EXPECT_FALSE(mixed.manager->AnySeatPlays(true));
    EXPECT_FALSE(blobs.manager->AnySeatPlays(false));
    EXPECT_TRUE(blobs.manager->AnySeatPlays(true));
    ChangeSeat(blobs, {SeatChange::kFourBlock, 0});
    EXPECT_TRUE(blobs.manager->AnySeatPlays(false));
    EXPECT_FALSE(mixed.manager->AnySeatPlays(true));
}

}  // namespace

namespace {

// A story stage whose player pair of fall levels is (7, 3) and whose computer pair is (12, 9).
struct StoryStageRecord {
    std::array<uint8_t, StoryStageLayout::kSize> bytes{};
    StoryStageRecord() {
        bytes[StoryStageLayout::kPlayerFallLevel] = 7;
        bytes[StoryStageLayout::kPlayerFallLevel + 1] = 3;
        bytes[StoryStageLayout::kComputerFallLevel] = 12;
        bytes[StoryStageLayout::kComputerFallLevel + 1] = 9;
    }
};
const StoryStageRecord kStoryStage;
const uint8_t* StoryStageBytes() { return kStoryStage.bytes.data(); }

// The replay's side of the link: what a recorded match kept, and what a viewed one gives back.
class StoryReplayLink final : public MatchTest::TestLink {
public:
    struct Levels {
        uint32_t index;
        uint8_t blob;
        uint8_t klotan;
        bool operator==(const Levels&) const = default;
    };
    void RecordStoryFallLevels(uint32_t index, uint8_t blob, uint8_t klotan) override {
        recorded.push_back({index, blob, klotan});
    }
    bool GetRecordedStoryFallLevels(uint32_t index, uint8_t* blob, uint8_t* klotan) const override {
        if (index >= viewed.size()) return false;
        *blob = viewed[index].blob;
        *klotan = viewed[index].klotan;
        return true;
    }
    std::vector<Levels> recorded;
    std::vector<Levels> viewed;
};

class StoryFallLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetGameStateLinks();
        GameStateLinks links = saved_;
        links.currentAdventureStage = &StoryStageBytes;
        SetGameStateLinks(links);
    }
    void TearDown() override { SetGameStateLinks(saved_); }

    // Seat kinds: bit 0 a computer, bit 1 a seat of the four-block rules.
    static void SeatAs(uint32_t seat, uint32_t kind) {
        GameState::PlayerSetup& setup = GameState::Get().playerSetups[seat];
        setup.control = static_cast<uint16_t>((kind & 1u) != 0 ? 2u << 3 : 0u);
        setup.klotLevel = static_cast<uint16_t>((kind & 2u) != 0 ? 0x4000u : 0u);
    }
    static uint8_t LevelOf(const Match& match, uint32_t seat) {
        return match.manager->GetPlayerRaw(seat)->GetField()->GetFallLevel();
    }

    GameStateLinks saved_;
};

TEST_F(StoryFallLevelsTest, EachSeatPlaysTheLevelOfItsKindAndTheReplayKeepsThePair) {
    const struct {
        uint32_t kind;
        uint8_t level;
        StoryReplayLink::Levels pair;
    } cases[] = {
        {0, 7, {0, 7, 3}},   // a person at the blob rules
        {2, 3, {0, 7, 3}},   // a person at the four-block rules
        {1, 12, {0, 12, 9}}, // a computer at the blob rules
        {3, 9, {0, 12, 9}},  // a computer at the four-block rules
    };
    for (const auto& c : cases) {
        Match match(2, Gumo::kContextStory, Gumo::kKindGumoVersusKlotan);
        StoryReplayLink link;
        link.recording = true;
        match.manager->SetLink(&link);
        SeatAs(0, c.kind);
        SeatAs(1, 1);
        match.StartGame();
        EXPECT_EQ(LevelOf(match, 0), c.level) << c.kind;
        EXPECT_EQ(LevelOf(match, 1), 12) << c.kind;
        EXPECT_EQ(link.recorded, (std::vector<StoryReplayLink::Levels>{c.pair, {1, 12, 9}})) << c.kind;
        match.manager->SetLink(nullptr);
    }
}

TEST_F(StoryFallLevelsTest, AViewedReplayPlaysThePairsItKeptWhateverTheStageSaysNow) {
    Match match(2, Gumo::kContextStory, Gumo::kKindGumoVersusKlotan);
    StoryReplayLink link;
    link.playingBack = true;
    link.viewed = {{0, 20, 4}, {1, 30, 6}};
    match.manager->SetLink(&link);
    SeatAs(0, 2);
    SeatAs(1, 1);
    match.StartGame();
    EXPECT_EQ(LevelOf(match, 0), 4) << "the four-block level of the kept pair";
    EXPECT_EQ(LevelOf(match, 1), 30);
    EXPECT_TRUE(link.recorded.empty()) << "a viewed replay records nothing";
    match.manager->SetLink(nullptr);
}

TEST_F(StoryFallLevelsTest, OutsideTheStoryTheStageLeavesTheFieldsAlone) {
    Match plain(2, 0, Gumo::kKindGumoVersusKlotan);
    StoryReplayLink link;
    link.recording = true;
    plain.manager->SetLink(&link);
    SeatAs(1, 1);
    plain.StartGame();
    EXPECT_NE(LevelOf(plain, 0), 7);
    EXPECT_NE(LevelOf(plain, 1), 12);
    EXPECT_TRUE(link.recorded.empty());
    plain.manager->SetLink(nullptr);
}

}  // namespace
