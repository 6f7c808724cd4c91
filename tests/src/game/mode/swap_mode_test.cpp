#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/input/gumo_input_common.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/manager/manager_link.h"
#include "src/game/mode/game_mode_factory.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/match_sound_output.h"
#include "src/game/mode/swap_field.h"
#include "src/game/mode/swap_mode.h"
#include "src/game/mode/swap_player.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::GameMode::HeadlessSwapMode;
using Gumo::GameMode::SwapMode;
using Gumo::GameMode::Swap::SwapPlayers;

constexpr uint32_t kSwapTestSeats = 2;

// Records what the mode plays: effects, stopped effects, voices and music.
class SwapSoundCounter final : public Gumo::IMatchSoundOutput {
public:
    struct BgmStart {
        uint32_t slot;
        uint32_t fade;
        float from;
        bool operator==(const BgmStart&) const = default;
    };
    int32_t PlaySe(uint32_t cue, uint8_t, uint32_t, uint8_t, uint8_t) override {
        cues.push_back(cue);
        return static_cast<int32_t>(cues.size());
    }
    void StopSe(int32_t handle, uint32_t) override { stoppedSe.push_back(handle); }
    void PlayVoice(uint32_t playerIndex, uint8_t, uint32_t voice, bool) override {
        voices.push_back(playerIndex * 100 + voice);
    }
    bool IsVoicePlaying(uint32_t) const override { return false; }
    void PlayBgm(uint32_t, uint32_t, int32_t) override {}
    void StopBgm(uint32_t slot, uint32_t) override { stoppedBgm.push_back(slot); }
    void PauseBgm(uint32_t, bool) override {}
    bool IsBgmReady(uint32_t) const override { return false; }
    void PlayBgmFrom(uint32_t slot, uint32_t fade, float startSeconds) override {
        bgmStarts.push_back({slot, fade, startSeconds});
    }
    float GetBgmTime(uint32_t slot) const override { return slot < 8 ? bgmTimes[slot] : 0.0f; }

    std::vector<uint32_t> cues;
    std::vector<int32_t> stoppedSe;
    std::vector<uint32_t> voices;
    std::vector<uint32_t> stoppedBgm;
    std::vector<BgmStart> bgmStarts;
    float bgmTimes[8] = {};
};

// Registers a sound output for one test and takes it back, also when the test stops early.
struct SwapSoundScope {
    explicit SwapSoundScope(Gumo::IMatchSoundOutput* output) { Gumo::SetMatchSoundOutput(output); }
    ~SwapSoundScope() { Gumo::SetMatchSoundOutput(nullptr); }
    SwapSoundScope(const SwapSoundScope&) = delete;
    SwapSoundScope& operator=(const SwapSoundScope&) = delete;
};

// A swap game without a scene: the manager, the mode and one pair per seat.
class SwapModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        Gumo::GameMode::Swap::ResetRuleSettings();
        GetGameState()->gameKind = Gumo::kKindSwap;
        GetGameState()->playerCount = kSwapTestSeats;
        GetGameState()->playContext = 0;
        scene = new TaskBase(2, nullptr);
        manager = new Gumo::Manager(scene, Gumo::kKindSwap, kSwapTestSeats, 0);
        mode = dynamic_cast<HeadlessSwapMode*>(Gumo::GameMode::CreateGameMode(scene, Gumo::kKindSwap));
        ASSERT_NE(mode, nullptr);
        manager->SetSeed(77);
        manager->InitGame();
        manager->ResetGame();
    }
    void TearDown() override {
        if (scene) TaskBase::Kill(scene);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    SwapPlayers* Pair(uint32_t index) const { return dynamic_cast<SwapPlayers*>(manager->GetPlayerRaw(index)); }

    TaskBase* scene = nullptr;
    Gumo::Manager* manager = nullptr;
    HeadlessSwapMode* mode = nullptr;
};

TEST_F(SwapModeTest, EachSeatIsAPairWithThePadOnTheBlobSideInFront) {
    for (uint32_t i = 0; i < kSwapTestSeats; ++i) {
        SwapPlayers* pair = Pair(i);
        ASSERT_NE(pair, nullptr) << i;
        ASSERT_NE(pair->GetBlobSide(), nullptr);
        ASSERT_NE(pair->GetKlotanSide(), nullptr);
        EXPECT_TRUE(pair->GetBlobSide()->IsGumoPlayer());
        EXPECT_FALSE(pair->GetKlotanSide()->IsGumoPlayer());
        EXPECT_NE(dynamic_cast<Gumo::GameMode::Swap::SwapFieldManager*>(pair->GetField()), nullptr);
        const auto* klotanField =
            dynamic_cast<Gumo::GameMode::Swap::SwapKlotanField*>(pair->GetKlotanSide()->GetField());
        ASSERT_NE(klotanField, nullptr);
        ASSERT_NE(dynamic_cast<Gumo::GameMode::Swap::SwapGumoField*>(pair->GetBlobSide()->GetField()), nullptr);
        // Four-block clears score as at level 3 whatever the fall level.
        for (uint32_t level : {0u, 1u, 7u}) EXPECT_EQ(klotanField->GetScoreLevel(level), 3u);
        // Both sides count into one score.
        EXPECT_EQ(pair->GetBlobSide()->GetScore(), pair->GetKlotanSide()->GetScore());
        EXPECT_EQ(pair->GetScore(), pair->GetBlobSide()->GetScore());
        EXPECT_EQ(dynamic_cast<Gumo::Input::Dummy*>(pair->GetBlobSide()->GetInput()), nullptr);
        EXPECT_NE(dynamic_cast<Gumo::Input::Dummy*>(pair->GetKlotanSide()->GetInput()), nullptr);
        // The manager's selectors: 0 the front side, 3 the four-block side, 4 the pair.
        EXPECT_EQ(manager->GetPlayer(i, 0), pair->GetBlobSide());
        EXPECT_EQ(manager->GetPlayer(i, 3), pair->GetKlotanSide());
        EXPECT_EQ(manager->GetPlayer(i, 4), pair);
        EXPECT_EQ(manager->GetPlayer(i, 2), pair->GetBlobSide());
        EXPECT_TRUE(mode->IsFirstSideActive(i));
        EXPECT_FALSE(mode->IsSecondSideActive(i));
        EXPECT_EQ(mode->GetSidePlayer(i, 2), nullptr);
    }
    // A slot without a pair has no display: neither side is in front and there is no player.
    EXPECT_FALSE(mode->IsFirstSideActive(3));
    EXPECT_FALSE(mode->IsSecondSideActive(3));
    EXPECT_EQ(mode->GetActiveSidePlayer(3), nullptr);
    EXPECT_EQ(mode->GetSlotOjamaTotal(3), 0u);
}

TEST_F(SwapModeTest, ACompletedSwapMovesTheInputAndThePendingGarbageToTheNewFrontSide) {
    SwapPlayers* pair = Pair(0);
    ASSERT_NE(pair, nullptr);
    Gumo::Input::IInput* pad = pair->GetBlobSide()->GetInput();
    Gumo::OjamaGauge::GumoOjamaGaugeBase* blobGauge = pair->GetBlobSide()->GetOjamaGauge(0);
    Gumo::OjamaGauge::GumoOjamaGaugeBase* klotanGauge = pair->GetKlotanSide()->GetOjamaGauge(0);
    ASSERT_NE(blobGauge, nullptr);
    ASSERT_NE(klotanGauge, nullptr);
    blobGauge->AddDirect(1, 30);
    ASSERT_GT(blobGauge->GetTotal(), 0u);

    // A swap requested, the front field starts the display's turn, the turn ends.
    pair->RequestSwap();
    mode->OnFieldSwapStart(0);
    for (uint32_t tick = 0; tick < HeadlessSwapMode::kTurnFrames; ++tick) mode->StepDisplays();

    EXPECT_TRUE(mode->IsSecondSideActive(0));
    EXPECT_EQ(mode->GetActiveSidePlayer(0), pair->GetKlotanSide());
    EXPECT_EQ(pair->GetKlotanSide()->GetInput(), pad);
    EXPECT_FALSE(pair->IsInputOnBlobSide());
    EXPECT_EQ(blobGauge->GetTotal(), 0u);
    EXPECT_GT(klotanGauge->GetTotal(), 0u);
    EXPECT_EQ(mode->GetSlotOjamaTotal(0),
              pair->GetBlobSide()->GetOjamaTotal() + pair->GetKlotanSide()->GetOjamaTotal());
    EXPECT_EQ(mode->GetTurnsCompleted(), 1u);
    // A second acknowledgement of the same swap changes nothing.
    pair->CompleteSwap();
    EXPECT_EQ(pair->GetKlotanSide()->GetInput(), pad);
}

TEST_F(SwapModeTest, ChainsOnAlternatingSidesStartACombo) {
    SwapPlayers* pair = Pair(0);
    ASSERT_NE(pair, nullptr);
    Gumo::Player::GumoPlayerBase* blob = pair->GetBlobSide();
    Gumo::Player::GumoPlayerBase* klotan = pair->GetKlotanSide();
    const uint32_t scoreBefore = pair->GetScore()->GetScore();
    // The combo's frames are the front side's.
    blob->SetFrameCount(100);
    EXPECT_FALSE(mode->UpdateSwapCombo(blob));
    EXPECT_EQ(mode->ApplySwapCombo(100, blob), 100u);
    blob->SetFrameCount(200);
    EXPECT_TRUE(mode->UpdateSwapCombo(klotan));
    EXPECT_EQ(mode->ApplySwapCombo(100, klotan), 111u);
    EXPECT_EQ(pair->GetScore()->GetScore(), scoreBefore + 1000);
    // The bonus comes once a frame, also when a remote slot plays several frames in a tick.
    EXPECT_EQ(mode->ApplySwapCombo(100, klotan), 111u);
    EXPECT_EQ(pair->GetScore()->GetScore(), scoreBefore + 1000);
    blob->SetFrameCount(201);
    EXPECT_EQ(mode->ApplySwapCombo(100, klotan), 111u);
    EXPECT_EQ(pair->GetScore()->GetScore(), scoreBefore + 2000);
    // A further chain within six seconds counts twice: blob factor 1.25, bonus 3,000.
    blob->SetFrameCount(300);
    mode->Step();
    EXPECT_TRUE(mode->UpdateSwapCombo(blob));
    EXPECT_EQ(mode->ApplySwapCombo(100, blob), 126u);
    EXPECT_EQ(pair->GetScore()->GetScore(), scoreBefore + 5000);
    // Past the six seconds the combo is over.
    blob->SetFrameCount(200 + 6 * 60);
    EXPECT_EQ(mode->ApplySwapCombo(100, blob), 100u);
}

TEST_F(SwapModeTest, TheFirstIntervalFollowsTheSwapTimeSetting) {
    struct Case {
        int8_t swapTime;
        uint32_t interval;
    };
    for (const Case& c : {Case{0, 1200}, Case{1, 1500}, Case{2, 1800}, Case{9, 1800}, Case{-4, 1200}}) {
        Gumo::GameMode::Swap::GetRuleSettings()->swapTimeIndex = c.swapTime;
        mode->OnGameStart();
        EXPECT_EQ(mode->GetSwapInterval(), c.interval) << int{c.swapTime};
        EXPECT_EQ(mode->GetRemaining(), c.interval) << int{c.swapTime};
        EXPECT_EQ(mode->GetPhase(), SwapMode::kPhaseCountdown);
        // No piece starts in the last 20 frames of the interval.
        EXPECT_TRUE(mode->IsBeforeSwapWindow(c.interval - 20));
        EXPECT_FALSE(mode->IsBeforeSwapWindow(c.interval - 19));
    }
}

// The mode's clock reads the local slot's front side frame: set it and step the mode alone.
TEST_F(SwapModeTest, TheCountdownBeepsThriceAndTheSwapBeginsWhenTheIntervalRunsOut) {
    SwapSoundCounter sounds;
    GetGameKindSelection()->matchSoundOn = 1;
    const SwapSoundScope soundScope(&sounds);
    manager->Tick();
    manager->StartPlay();
    ASSERT_TRUE(manager->IsPlaying());
    Gumo::Player::GumoPlayerBase* front = Pair(0)->GetBlobSide();
    for (uint32_t frame = 1; frame < 1500; ++frame) {
        front->SetFrameCount(frame);
        mode->Step();
    }
    EXPECT_EQ(sounds.cues.size(), 3u);
    EXPECT_EQ(mode->GetSwapCount(), 0u);
    EXPECT_EQ(mode->GetRemaining(), 1u);
    front->SetFrameCount(1500);
    mode->Step();
    EXPECT_EQ(sounds.cues.size(), 4u);
    EXPECT_EQ(mode->GetSwapCount(), 1u);
    EXPECT_EQ(mode->GetPhase(), SwapMode::kPhaseSwapping);
    EXPECT_EQ(mode->GetPendingMask(), 0x3u);
    EXPECT_EQ(mode->GetSwapFrame(0), Pair(0)->GetBlobSide()->GetFrameCount() + 1);
    EXPECT_EQ(mode->GetSwapFrame(1), Pair(0)->GetKlotanSide()->GetFrameCount() + 1);
    // Every live pair's fields wait for the swap.
    for (uint32_t i = 0; i < kSwapTestSeats; ++i) {
        const auto* field = dynamic_cast<Gumo::GameMode::Swap::SwapGumoField*>(Pair(i)->GetBlobSide()->GetField());
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->IsSwapPending());
    }
    // The next interval starts only once every pair has finished its turn.
    mode->ClearPlayerFlag(0);
    mode->Step();
    EXPECT_EQ(mode->GetPhase(), SwapMode::kPhaseSwapping);
    mode->ClearPlayerFlag(1);
    mode->Step();
    EXPECT_EQ(mode->GetPhase(), SwapMode::kPhaseCountdown);
    EXPECT_EQ(mode->GetIntervalStart(), 1500u);
}

TEST_F(SwapModeTest, TheIntervalShortensAfterTheFourthNinthAndFifteenthSwap) {
    manager->Tick();
    manager->StartPlay();
    Gumo::Player::GumoPlayerBase* front = Pair(0)->GetBlobSide();
    std::vector<uint32_t> intervals;
    for (uint32_t swap = 0; swap < 17; ++swap) {
        intervals.push_back(mode->GetSwapInterval());
        front->SetFrameCount(mode->GetIntervalStart() + mode->GetSwapInterval());
        mode->Step();
        ASSERT_EQ(mode->GetSwapCount(), swap + 1);
        mode->ClearPlayerFlag(0);
        mode->ClearPlayerFlag(1);
        mode->Step();
    }
    const std::vector<uint32_t> expected = {1500, 1500, 1500, 1500, 1380, 1380, 1380, 1380, 1380,
                                            1260, 1260, 1260, 1260, 1260, 1260, 1080, 1080};
    EXPECT_EQ(intervals, expected);
}

TEST_F(SwapModeTest, RemoteSlotBytesWaitInTheRingAndTheBackSideReadsNothing) {
    // Offline nothing comes from the relay: a live slot's front side has no byte and must
    // wait, its back side reads 0; a slot without a pair has ended and reads 0.
    EXPECT_EQ(mode->PopRemoteInput(1, false), std::optional<uint8_t>(0));
    EXPECT_EQ(mode->PopRemoteInput(1, true), std::nullopt);
    EXPECT_FALSE(mode->CountInputStall(1));
    EXPECT_TRUE(mode->IsSlotEnded(3));
    EXPECT_EQ(mode->PopRemoteInput(3, true), std::optional<uint8_t>(0));
    EXPECT_TRUE(mode->CountInputStall(3));
    EXPECT_EQ(mode->PopRemoteInput(9, true), std::optional<uint8_t>(0));
}

TEST_F(SwapModeTest, NoSideStepsPastTheSwapPointBeforeTheSwapBegins) {
    const uint32_t end = mode->GetIntervalStart() + mode->GetSwapInterval();
    // Before play every side may step; the local slot of an offline match always.
    EXPECT_TRUE(mode->IsSwapOnlineReady(1, end + 50));
    manager->Tick();
    manager->StartPlay();
    ASSERT_TRUE(manager->IsPlaying());
    EXPECT_TRUE(mode->IsSwapOnlineReady(0, end + 50));
    EXPECT_TRUE(mode->IsSwapOnlineReady(1, end));
    EXPECT_FALSE(mode->IsSwapOnlineReady(1, end + 1));
}

TEST_F(SwapModeTest, EachSideSendsUnderItsOwnNumberAndHoldsBothSidesOfTheTarget) {
    for (uint32_t i = 0; i < kSwapTestSeats; ++i) {
        EXPECT_EQ(Pair(i)->GetBlobSide()->GetGaugeSender(), 2 * i);
        EXPECT_EQ(Pair(i)->GetKlotanSide()->GetGaugeSender(), 2 * i + 1);
    }
    // Slot 0's four-block side chains towards slot 1: its garbage waits in both of slot 1's
    // gauges under sender 1, and the blob side's sender 0 is left alone.
    Pair(0)->GetKlotanSide()->HoldOjamaAtTarget(1);
    for (uint32_t side : {SwapPlayers::kBlobSide, SwapPlayers::kKlotanSide}) {
        const Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = Pair(1)->GetSide(side)->GetOjamaGauge(0);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->GetSender(1).hold, 1) << side;
        EXPECT_EQ(gauge->GetSender(0).hold, 0) << side;
    }
    Pair(0)->GetKlotanSide()->ReleaseOjamaAtTarget(1);
    for (uint32_t side : {SwapPlayers::kBlobSide, SwapPlayers::kKlotanSide}) {
        EXPECT_EQ(Pair(1)->GetSide(side)->GetOjamaGauge(0)->GetSender(1).hold, 0) << side;
    }
}

TEST_F(SwapModeTest, EachSideRunsItsMarginTimeOnItsOwnTable) {
    struct Case {
        int32_t level;
        uint32_t blob;
        uint32_t klotan;
    };
    const Gumo::Player::GumoPlayerBase* blob = Pair(0)->GetBlobSide();
    const Gumo::Player::GumoPlayerBase* klotan = Pair(0)->GetKlotanSide();
    for (const Case& c : {Case{-1, 192, 317}, Case{0, 192, 317}, Case{2, 128, 374}, Case{12, 24, 549},
                          Case{15, 16, 636}, Case{26, 16, 636}}) {
        EXPECT_EQ(blob->GetMarginRatio(c.level), c.blob) << c.level;
        EXPECT_EQ(klotan->GetMarginRatio(c.level), c.klotan) << c.level;
    }
}

// A piece is locked into slot 0's four-block field, then the field resolves its landing.
class SwapLandingTest : public SwapModeTest {
protected:
    Gumo::GameMode::Swap::SwapKlotanField* LockPiece() {
        auto* field = dynamic_cast<Gumo::GameMode::Swap::SwapKlotanField*>(Pair(0)->GetKlotanSide()->GetField());
        if (!field) return nullptr;
        field->SpawnPiece(Klotan::Field::PieceRecord{0, -1}, false);
        field->HardDropLock();
        field->BeginResolve();
        return field;
    }
    [[nodiscard]] static int32_t FilledCells(const Klotan::Field::KlotanFieldClassic& field) {
        int32_t filled = 0;
        const Klotan::KlotanPlayfield* playfield = field.GetPlayfield();
        for (int32_t c = 0; c < playfield->GetWidth(); ++c) {
            for (int32_t r = 0; r < playfield->GetHeight(); ++r) filled += playfield->GetCell(c, r) >= 0 ? 1 : 0;
        }
        return filled;
    }
};

TEST_F(SwapLandingTest, APieceLandedAtTheBackWithoutAClearVanishesAndSkipsTheNextAllClearCheck) {
    // The scene owns the effect interface and deletes it with itself.
    auto& effect = *new GumoTest::RecordingEffect(scene);
    // The four-block side starts at the back.
    ASSERT_FALSE(mode->IsSecondSideActive(0));
    Gumo::GameMode::Swap::SwapKlotanField* field = LockPiece();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetCurrentPiece(), nullptr);
    EXPECT_EQ(FilledCells(*field), 0);
    EXPECT_EQ(effect.Count("BlockVanishSwap"), 1u);
    EXPECT_FALSE(field->IsAllClearCheckArmed());
    // The check that follows is skipped, and the back field goes on past the garbage phases.
    field->PhaseAllClearCheck();
    EXPECT_EQ(field->GetPhase(), 10u);
    EXPECT_EQ(effect.Count("PerfectClearSwap"), 0u);
    EXPECT_TRUE(field->IsAllClearCheckArmed());

    // In front the same landing stays in the field and the garbage phases follow.
    Pair(0)->SwitchNow();
    ASSERT_TRUE(mode->IsSecondSideActive(0));
    field = LockPiece();
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->GetCurrentPiece(), nullptr);
    EXPECT_EQ(FilledCells(*field), 4);
    EXPECT_EQ(effect.Count("BlockVanishSwap"), 1u);
    EXPECT_TRUE(field->IsAllClearCheckArmed());
    field->PhaseAllClearCheck();
    EXPECT_EQ(field->GetPhase(), 8u);
}

TEST_F(SwapModeTest, EachSideMusicResumesAFewSecondsAfterWhereItWasLeft) {
    SwapSoundCounter sounds;
    const SwapSoundScope soundScope(&sounds);
    manager->SetBgmSelection(1);
    // Blob side in front: the four-block music starts from its saved time (none yet).
    sounds.bgmTimes[0] = 42.7f;
    mode->SwitchSideBgm();
    EXPECT_EQ(sounds.stoppedBgm, (std::vector<uint32_t>{0, 2}));
    ASSERT_EQ(sounds.bgmStarts.size(), 1u);
    EXPECT_EQ(sounds.bgmStarts[0], (SwapSoundCounter::BgmStart{4, 300, 0.0f}));
    EXPECT_EQ(mode->GetMusicVariant(), SwapMode::kMusicKlotan);

    // After the turn the blob music comes back five seconds after where it stopped, and the
    // four-block music keeps its own place for the next time.
    Pair(0)->SwitchNow();
    sounds.bgmTimes[4] = 10.2f;
    mode->SwitchSideBgm();
    ASSERT_EQ(sounds.bgmStarts.size(), 2u);
    EXPECT_EQ(sounds.bgmStarts[1], (SwapSoundCounter::BgmStart{0, 300, 47.0f}));
    EXPECT_EQ(mode->GetMusicVariant(), SwapMode::kMusicBlob);
    Pair(0)->SwitchNow();
    mode->SwitchSideBgm();
    ASSERT_EQ(sounds.bgmStarts.size(), 3u);
    EXPECT_EQ(sounds.bgmStarts[2], (SwapSoundCounter::BgmStart{4, 300, 15.0f}));

    // Without a music selection nothing changes.
    manager->SetBgmSelection(0);
    mode->SwitchSideBgm();
    EXPECT_EQ(sounds.bgmStarts.size(), 3u);
}

// The scene's cut-in display as the manager's link reports it.
class SwapCutInLink final : public Gumo::ManagerLink {
public:
    bool HasCutIn() const override { return true; }
    void SetOffsetCutInMode(uint32_t value) override { mode = value; }
    void SetOffsetCutInState(uint32_t position, uint32_t state) override {
        if (position < 4) states[position] = state;
    }
    uint32_t mode = 0;
    uint32_t states[4] = {};
};

TEST_F(SwapModeTest, TheSwapSendsEveryOffsetCutInToItsIdleState) {
    SwapCutInLink link;
    manager->SetLink(&link);
    manager->Tick();
    manager->StartPlay();
    Gumo::Player::GumoPlayerBase* front = Pair(0)->GetBlobSide();
    front->SetFrameCount(mode->GetIntervalStart() + mode->GetSwapInterval());
    mode->Step();
    ASSERT_EQ(mode->GetSwapCount(), 1u);
    for (uint32_t state : link.states) EXPECT_EQ(state, 3u);
    manager->SetLink(nullptr);
}

// A swap mode whose shuffle notices run on a script: the test sets the animation time.
class ScriptedNoticeSwapMode final : public SwapMode {
public:
    using SwapMode::SwapMode;
    void PlayShuffleNotice(uint32_t side) override {
        played = static_cast<int32_t>(side);
        shown = true;
    }
    void HideShuffleNotice(uint32_t) override { shown = false; }
    bool IsShuffleNoticeShown(uint32_t) const override { return shown; }
    bool IsShuffleNoticeFinished(uint32_t) const override { return time >= 150.0f; }
    float GetShuffleNoticeTime(uint32_t) const override { return time; }
    int32_t played = -1;
    bool shown = false;
    float time = 0.0f;
};

TEST(SwapNoticeTest, TheShuffleNoticeLoopsItsSoundMidwayAndNamesTheStartSideAtItsEnd) {
    GameState::Reset();
    Gumo::GameMode::Swap::ResetRuleSettings();
    GetGameState()->gameKind = Gumo::kKindSwap;
    GetGameState()->playerCount = kSwapTestSeats;
    GetGameKindSelection()->matchSoundOn = 1;
    SwapSoundCounter sounds;
    const SwapSoundScope soundScope(&sounds);
    auto* scene = new TaskBase(2, nullptr);
    for (uint32_t seat = 0; seat < kSwapTestSeats; ++seat) GetPlayerSetup(&seat)->characterId = 3;
    auto* manager = new Gumo::Manager(scene, Gumo::kKindSwap, kSwapTestSeats, 0);
    manager->SetVoiceEnabled(true);
    auto* mode = new ScriptedNoticeSwapMode(scene);
    manager->SetSeed(77);
    mode->OnGameStart();
    manager->InitGame();
    manager->ResetGame();
    const uint32_t side = mode->GetStartSide();
    mode->PlaySwapAnimation();
    EXPECT_EQ(mode->played, static_cast<int32_t>(side));
    struct Step {
        float time;
        bool finished;
        size_t cues;
        int32_t loop;
    };
    // Nothing before 40 frames; the loop starts inside (40, 60) once; past 100 it stops and
    // the countdown beep sounds; the end hides the notice and every character speaks.
    for (const Step& step : {Step{10, false, 0, -1}, Step{40, false, 0, -1}, Step{41, false, 1, 1},
                             Step{59, false, 1, 1}, Step{100, false, 1, 1}, Step{101, false, 2, -1},
                             Step{150, true, 2, -1}}) {
        mode->time = step.time;
        EXPECT_EQ(mode->ShowShuffleNotice(), step.finished) << step.time;
        EXPECT_EQ(sounds.cues.size(), step.cues) << step.time;
        EXPECT_EQ(mode->GetShuffleSound(), step.loop) << step.time;
    }
    EXPECT_EQ(sounds.cues, (std::vector<uint32_t>{Gumo::GetMatchSoundEntry(58).cue, Gumo::GetMatchSoundEntry(55).cue}));
    EXPECT_EQ(sounds.stoppedSe, (std::vector<int32_t>{1}));
    EXPECT_FALSE(mode->shown);
    const uint32_t voice = side == 1 ? 21 : 20;
    EXPECT_EQ(sounds.voices, (std::vector<uint32_t>{voice, 100 + voice}));
    // A finished notice that is already hidden says nothing again.
    EXPECT_TRUE(mode->ShowShuffleNotice());
    EXPECT_EQ(sounds.voices.size(), 2u);
    TaskBase::Kill(scene);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

}  // namespace
