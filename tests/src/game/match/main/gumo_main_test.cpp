#include "src/game/match/main/gumo_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "src/game/match/main/main_services.h"
#include "src/game/match/main/manager_port.h"
#include "src/game/match/main/replay_link.h"
#include "src/game/match/main/replay_save_switch.h"
#include "src/game/match/main/skill_battle_team_hooks.h"
#include "src/game/match/netplay/net_play.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/game/state/save_blocks.h"
#include "src/system/random.h"

namespace {

using Gumo::Main::Base;

// A manager whose game ends a fixed number of frames after play starts.
class FakeManager : public Gumo::Main::ManagerPort {
public:
    void SetSeed(uint32_t s) override { seed = s; ++seedsSet; }
    uint32_t GetSeed() const override { return seed; }
    float GetSpeed() const override { return 1.0f; }
    void InitGame() override { ++initGames; }
    void ResetGame() override { ++resetGames; phase = 1; playFrames = 0; }
    void EndGame() override { ++endGames; }
    void StartPlay() override { ++starts; phase = 2; }
    void ForceFinish() override { phase = 5; }
    bool IsFinished() const override { return phase == 5; }
    bool IsPlaying() const override { return phase == 2; }
    bool IsPlayEnded() const override { return phase >= 3; }
    bool IsBeforeResult() const override { return phase < 4; }
    bool GetEndRequest() const override { return endRequest; }
    void SetEndRequest() override { endRequest = true; }
    uint32_t GetPlayerCount() const override { return 2; }
    bool HasPlayer(uint32_t index) const override { return index < 2; }
    uint32_t GetDisplayIndex(uint32_t index) const override { return index; }
    bool IsPlayerFinished(uint32_t) const override { return false; }
    bool IsFieldOver(uint32_t) const override { return false; }
    uint32_t GetWinCount(uint32_t index) const override { return wins[index]; }
    uint32_t GetWinsPerSet() const override { return winsPerSet; }
    uint32_t GetSetCount(uint32_t index) const override { return sets[index]; }
    void SetSetCount(uint32_t index, uint32_t count) override { sets[index] = count; }
    uint32_t GetSetsForMatch() const override { return setsForMatch; }
    bool UsesSetCount() const override { return true; }
    uint32_t Random(uint32_t n) override { return n == 0 ? 0 : pick % n; }
    uint32_t GetRankingPlace(uint32_t place) override { return place; }
    void ReleaseCutIns() override {}
    void AccumulatePlayerStats() override { ++statsAccumulated; }
    void FinishThinks() override {}
    void ApplyHandicaps() override { ++handicapsApplied; }
    void StopBgmForPause(bool) override {}
    void RetireComputersNow() override { ++retired; }
    void ResetAssistLevels() override { ++assistResets; }
    void RequestResult(bool) override {}
    bool IsResultPending() const override { return false; }
    bool CanRequestResult() const override { return resultRequestable; }
    void SetResultValue(int32_t) override {}
    void ResetResultExchange() override { ++resultResets; }

    // One frame of the manager: play runs `playLength` frames, then the game is decided
    // (player 0 wins it, and the match when `decides` is set) and finishes.
    void Tick() {
        if (phase == 2 && ++playFrames >= playLength) {
            phase = 3;
            ++wins[0];
            if (wins[0] >= winsPerSet) {
                ++sets[0];
                endRequest = endRequest || decides;
            }
        } else if (phase == 3 || phase == 4) {
            phase = 5;
        }
    }

    uint32_t pick = 1;  // what Random answers, below its bound
    uint32_t seed = 0;
    uint32_t seedsSet = 0;
    uint32_t phase = 1;
    uint32_t playFrames = 0;
    uint32_t playLength = 30;
    bool decides = true;
    bool endRequest = false;
    uint32_t wins[4] = {};
    uint32_t sets[4] = {};
    uint32_t winsPerSet = 1;
    uint32_t setsForMatch = 1;
    uint32_t initGames = 0, resetGames = 0, endGames = 0, starts = 0, statsAccumulated = 0;
    uint32_t handicapsApplied = 0, retired = 0, assistResets = 0, resultResets = 0;
    bool resultRequestable = true;
};

// The layers above the match: a headless pause menu that answers a chosen item, pads a
// test presses, and a scene sequence that remembers where the match went.
class FakeServices : public Gumo::Main::Services {
public:
    bool HasPauseMenu() const override { return hasMenu; }
    bool IsPauseMenuAvailable() const override { return menuAvailable; }
    bool TakesPadInput() const override { return padInput; }
    bool IsPauseMenuOpen() const override { return menuOpen; }
    void OnPlayerPause(uint32_t player, uint32_t layout, bool) override {
        menuOpen = true;
        menuPlayer = player;
        menuLayouts.push_back(layout);
    }
    void OpenPauseMenuForPlayer(uint32_t player, uint32_t layout) override {
        OnPlayerPause(player, layout, false);
    }
    void ClosePauseMenu() override { menuOpen = false; }
    uint32_t GetPauseMenuItem() const override { return menuOpen ? item : 0; }
    uint32_t GetPauseMenuStateValue() const override { return menuStateValue; }
    bool IsPadRepeat(uint32_t pad, uint32_t mask) const override {
        return pad < 4 && (pads[pad] & mask) != 0;
    }
    uint32_t GetPadHold(uint32_t pad) const override { return pad < 4 ? holds[pad] : 0; }
    bool IsKeyPressed(uint32_t keyCode) const override { return keyCode == pressedKey; }
    bool IsWindowInactive() const override { return windowInactive; }
    bool PausesWhenWindowInactive() const override { return true; }
    bool IsMatchSoundEnabled() const override { return true; }
    void PlaySeByName(const char* cue) override { sounds.emplace_back(cue); }
    void ChangeSceneUnwind(uint32_t scene) override { scenes.push_back(scene); }
    uint32_t GetSceneParam() const override { return sceneParam; }

    bool OpenRecordQuestion(uint32_t player) override {
        if (!asksRecords) return false;
        askedRecords.push_back(player);
        recordQuestion = {false, false};
        return true;
    }
    RecordQuestion GetRecordQuestion() const override { return recordQuestion; }
    void CloseRecordQuestion() override { ++recordQuestionsClosed; }

    bool asksRecords = false;
    std::vector<uint32_t> askedRecords;
    RecordQuestion recordQuestion;
    uint32_t recordQuestionsClosed = 0;
    bool hasMenu = true;
    bool menuAvailable = true;
    bool padInput = true;
    bool menuOpen = false;
    uint32_t menuPlayer = 99;
    std::vector<uint32_t> menuLayouts;
    uint32_t item = 7;  // leave the match
    uint32_t menuStateValue = 0;
    uint32_t pads[4] = {};
    uint32_t holds[4] = {};
    uint32_t pressedKey = 0;
    bool windowInactive = false;
    uint32_t sceneParam = 14;
    std::vector<std::string> sounds;
    std::vector<uint32_t> scenes;
};

class MainTask final : public Base {
public:
    explicit MainTask(TaskBase* parent) : Base(parent, nullptr) {}
    void Restart() override { ++restarts; }
    void ResetAllFields() override { ++fieldResets; }
    // With records beaten, an endless game's scene in which both players beat theirs; it
    // counts the records kept.
    bool StartNewRecord() override { return recordsBeaten; }
    bool CheckPlayerRecord(uint32_t player, bool commit) override {
        if (!recordsBeaten || player >= 2) return false;
        if (commit) ++kept[player];
        return true;
    }
    bool recordsBeaten = false;
    uint32_t kept[2] = {};
    // With a result window, the match passes state 44 after it is decided.
    bool OpenResult(uint32_t /*kind*/) override { return resultWindow; }
    bool resultWindow = false;
    // As the end of a decided match leaves it: the next game sets up a new match.
    void LeaveMatch() { gameSetUp_ = 0; }
    uint32_t restarts = 0;
    uint32_t fieldResets = 0;
};

class GumoMainTest : public ::testing::Test {
protected:
    GumoMainTest() {
        GameState::Reset();
        GetGameState()->playContext = 1;
        GetGameState()->link = 0;
        GetGameState()->gameKind = 11;
        GetGameState()->playerCount = 2;
        for (uint32_t i = 0; i < 2; ++i) {
            GameState::PlayerSetup* setup = GetPlayerSetup(&i);
            setup->padIndex = static_cast<uint8_t>(i);
        }
        SetGlobalRandomState(1);
        Gumo::Main::Services::SetCurrent(&services);
        main = new MainTask(nullptr);
        main->SetManagerPort(&manager);
    }
    ~GumoMainTest() override {
        TaskBase::Kill(main);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        Gumo::Main::Services::SetCurrent(nullptr);
        Gumo::Main::ReplayLink::SetCurrent(nullptr);
    }

    // Runs frames until the state is reached (or the limit), recording each state entered.
    bool RunUntil(uint32_t state, uint32_t limit = 5000) {
        for (uint32_t frame = 0; frame < limit; ++frame) {
            if (main->GetState() == state) {
                return true;
            }
            Frame();
        }
        return main->GetState() == state;
    }
    void Frame() {
        const uint32_t before = main->GetState();
        if (visited.empty() || visited.back() != before) {
            visited.push_back(before);
        }
        main->Sequence();
        manager.Tick();
    }

    FakeManager manager;
    FakeServices services;
    MainTask* main = nullptr;
    std::vector<uint32_t> visited;
};

TEST_F(GumoMainTest, OneGameOfflineMatchPassesTheStatesInOrderAndLeaves) {
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateLeft));
    visited.push_back(main->GetState());
    // 36 runs on into 37 in one frame, and the fade to black is done at once headless.
    const std::vector<uint32_t> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 13, 16, 18,
                                            20, 21, 22, 23, 28, 29, 31, 34, 35, 24, 36, 38, 40, 48};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(manager.initGames, 1u);
    EXPECT_EQ(manager.resetGames, 1u);
    EXPECT_EQ(manager.starts, 1u);
    EXPECT_EQ(manager.endGames, 1u);
    EXPECT_EQ(manager.seedsSet, 1u);
    EXPECT_EQ(manager.statsAccumulated, 1u);
    EXPECT_EQ(main->restarts, 1u);
    EXPECT_EQ(main->fieldResets, 1u);
    // The end menu of a decided local match in play context 1, then item 7: back where the
    // match came from (the scene sequence's parameter 0).
    ASSERT_FALSE(services.menuLayouts.empty());
    EXPECT_EQ(services.menuLayouts.back(), 28u);
    EXPECT_EQ(main->GetExitCode(), 6u);
    EXPECT_TRUE(main->IsMatchOver());
    EXPECT_EQ(services.scenes, std::vector<uint32_t>{14});
    // The winner mark went into player 0's setup only.
    uint32_t zero = 0, one = 1;
    EXPECT_NE(GetPlayerSetup(&zero)->control & 0x4000, 0);
    EXPECT_EQ(GetPlayerSetup(&one)->control & 0x4000, 0);
}

TEST_F(GumoMainTest, SecondGameSkipsTheStartParametersAndTheOncePerMatchWork) {
    manager.winsPerSet = 2;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateNextGame));
    // The first game was not decided: the game-end wait, then the next game.
    const std::vector<uint32_t> tail(visited.end() - 7, visited.end());
    EXPECT_EQ(tail, (std::vector<uint32_t>{21, 22, 23, 33, 34, 36, 38}));
    EXPECT_EQ(main->GetExitCode(), 0u);
    EXPECT_EQ(main->GetGamesPlayed(), 1u);
    visited.clear();
    ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay));
    const std::vector<uint32_t> second = {39, 2, 3, 4, 7, 8, 9, 12, 13, 16, 18, 20, 21};
    EXPECT_EQ(visited, second);
    EXPECT_EQ(main->fieldResets, 1u);
    EXPECT_EQ(manager.initGames, 1u);
    EXPECT_EQ(manager.resetGames, 2u);
    EXPECT_EQ(main->restarts, 2u);
}

// Characters 3, 22 and 28 to 39 are open; every other one is locked.
bool OpenForTheRandomDraw(int32_t character) { return character == 3 || character == 22 || (character >= 28 && character <= 39); }

// A random character is drawn from the characters the unlock data makes available: none that
// is still locked, whichever entry the match's random number picks.
TEST_F(GumoMainTest, ARandomCharacterIsNeverALockedOne) {
    const GameStateLinks saved = GetGameStateLinks();
    GameStateLinks links = saved;
    links.isCharacterAvailable = &OpenForTheRandomDraw;
    SetGameStateLinks(links);
    constexpr uint16_t kRandomChoice = 2u << 7;
    constexpr uint32_t kOpenCount = 14;
    std::vector<uint32_t> drawn;
    for (uint32_t pick = 0; pick < kOpenCount; ++pick) {
        for (uint32_t i = 0; i < 2; ++i) {
            GameState::PlayerSetup* setup = GetPlayerSetup(&i);
            setup->characterId = 21;
            setup->control = static_cast<uint16_t>((setup->control & ~0x380u) | kRandomChoice);
        }
        manager.pick = pick;
        TaskBase::Kill(main);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        main = new MainTask(nullptr);
        main->SetManagerPort(&manager);
        ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay)) << pick;
        for (uint32_t i = 0; i < 2; ++i) {
            const uint32_t character = GetPlayerSetup(&i)->characterId;
            EXPECT_TRUE(OpenForTheRandomDraw(static_cast<int32_t>(character))) << "pick " << pick << " drew " << character;
            drawn.push_back(character);
        }
    }
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_EQ(drawn.size(), kOpenCount);  // every open character can be drawn
    SetGameStateLinks(saved);
}

TEST_F(GumoMainTest, SkipPlayGoesFromBeforePlayToTheEndAndLeavesWithCodeSix) {
    main->SetSkipPlay(true);
    manager.decides = false;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateBeforePlay));
    Frame();
    EXPECT_EQ(main->GetState(), static_cast<uint32_t>(Gumo::Main::kStateEndOfPlay));
    EXPECT_EQ(manager.starts, 0u);
    manager.phase = 5;  // nothing was played; the scene stopped the manager
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateLeaveGame));
    EXPECT_EQ(main->GetExitCode(), 6u);
}

TEST_F(GumoMainTest, DemonstrationEndsAfterItsFramesOrOnAButton) {
    GetGameState()->playContext = 3;
    manager.playLength = 100000;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay));
    uint32_t frames = 0;
    while (main->GetState() == Gumo::Main::kStatePlay && frames < 3000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 2400u);
    EXPECT_EQ(main->GetExitCode(), 6u);
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateLeft));
    EXPECT_EQ(services.scenes, std::vector<uint32_t>{0});
    EXPECT_TRUE(services.sounds.empty());
}

TEST_F(GumoMainTest, DemonstrationLeftByAButtonGoesToTheTitleWithTheDecideSound) {
    GetGameState()->playContext = 3;
    manager.playLength = 100000;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay));
    Frame();
    services.pads[2] = 0x1;
    Frame();
    EXPECT_TRUE(main->WasDemoSkipped());
    services.pads[2] = 0;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateLeft));
    EXPECT_EQ(services.scenes, std::vector<uint32_t>{3});
    EXPECT_EQ(services.sounds, std::vector<std::string>{"se_sys02_decide"});
}

TEST_F(GumoMainTest, SecondLocalPlayerPausesAndResumeGoesBackToPlay) {
    manager.playLength = 100000;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay));
    Frame();
    services.pads[1] = 0x8;
    services.item = 0;
    Frame();
    services.pads[1] = 0;
    EXPECT_EQ(main->GetState(), static_cast<uint32_t>(Gumo::Main::kStateMenu));
    EXPECT_EQ(main->GetResumeState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    EXPECT_EQ(services.menuPlayer, 1u);
    EXPECT_EQ(services.menuLayouts.back(), 27u);
    EXPECT_EQ(services.sounds, std::vector<std::string>{"se_sys04_pause"});
    services.item = 12;  // resume
    Frame();
    EXPECT_EQ(main->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    EXPECT_FALSE(services.menuOpen);
}

TEST_F(GumoMainTest, InactiveWindowPausesForTheFirstPlayerButNotInAnOnlineRoom) {
    manager.playLength = 100000;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay));
    services.windowInactive = true;
    EXPECT_EQ(main->GetPauseRequester(), 1u);
    GetGameState()->link = 2;
    services.pads[0] = 0x8;
    EXPECT_EQ(main->GetPauseRequester(), 0u);
}

TEST_F(GumoMainTest, TheSkipChordOrKeyRetiresTheComputersOnlyWhenAResultMayBeRequested) {
    constexpr uint32_t kChord = 0xF03;
    constexpr uint32_t kKey = 0x3F;
    struct Case {
        const char* what;
        uint32_t chordPad;  // 4: no pad holds the chord
        uint32_t key;
        uint32_t extraHeld;
        bool requestable;
        uint8_t link;
        bool skips;
    };
    const Case cases[] = {
        {"the second player's chord", 1, 0, 0, true, 0, true},
        {"the skip key", 4, kKey, 0, true, 0, true},
        {"nothing held", 4, 0, 0, true, 0, false},
        {"another key", 4, 0x3E, 0, true, 0, false},
        {"the chord with another button", 0, 0, 0x10, true, 0, false},
        {"a chord on a pad of no player", 3, 0, 0, true, 0, false},
        {"no result may be requested", 0, kKey, 0, false, 0, false},
        {"an online room", 0, 0, 0, true, 1, false},
    };
    manager.playLength = 100000;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.retired = 0;
        manager.resultRequestable = c.requestable;
        GetGameState()->link = c.link;
        for (uint32_t pad = 0; pad < 4; ++pad) {
            services.holds[pad] = pad == c.chordPad ? kChord | c.extraHeld : 0;
            services.pads[pad] = pad == c.chordPad ? kChord : 0;
        }
        services.pressedKey = c.key;
        EXPECT_EQ(main->GetPauseRequester(), 0u);
        EXPECT_EQ(manager.retired, c.skips ? 1u : 0u);
    }
}

TEST_F(GumoMainTest, APauseOrSkipNeedsAMenuThatMayOpenAndPadsThatArePressed) {
    constexpr uint32_t kStart = 0x8;
    constexpr uint32_t kChord = 0xF03;
    struct Case {
        const char* what;
        bool hasMenu;
        bool menuAvailable;
        bool padInput;
        uint32_t startPad;  // 4: no pad presses start
        uint32_t chordPad;  // 4: no pad holds the skip chord
        uint32_t requester;
        bool skips;
    };
    const Case cases[] = {
        {"start on the pointer pad", true, true, true, 0, 4, 1, false},
        {"start without a menu", false, true, true, 0, 4, 0, false},
        {"start while the menu may not open", true, false, true, 0, 4, 0, false},
        {"start while no pad is taken", true, true, false, 0, 4, 0, false},
        {"the skip chord", true, true, true, 4, 1, 0, true},
        {"the skip chord while no pad is taken", true, true, false, 4, 1, 0, false},
        {"the skip chord without a menu", false, true, true, 4, 1, 0, false},
        {"nothing pressed", true, true, true, 4, 4, 0, false},
    };
    manager.playLength = 100000;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay));
    // The local versus: the seats' own start buttons are not looked through, only the pointer pad.
    GetGameState()->playContext = Gumo::kContextLocalVersus;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.retired = 0;
        services.hasMenu = c.hasMenu;
        services.menuAvailable = c.menuAvailable;
        services.padInput = c.padInput;
        for (uint32_t pad = 0; pad < 4; ++pad) {
            services.holds[pad] = pad == c.chordPad ? kChord : 0;
            services.pads[pad] = (pad == c.chordPad ? kChord : 0) | (pad == c.startPad ? kStart : 0);
        }
        EXPECT_EQ(main->GetPauseRequester(), c.requester);
        EXPECT_EQ(manager.retired, c.skips ? 1u : 0u);
        // Asked again with nothing pressed, the pause is not asked for any more.
        for (uint32_t pad = 0; pad < 4; ++pad) services.holds[pad] = services.pads[pad] = 0;
        EXPECT_EQ(main->GetPauseRequester(), 0u);
    }
}

// A room of two as the relay sees it, with nothing on the wire.
class PauseRelayPort final : public Gumo::NetPlayPort {
public:
    bool IsInternetSession() const override { return true; }
    void SetGamePacketReceiver(PacketReceiver, void*) override {}
    void NotifyTimeout() override {}
    uint8_t GetConnectedMask() const override { return 0b11; }
    bool IsHost() const override { return true; }
    int32_t GetHostMember() const override { return 0; }
    uint32_t GetMemberCount() const override { return 2; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendToAll(const uint8_t*, uint32_t) override { return true; }
    std::unique_ptr<Gumo::LockstepChannel> CreateChannel() override { return nullptr; }
};

TEST_F(GumoMainTest, APauseAnotherMachineAskedForOpensTheMenuForItsPlayerOnce) {
    manager.playLength = 100000;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStatePlay));
    PauseRelayPort port;
    Gumo::NetPlay relay(nullptr, 0, &port);
    EXPECT_EQ(main->GetPauseRequester(), 0u) << "nobody asked";
    relay.SetPendingPause(1);
    EXPECT_EQ(main->GetPauseRequester(), 2u);
    EXPECT_EQ(main->GetPauseRequester(), 0u) << "a pending pause opens the menu once";
    // With the relay only the local player's own start button pauses from a pad.
    services.pads[1] = 0x8;
    EXPECT_EQ(main->GetPauseRequester(), 0u);
}

TEST_F(GumoMainTest, SavingTheReplayNeverEndsTheMenuAndReopensItAfterwards) {
    class SavingReplay : public Gumo::Main::ReplayLink {
    public:
        bool IsPlayback() const override { return false; }
        void SetupMatch() override {}
        void BeginGame() override {}
        void EndGame() override {}
        void StartSave(uint32_t, bool manual) override { saving = true; manualSaves += manual; }
        bool IsSaving() const override { return saving; }
        bool saving = false;
        uint32_t manualSaves = 0;
    } replay;
    Gumo::Main::ReplayLink::SetCurrent(&replay);
    services.item = 0;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateMenu));
    const size_t opened = services.menuLayouts.size();
    services.item = 23;
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(main->GetState(), static_cast<uint32_t>(Gumo::Main::kStateMenu));
    EXPECT_EQ(replay.manualSaves, 1u);
    EXPECT_EQ(services.menuLayouts.size(), opened);  // held while the save runs
    replay.saving = false;
    services.item = 0;
    Frame();
    EXPECT_EQ(services.menuLayouts.size(), opened + 1);
    EXPECT_EQ(main->GetState(), static_cast<uint32_t>(Gumo::Main::kStateMenu));
}

// The save's automatic switch: with it on the decided game's replay is saved by itself as the
// result menu opens, with it off only the menu's save entry saves it. The switch changes its
// own bit of the option word and nothing beside it.
struct AutoSaveCase {
    bool on;
    uint32_t automaticSaves;
};

class GumoMainAutoSaveTest : public GumoMainTest, public ::testing::WithParamInterface<AutoSaveCase> {};

TEST_P(GumoMainAutoSaveTest, ResultMenuSavesTheReplayByItselfOnlyWithTheSwitchOn) {
    class CountingReplay : public Gumo::Main::ReplayLink {
    public:
        bool IsPlayback() const override { return false; }
        void SetupMatch() override {}
        void BeginGame() override {}
        void EndGame() override {}
        void StartSave(uint32_t, bool manual) override { (manual ? manualSaves : automaticSaves) += 1; }
        bool IsSaving() const override { return false; }
        uint32_t automaticSaves = 0;
        uint32_t manualSaves = 0;
    } replay;
    Gumo::Main::ReplayLink::SetCurrent(&replay);
    constexpr uint8_t kOtherBits = 0xA5;  // bit 4 of byte 1 clear
    constexpr uint8_t kSwitchBit = 0x10;
    SaveMainBlock* save = GetPrimarySaveMain();
    // The option word is the process's: the next test finds it as it was.
    struct KeptOptions {
        SaveMainBlock* save;
        SaveMainBlock kept;
        ~KeptOptions() { std::copy(std::begin(kept.options), std::end(kept.options), save->options); }
    } keptOptions{save, *save};
    std::fill(std::begin(save->options), std::end(save->options), kOtherBits);
    Gumo::Main::SetAutomaticReplaySave(GetParam().on);
    EXPECT_EQ(Gumo::Main::IsAutomaticReplaySaveOn(), GetParam().on);
    for (uint32_t i = 0; i < std::size(save->options); ++i) {
        const uint8_t expected = i == 1 && GetParam().on ? kOtherBits | kSwitchBit : kOtherBits;
        EXPECT_EQ(save->options[i], expected) << "option byte " << i;
    }
    services.item = 0;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateMenu));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(replay.automaticSaves, GetParam().automaticSaves);
    EXPECT_EQ(replay.manualSaves, 0u);
    EXPECT_TRUE(services.menuOpen);
}

INSTANTIATE_TEST_SUITE_P(Switch, GumoMainAutoSaveTest,
                         ::testing::Values(AutoSaveCase{true, 1}, AutoSaveCase{false, 0}));

// Exit codes and the scene each one leads to.
struct ExitCase {
    uint32_t code;
    int32_t playContext;
    int32_t link;
    uint32_t expectedState;
    uint32_t expectedScene;
};

class GumoMainExitTest : public GumoMainTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(GumoMainExitTest, CodeLeadsToItsScene) {
    const ExitCase& c = GetParam();
    GetGameState()->playContext = c.playContext;
    GetGameState()->link = c.link;
    main->RequestExit(c.code);
    EXPECT_EQ(main->GetState(), c.expectedState);
    if (c.expectedState == Gumo::Main::kStateLeaveMatch) {
        EXPECT_EQ(main->GetNextScene(), c.expectedScene);
    }
    EXPECT_EQ(manager.resultResets, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, GumoMainExitTest,
    ::testing::Values(ExitCase{0, 1, 0, Gumo::Main::kStateNextGame, 0},
                      ExitCase{1, 1, 0, Gumo::Main::kStateLeaveMatch, 5},
                      ExitCase{2, 1, 0, Gumo::Main::kStateLeaveMatch, 8},
                      ExitCase{3, 8, 0, Gumo::Main::kStateLeaveMatch, 18},
                      ExitCase{3, 1, 0, Gumo::Main::kStateLeaveMatch, 14},
                      ExitCase{4, 1, 0, Gumo::Main::kStateCreate, 0},
                      ExitCase{5, 8, 0, Gumo::Main::kStateLeaveMatch, 19},
                      ExitCase{6, 1, 1, Gumo::Main::kStateLeaveMatch, 1},
                      ExitCase{6, 0, 0, Gumo::Main::kStateLeaveMatch, 14},
                      ExitCase{6, 8, 0, Gumo::Main::kStateLeaveMatch, 5},
                      ExitCase{7, 1, 0, Gumo::Main::kStateLeaveMatch, 22},
                      ExitCase{10, 1, 0, Gumo::Main::kStateLeaveMatch, 3},
                      ExitCase{11, 1, 0, Gumo::Main::kStateCreate, 0},
                      ExitCase{12, 1, 0, Gumo::Main::kStateLeaveMatch, 9},
                      ExitCase{13, 1, 0, Gumo::Main::kStateLeaveMatch, 27}));

TEST_F(GumoMainTest, SetRunningHoldsOnePauseRecord) {
    EXPECT_TRUE(main->IsRunning());
    main->SetRunning(false);
    main->SetRunning(false);
    EXPECT_FALSE(main->IsRunning());
    EXPECT_EQ(TaskManager::GetPauseCount(1, 2), 1);
    main->SetRunning(true);
    EXPECT_TRUE(main->IsRunning());
    EXPECT_EQ(TaskManager::GetPauseCount(1, 2), 0);
    main->SetRunning(true);
    EXPECT_TRUE(main->IsRunning());
}

TEST_F(GumoMainTest, DecidedGamesCountOncePerGameUpToTheirCap) {
    manager.endRequest = true;
    main->CountDecidedGame();
    main->CountDecidedGame();
    EXPECT_EQ(main->GetDecidedGames(), 1u);
    for (int game = 0; game < 1200; ++game) {
        main->LeaveMatch();
        main->SetupGame();  // a new match clears the latch
        main->CountDecidedGame();
    }
    EXPECT_EQ(main->GetDecidedGames(), 999u);
}

TEST_F(GumoMainTest, MatchIsDecidedWithOneSetOrWhenAPlayerReachedTheSets) {
    manager.setsForMatch = 1;
    EXPECT_TRUE(main->IsMatchDecided());
    manager.setsForMatch = 3;
    manager.sets[1] = 2;
    EXPECT_FALSE(main->IsMatchDecided());
    manager.sets[1] = 3;
    EXPECT_TRUE(main->IsMatchDecided());
    main->SetManagerPort(nullptr);
    EXPECT_TRUE(main->IsMatchDecided());
}

TEST_F(GumoMainTest, BossBattleReadsPlayerOneFromTheSpecialSetup) {
    GetGameState()->gameKind = 6;
    GetGameState()->localPlayerIndex = 2;
    uint32_t local = 2;
    EXPECT_EQ(main->GetPlayerSetup(1), GetSpecialPlayerSetup());
    EXPECT_EQ(main->GetPlayerSetup(0), GetPlayerSetup(&local));
    EXPECT_EQ(main->GetPlayerSetup(3), GetPlayerSetup(&local));
    GetGameState()->gameKind = 11;
    uint32_t three = 3;
    EXPECT_EQ(main->GetPlayerSetup(3), GetPlayerSetup(&three));
}

// What the match asked of the team set-up, as the registered hooks heard it.
struct TeamCalls {
    uint32_t bossTeams = 0;
    std::vector<std::vector<uint32_t>> entries;  // {player, adventure, single}
};
TeamCalls g_teamCalls;
void CountBossTeams() { ++g_teamCalls.bossTeams; }
void RecordEntry(uint32_t player, bool adventure, bool single) {
    g_teamCalls.entries.push_back({player, adventure ? 1u : 0u, single ? 1u : 0u});
}
constexpr Gumo::Main::SkillBattleTeamHooks kRecordingTeamHooks{&CountBossTeams, &RecordEntry};

TEST_F(GumoMainTest, AfterTheResultWindowASkillBattleRunsTeamIsMadeAgain) {
    struct Case {
        int32_t playContext;
        int32_t gameKind;
        std::vector<std::vector<uint32_t>> expected;
    };
    const Case cases[] = {
        {Gumo::kContextStory, Gumo::kKindSkillBattle, {{0, 1, 0}}},   // the story's team, player 0
        {1, Gumo::kKindSkillBattleBoss, {{2, 0, 1}}},                 // the local player as the single player
        {1, Gumo::kKindSkillBattle, {}},                               // a versus skill battle keeps its teams
        {Gumo::kContextStory, 1, {}},
    };
    Gumo::Main::SetSkillBattleTeamHooks(&kRecordingTeamHooks);
    for (const Case& c : cases) {
        g_teamCalls = {};
        TaskBase::Kill(main);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        manager = FakeManager();
        GetGameState()->playContext = c.playContext;
        GetGameState()->gameKind = c.gameKind;
        GetGameState()->localPlayerIndex = 2;
        main = new MainTask(nullptr);
        main->SetManagerPort(&manager);
        main->resultWindow = true;
        ASSERT_TRUE(RunUntil(Gumo::Main::kStateResultWindow)) << c.playContext << "/" << c.gameKind;
        EXPECT_TRUE(g_teamCalls.entries.empty()) << "nothing before the result";
        Frame();
        EXPECT_EQ(g_teamCalls.entries, c.expected) << c.playContext << "/" << c.gameKind;
    }
    Gumo::Main::SetSkillBattleTeamHooks(nullptr);
}

TEST_F(GumoMainTest, TheNextGameOfABossBattleBuildsTheBossTeamAgain) {
    Gumo::Main::SetSkillBattleTeamHooks(&kRecordingTeamHooks);
    g_teamCalls = {};
    GetGameState()->gameKind = Gumo::kKindSkillBattleBoss;
    manager.winsPerSet = 2;  // the first game leaves the set open
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateLeft));
    EXPECT_EQ(g_teamCalls.bossTeams, 1u) << "once, between the two games";
    g_teamCalls = {};
    Gumo::Main::SetSkillBattleTeamHooks(nullptr);
}

TEST_F(GumoMainTest, OnlyOneMainTaskIsCurrent) {
    EXPECT_EQ(Base::GetCurrent(), main);
    TaskBase::Kill(main);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    EXPECT_EQ(Base::GetCurrent(), nullptr);
    main = new MainTask(nullptr);
}

// Each player with a new record is asked in their places' order: a yes keeps the record once
// however long the question stays, a no keeps nothing, and the next player is asked only once
// the question has gone; where nothing can ask, every record is kept.
TEST_F(GumoMainTest, EachPlayersNewRecordIsKeptOnlyOnAYes) {
    GetGameState()->playContext = Gumo::kContextSpecialRules;
    MainTask* records = main;
    records->recordsBeaten = true;
    services.asksRecords = true;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateRecordPopups));
    Frame();
    ASSERT_EQ(services.askedRecords, std::vector<uint32_t>{0});
    services.recordQuestion = {true, false};
    Frame();
    Frame();
    EXPECT_EQ(records->kept[0], 1u) << "kept once, though the answered question stayed two frames";
    EXPECT_EQ(services.askedRecords.size(), 1u) << "the next player waits for the question to go";
    services.recordQuestion = {true, true};
    Frame();
    EXPECT_EQ(records->kept[0], 1u);
    EXPECT_EQ(services.askedRecords, (std::vector<uint32_t>{0, 1}));
    services.recordQuestion = {false, true};
    Frame();
    EXPECT_EQ(records->kept[1], 0u) << "a no keeps nothing";
    EXPECT_EQ(services.recordQuestionsClosed, 2u);
    EXPECT_EQ(main->GetState(), static_cast<uint32_t>(Gumo::Main::kStateNextOrDecide));
}

TEST_F(GumoMainTest, WithoutAQuestionEveryNewRecordIsKept) {
    GetGameState()->playContext = Gumo::kContextSpecialRules;
    MainTask* records = main;
    records->recordsBeaten = true;
    ASSERT_TRUE(RunUntil(Gumo::Main::kStateNextOrDecide));
    EXPECT_EQ(records->kept[0], 1u);
    EXPECT_EQ(records->kept[1], 1u);
    EXPECT_TRUE(services.askedRecords.empty());
}

}  // namespace
