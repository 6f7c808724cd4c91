#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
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
#include "src/game/mode/swap_notices.h"
#include "src/game/mode/swap_player.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/game/state/story_stage_layout.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::GameMode::HeadlessSwapMode;
using Gumo::GameMode::SwapMode;
using Gumo::GameMode::Swap::Notice;
using Gumo::GameMode::Swap::NoticeDisplays;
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

// The scene's notice displays as a script: the test ends animations and sets their time, the
// host records what the mode asks.
class RecordingNoticeHost final : public Gumo::GameMode::Swap::NoticeHost {
public:
    struct Display {
        Gumo::GameMode::Swap::NoticeLayout layout;
        bool visible = false;
        bool finished = false;
        float time = 0.0f;
        uint32_t steps = 0;
        std::vector<std::string> played;
        std::string font;
        std::string text;
    };
    Display& Of(Notice notice, uint32_t slot) { return displays[{notice, slot}]; }
    [[nodiscard]] std::string LastPlayed(Notice notice, uint32_t slot) {
        const Display& display = Of(notice, slot);
        return display.played.empty() ? std::string() : display.played.back();
    }

    void CreateNotice(const Gumo::GameMode::Swap::NoticeLayout& layout) override {
        Display& display = Of(layout.notice, layout.slot);
        display.layout = layout;
        display.visible = layout.visible;
        if (layout.animation) display.played.emplace_back(layout.animation);
        ++created;
    }
    void ReleaseNotices() override { ++releases; }
    void SetNoticeVisible(Notice notice, uint32_t slot, bool visible) override { Of(notice, slot).visible = visible; }
    bool IsNoticeVisible(Notice notice, uint32_t slot) const override {
        const auto it = displays.find({notice, slot});
        return it != displays.end() && it->second.visible;
    }
    void PlayNotice(Notice notice, uint32_t slot, const char* animation) override {
        Display& display = Of(notice, slot);
        display.played.emplace_back(animation);
        display.finished = false;
        display.time = 0.0f;
    }
    bool IsNoticeFinished(Notice notice, uint32_t slot) const override {
        const auto it = displays.find({notice, slot});
        return it == displays.end() || it->second.finished;
    }
    float GetNoticeTime(Notice notice, uint32_t slot) const override {
        const auto it = displays.find({notice, slot});
        return it == displays.end() ? 0.0f : it->second.time;
    }
    void StepNotice(Notice notice, uint32_t slot) override { ++Of(notice, slot).steps; }
    void SetNoticeText(Notice notice, uint32_t slot, const char* font, const char* text) override {
        Of(notice, slot).font = font;
        Of(notice, slot).text = text;
    }
    void ShowPinch(uint32_t side, uint32_t slot) override { pinch.push_back("show " + std::to_string(side) + " " + std::to_string(slot)); }
    void StepPinch(uint32_t slot) override { pinch.push_back("step " + std::to_string(slot)); }
    void ResetPinch(uint32_t slot) override { pinch.push_back("reset " + std::to_string(slot)); }
    void SetStageBackground(uint32_t look) override { backgrounds.push_back(look); }

    std::map<std::pair<Notice, uint32_t>, Display> displays;
    uint32_t created = 0;
    uint32_t releases = 0;
    std::vector<std::string> pinch;
    std::vector<uint32_t> backgrounds;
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

TEST_F(SwapModeTest, TheFourBlockSideAttacksByTheSwapTablesAndTheBlobSideGradesBySwapThresholds) {
    auto* klotan = dynamic_cast<Gumo::GameMode::Swap::SwapKlotanField*>(Pair(0)->GetKlotanSide()->GetField());
    auto* blob = dynamic_cast<Gumo::GameMode::Swap::SwapGumoField*>(Pair(0)->GetBlobSide()->GetField());
    ASSERT_NE(klotan, nullptr);
    ASSERT_NE(blob, nullptr);
    struct AttackCase {
        uint32_t lines;
        bool spin;
        bool backToBack;
        uint32_t combo;
        uint32_t attack;
    };
    // Spins of two and three lines send 4 and 6; the combo adds from its third clear; the
    // back-to-back adds one; lines and combos past the tables keep their last entries.
    for (const AttackCase& c : {AttackCase{1, false, false, 0, 0}, AttackCase{4, false, false, 0, 4},
                                AttackCase{9, false, true, 0, 5}, AttackCase{2, true, false, 0, 4},
                                AttackCase{3, true, true, 0, 7}, AttackCase{7, true, false, 0, 6},
                                AttackCase{2, false, false, 5, 3}, AttackCase{1, false, false, 99, 5}}) {
        for (uint32_t table : {0u, 1u}) {
            EXPECT_EQ(klotan->GetBaseLineAttack(c.lines, c.spin, c.backToBack, c.combo, table), c.attack)
                << c.lines << " spin " << c.spin << " combo " << c.combo << " table " << table;
        }
    }
    struct StepCase {
        uint32_t lines;
        uint32_t units;
    };
    for (const StepCase& c : {StepCase{0, 0}, StepCase{1, 4}, StepCase{4, 9}, StepCase{59, 1136},
                              StepCase{60, 1170}, StepCase{500, 1170}}) {
        EXPECT_EQ(klotan->GetAttackStep(c.lines), c.units) << c.lines;
    }
    struct LevelCase {
        uint32_t amount;
        uint32_t level;
        uint32_t threshold;
    };
    for (const LevelCase& c : {LevelCase{2, 0, 0}, LevelCase{9, 2, 9}, LevelCase{20, 3, 15}, LevelCase{799, 8, 400},
                               LevelCase{5000, 10, 1600}}) {
        for (Gumo::Field::GumoFieldBase* field : {static_cast<Gumo::Field::GumoFieldBase*>(blob),
                                                  static_cast<Gumo::Field::GumoFieldBase*>(klotan)}) {
            uint32_t threshold = 99;
            uint32_t remainder = 99;
            EXPECT_EQ(field->GetEntertainmentLevel(c.amount, &threshold, &remainder), c.level) << c.amount;
            EXPECT_EQ(threshold, c.threshold) << c.amount;
            EXPECT_EQ(remainder, c.amount - c.threshold) << c.amount;
        }
    }
}

TEST_F(SwapModeTest, AWonFieldStopsOnEitherSideButOnlyTheFrontOneShowsTheWin) {
    auto& effect = *new GumoTest::RecordingEffect(scene);
    Gumo::Field::GumoFieldBase* front = Pair(0)->GetBlobSide()->GetField();
    Gumo::Field::GumoFieldBase* back = Pair(0)->GetKlotanSide()->GetField();
    ASSERT_TRUE(mode->IsFirstSideActive(0));
    for (Gumo::Field::GumoFieldBase* field : {front, back}) {
        field->Start();
        field->Win();
        field->ReportWin();
        EXPECT_EQ(field->GetState(), Gumo::Field::kStateStopped);
        EXPECT_EQ(field->GetAllClearFlags()[0], 0);
    }
    EXPECT_EQ(effect.Count("WinFont"), 1u);
}

// Asked at every step of the field it watches.
class SwapCountingObserver final : public Gumo::Field::StepObserver {
public:
    bool MayStepGoOn() override {
        ++asked;
        return true;
    }
    uint32_t asked = 0;
};

TEST_F(SwapModeTest, AStepObserverLeavesBothFieldsOfItsSlot) {
    Gumo::Field::GumoFieldBase* blob = Pair(0)->GetBlobSide()->GetField();
    Gumo::Field::GumoFieldBase* klotan = Pair(0)->GetKlotanSide()->GetField();
    SwapCountingObserver observer;
    klotan->AddStepObserver(&observer);
    klotan->Step();
    ASSERT_EQ(observer.asked, 1u);
    // Leaving through the other side's field takes it off this one too.
    blob->RemoveStepObserver(&observer);
    klotan->Step();
    EXPECT_EQ(observer.asked, 1u);
}

TEST(SwapSiblingLinkTest, AFieldThatGoesIsForgottenByItsSibling) {
    auto* fieldA = reinterpret_cast<Gumo::Field::GumoFieldBase*>(0x1000);
    auto* fieldB = reinterpret_cast<Gumo::Field::GumoFieldBase*>(0x2000);
    Gumo::GameMode::Swap::SwapSiblingLink a(fieldA);
    {
        Gumo::GameMode::Swap::SwapSiblingLink b(fieldB);
        a.Join(b);
        EXPECT_EQ(a.GetSiblingField(), fieldB);
        EXPECT_EQ(b.GetSiblingField(), fieldA);
    }
    EXPECT_EQ(a.GetSiblingField(), nullptr);
    Gumo::GameMode::Swap::SwapSiblingLink c(fieldB);
    a.Join(c);
    Gumo::GameMode::Swap::SwapSiblingLink d(fieldB);
    // Joining a new sibling lets the old one go.
    a.Join(d);
    EXPECT_EQ(c.GetSiblingField(), nullptr);
    EXPECT_EQ(d.GetSiblingField(), fieldA);
}

// A swap game whose scene shows the notices through a recording host.
class SwapDisplayTest : public SwapModeTest {
protected:
    void SetUp() override {
        SwapModeTest::SetUp();
        if (mode) mode->SetNoticeHost(&host);
    }
    void StartPlay() {
        manager->Tick();
        manager->StartPlay();
        ASSERT_TRUE(manager->IsPlaying());
    }
    RecordingNoticeHost host;
};

TEST(SwapNoticeLayoutTest, EveryNoticeIsMadeOnceWithTheLayoutsOfThePlayerCount) {
    struct Case {
        uint32_t players;
        const char* groups[4];
        const char* comboLayout;
        const char* comboScene;
        float effectScale;
    };
    for (const Case& c : {Case{2, {"swap_2p_1p", "swap_2p_2p", "swap_2p_1p", "swap_2p_2p"}, "combo_2p", "Layout_swap_2p", 1.0f},
                          Case{4, {"swap_4p_1p", "swap_4p_2p", "swap_4p_3p", "swap_4p_4p"}, "combo_4p", "Layout_swap_4p", 0.7f}}) {
        RecordingNoticeHost host;
        NoticeDisplays notices;
        notices.Attach(&host, c.players);
        EXPECT_EQ(host.created, 4u * 3u + 3u) << c.players;
        const std::string noticeScene = c.players < 3 ? "ui_swap_notice_layout_swap_2p" : "ui_swap_notice_layout_swap_4p";
        for (uint32_t slot = 0; slot < 4; ++slot) {
            for (Notice notice : {Notice::kWarning, Notice::kCountdown}) {
                const auto& layout = host.Of(notice, slot).layout;
                EXPECT_STREQ(layout.project, "ui_swap_notice");
                EXPECT_EQ(layout.placementScene, noticeScene);
                EXPECT_STREQ(layout.group, c.groups[slot]) << slot;
                EXPECT_EQ(layout.priority, 73u);
                EXPECT_FALSE(host.Of(notice, slot).visible);
            }
            EXPECT_STREQ(host.Of(Notice::kWarning, slot).layout.cast, "warning");
            EXPECT_STREQ(host.Of(Notice::kCountdown, slot).layout.scene, "ui_swap_notice_countdown");
            const auto& combo = host.Of(Notice::kCombo, slot).layout;
            EXPECT_STREQ(combo.project, "ui_klotan_notice");
            EXPECT_STREQ(combo.scene, c.comboLayout);
            EXPECT_STREQ(combo.placementScene, c.comboScene);
            EXPECT_STREQ(combo.group, c.groups[slot]);
            EXPECT_STREQ(combo.textCast, "combo_txt");
            EXPECT_EQ(notices.GetComboState(slot), NoticeDisplays::kComboNeverShown);
        }
        EXPECT_STREQ(host.Of(Notice::kShuffleBlob, 0).layout.cast, "shuffle_gumo");
        EXPECT_STREQ(host.Of(Notice::kShuffleKlotan, 0).layout.scene, "ui_swap_notice_shuffle_klot");
        const RecordingNoticeHost::Display& effect = host.Of(Notice::kCountEffect, 0);
        EXPECT_TRUE(effect.visible);
        EXPECT_FLOAT_EQ(effect.layout.scale, c.effectScale);
        EXPECT_STREQ(effect.layout.group, "all");
        EXPECT_EQ(effect.layout.priority, 9u);
        EXPECT_EQ(effect.played, (std::vector<std::string>{"stop"}));
        // A second host gets its own displays; the first lets its go.
        RecordingNoticeHost second;
        notices.Attach(&second, c.players);
        EXPECT_EQ(host.releases, 1u);
        EXPECT_EQ(second.created, host.created);
        notices.Release();
        EXPECT_EQ(second.releases, 1u);
    }
}

TEST_F(SwapDisplayTest, TheCountdownShowsOnEverySlotInTheLastThreeSecondsAndGoesWhenItEnds) {
    StartPlay();
    Gumo::Player::GumoPlayerBase* front = Pair(0)->GetBlobSide();
    front->SetFrameCount(1500 - 181);
    mode->Step();
    EXPECT_FALSE(host.Of(Notice::kCountdown, 0).visible);
    front->SetFrameCount(1500 - 180);
    mode->Step();
    for (uint32_t slot = 0; slot < 4; ++slot) {
        const bool seat = slot < kSwapTestSeats;
        EXPECT_EQ(host.Of(Notice::kCountdown, slot).visible, seat) << slot;
        if (seat) {
            EXPECT_EQ(host.LastPlayed(Notice::kCountdown, slot), "Animation_0001");
        }
    }
    // A running countdown is stepped each tick; once its animation ends it goes.
    const uint32_t steps = host.Of(Notice::kCountdown, 0).steps;
    front->SetFrameCount(1500 - 100);
    mode->Step();
    EXPECT_EQ(host.Of(Notice::kCountdown, 0).steps, steps + 1);
    host.Of(Notice::kCountdown, 0).finished = true;
    mode->Step();
    EXPECT_FALSE(host.Of(Notice::kCountdown, 0).visible);
    EXPECT_TRUE(host.Of(Notice::kCountdown, 1).visible);
    // It is shown once per interval.
    EXPECT_EQ(host.Of(Notice::kCountdown, 1).played.size(), 1u);
}

TEST_F(SwapDisplayTest, TheComboCounterEntersLoopsAndLeavesAtTheSwap) {
    StartPlay();
    SwapPlayers* pair = Pair(0);
    Gumo::Player::GumoPlayerBase* blob = pair->GetBlobSide();
    Gumo::Player::GumoPlayerBase* klotan = pair->GetKlotanSide();
    const uint32_t position = blob->GetDisplayPosition();
    blob->SetFrameCount(100);
    mode->UpdateSwapCombo(blob);
    mode->ApplySwapCombo(100, blob);
    EXPECT_FALSE(host.Of(Notice::kCombo, position).visible);
    // The first scaled attack of a combo brings the counter in with the count.
    blob->SetFrameCount(200);
    ASSERT_TRUE(mode->UpdateSwapCombo(klotan));
    mode->ApplySwapCombo(100, klotan);
    EXPECT_TRUE(host.Of(Notice::kCombo, position).visible);
    EXPECT_EQ(host.Of(Notice::kCombo, position).played, (std::vector<std::string>{"in"}));
    EXPECT_EQ(host.Of(Notice::kCombo, position).text, "1");
    EXPECT_EQ(host.Of(Notice::kCombo, position).font, "grfont_02");
    EXPECT_EQ(mode->GetNotices().GetComboState(position), NoticeDisplays::kComboEntering);
    // Stepped while it enters; it loops once the entry has played.
    mode->Step();
    EXPECT_EQ(host.Of(Notice::kCombo, position).steps, 1u);
    host.Of(Notice::kCombo, position).finished = true;
    mode->Step();
    EXPECT_EQ(host.LastPlayed(Notice::kCombo, position), "loop");
    EXPECT_EQ(mode->GetNotices().GetComboState(position), NoticeDisplays::kComboLooping);
    // A further chain raises the count without a second entry.
    blob->SetFrameCount(300);
    ASSERT_TRUE(mode->UpdateSwapCombo(blob));
    mode->ApplySwapCombo(100, blob);
    EXPECT_EQ(host.Of(Notice::kCombo, position).text, "2");
    EXPECT_EQ(host.LastPlayed(Notice::kCombo, position), "loop");
    // The swap sends it out; it goes when that has played.
    blob->SetFrameCount(mode->GetIntervalStart() + mode->GetSwapInterval());
    mode->Step();
    ASSERT_EQ(mode->GetSwapCount(), 1u);
    EXPECT_EQ(host.LastPlayed(Notice::kCombo, position), "out");
    EXPECT_EQ(mode->GetNotices().GetComboState(position), NoticeDisplays::kComboLeaving);
    EXPECT_TRUE(host.Of(Notice::kCombo, position).visible);
    host.Of(Notice::kCombo, position).finished = true;
    mode->Step();
    EXPECT_FALSE(host.Of(Notice::kCombo, position).visible);
    // The other seat never had a combo: nothing of its counter changed.
    EXPECT_TRUE(host.Of(Notice::kCombo, 1).played.empty());
}

TEST_F(SwapDisplayTest, AComboThatRunsOutSendsItsCounterOut) {
    StartPlay();
    Gumo::Player::GumoPlayerBase* blob = Pair(0)->GetBlobSide();
    const uint32_t position = blob->GetDisplayPosition();
    blob->SetFrameCount(100);
    mode->UpdateSwapCombo(blob);
    blob->SetFrameCount(200);
    ASSERT_TRUE(mode->UpdateSwapCombo(Pair(0)->GetKlotanSide()));
    mode->ApplySwapCombo(100, Pair(0)->GetKlotanSide());
    blob->SetFrameCount(200 + 6 * 60 - 1);
    mode->Step();
    EXPECT_EQ(mode->GetNotices().GetComboState(position), NoticeDisplays::kComboEntering);
    blob->SetFrameCount(200 + 6 * 60);
    mode->Step();
    EXPECT_EQ(host.LastPlayed(Notice::kCombo, position), "out");
    EXPECT_EQ(mode->GetNotices().GetComboState(position), NoticeDisplays::kComboLeaving);
}

TEST_F(SwapDisplayTest, TheCountEffectLoopsWhilePlayingAndStopsOutsidePlay) {
    mode->Step();
    EXPECT_EQ(host.Of(Notice::kCountEffect, 0).played, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(host.Of(Notice::kCountEffect, 0).steps, 1u);
    StartPlay();
    mode->Step();
    mode->Step();
    EXPECT_EQ(host.Of(Notice::kCountEffect, 0).played, (std::vector<std::string>{"stop", "loop"}));
    manager->ForceFinish();
    const uint32_t steps = host.Of(Notice::kCountEffect, 0).steps;
    mode->Step();
    EXPECT_EQ(host.Of(Notice::kCountEffect, 0).played, (std::vector<std::string>{"stop", "loop", "stop"}));
    EXPECT_EQ(host.Of(Notice::kCountEffect, 0).steps, steps + 1);
}

TEST_F(SwapDisplayTest, AWarningShowsUntilItEndsAndASlotsNoticesGoTogether) {
    mode->ShowWarning(1, true);
    mode->ShowWarning(7, true);
    EXPECT_TRUE(host.Of(Notice::kWarning, 1).visible);
    EXPECT_EQ(host.LastPlayed(Notice::kWarning, 1), "Animation_0001");
    EXPECT_FALSE(host.displays.count({Notice::kWarning, 7}) && host.Of(Notice::kWarning, 7).visible);
    mode->UpdateLayouts();
    EXPECT_EQ(host.Of(Notice::kWarning, 1).steps, 1u);
    host.Of(Notice::kWarning, 1).finished = true;
    mode->UpdateLayouts();
    EXPECT_FALSE(host.Of(Notice::kWarning, 1).visible);

    for (Notice notice : {Notice::kWarning, Notice::kCountdown, Notice::kCombo}) host.Of(notice, 0).visible = true;
    host.pinch.clear();
    mode->HideSlotNotices(0);
    for (Notice notice : {Notice::kWarning, Notice::kCountdown, Notice::kCombo}) {
        EXPECT_FALSE(host.Of(notice, 0).visible);
    }
    EXPECT_EQ(host.pinch, (std::vector<std::string>{"reset 0"}));
}

TEST_F(SwapDisplayTest, ABackFieldInAPinchShowsThePinchWarningUntilItComesToTheFront) {
    StartPlay();
    auto* back = dynamic_cast<Gumo::GameMode::Swap::SwapKlotanField*>(Pair(0)->GetKlotanSide()->GetField());
    ASSERT_NE(back, nullptr);
    back->PushGarbageRows(18);
    host.pinch.clear();
    for (uint32_t tick = 0; tick < 3; ++tick) manager->Tick();
    ASSERT_TRUE(Pair(0)->GetKlotanSide()->IsInDanger());
    const auto shown = std::count(host.pinch.begin(), host.pinch.end(), "show 1 0");
    EXPECT_GT(shown, 0);
    EXPECT_EQ(std::count(host.pinch.begin(), host.pinch.end(), "step 0"), shown);
    // In front the field shows no pinch, and the calm back field takes the warning down.
    Pair(0)->SwitchNow();
    host.pinch.clear();
    host.Of(Notice::kWarning, 0).visible = true;
    manager->Tick();
    EXPECT_EQ(std::count(host.pinch.begin(), host.pinch.end(), "show 1 0"), 0);
    EXPECT_FALSE(host.Of(Notice::kWarning, 0).visible);
}

TEST_F(SwapDisplayTest, TheStageBackgroundFollowsTheFirstLiveSlotsFrontSide) {
    mode->UpdateStageBackground();
    EXPECT_TRUE(host.backgrounds.empty());
    Pair(0)->SwitchNow();
    mode->UpdateStageBackground();
    mode->UpdateStageBackground();
    Pair(1)->SwitchNow();
    mode->UpdateStageBackground();
    Pair(0)->SwitchNow();
    mode->UpdateStageBackground();
    EXPECT_EQ(host.backgrounds, (std::vector<uint32_t>{5, 30}));
}

// The scene's layer 3 as the manager's link reaches it: the swap field layout messages.
class SwapLayoutLink final : public Gumo::ManagerLink {
public:
    void SendMessageToLayer(uint32_t layer, const Gumo::MatchMessage& message) override {
        if (layer == 3 && message.id == app::ui::fieldlayout::MsgFieldLayoutSwapSwapLayout::kId) {
            sent.push_back({message.payload[0], message.payload[1]});
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>> sent;
};

TEST_F(SwapModeTest, TheFieldLayoutTurnsFromTheSideHoldingTheInputAndThenShowsTheNewFront) {
    SwapLayoutLink link;
    manager->SetLink(&link);
    // Slot 1 turns from the blob side; slot 0, switched at once before, from the four-block side.
    Pair(0)->SwitchNow();
    for (uint32_t slot : {1u, 0u}) {
        Pair(slot)->RequestSwap();
        mode->OnFieldSwapStart(slot);
        for (uint32_t tick = 0; tick < HeadlessSwapMode::kTurnFrames; ++tick) mode->StepDisplays();
    }
    using Sent = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(link.sent, (std::vector<Sent>{{1, 0}, {1, 2}, {0, 3}, {0, 5}}));
    EXPECT_TRUE(mode->IsFirstSideActive(0));

    // In a team battle a team-mate's slot starts at once on the side the local slot shows.
    link.sent.clear();
    GetGameState()->playContext = Gumo::kContextTeamBattle;
    Pair(1)->SwitchNow();
    ASSERT_TRUE(mode->IsFirstSideActive(1));
    mode->ApplyStartSideOfSlot(1);
    EXPECT_TRUE(mode->IsFirstSideActive(1));
    Pair(0)->SwitchNow();
    mode->ApplyStartSideOfSlot(1);
    EXPECT_TRUE(mode->IsSecondSideActive(1));
    EXPECT_EQ(link.sent, (std::vector<Sent>{{1, 5}, {1, 2}}));
    manager->SetLink(nullptr);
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
    auto* mode = new SwapMode(scene);
    RecordingNoticeHost host;
    mode->SetNoticeHost(&host);
    manager->SetSeed(77);
    mode->OnGameStart();
    manager->InitGame();
    manager->ResetGame();
    const uint32_t side = mode->GetStartSide();
    const Notice shown = side == 1 ? Notice::kShuffleKlotan : Notice::kShuffleBlob;
    const Notice other = side == 1 ? Notice::kShuffleBlob : Notice::kShuffleKlotan;
    mode->PlaySwapAnimation();
    EXPECT_TRUE(host.Of(shown, 0).visible);
    EXPECT_EQ(host.LastPlayed(shown, 0), "Animation_0001");
    EXPECT_FALSE(host.Of(other, 0).visible);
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
        host.Of(shown, 0).time = step.time;
        host.Of(shown, 0).finished = step.finished;
        EXPECT_EQ(mode->ShowShuffleNotice(), step.finished) << step.time;
        EXPECT_EQ(sounds.cues.size(), step.cues) << step.time;
        EXPECT_EQ(mode->GetShuffleSound(), step.loop) << step.time;
    }
    EXPECT_EQ(sounds.cues, (std::vector<uint32_t>{Gumo::GetMatchSoundEntry(58).cue, Gumo::GetMatchSoundEntry(55).cue}));
    EXPECT_EQ(sounds.stoppedSe, (std::vector<int32_t>{1}));
    EXPECT_FALSE(host.Of(shown, 0).visible);
    const uint32_t voice = side == 1 ? 21 : 20;
    EXPECT_EQ(sounds.voices, (std::vector<uint32_t>{voice, 100 + voice}));
    // A finished notice that is already hidden says nothing again.
    EXPECT_TRUE(mode->ShowShuffleNotice());
    EXPECT_EQ(sounds.voices.size(), 2u);
    mode->SetNoticeHost(nullptr);
    EXPECT_EQ(host.releases, 1u);
    TaskBase::Kill(scene);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

}  // namespace

namespace {

// A story swap stage: the person's pair of fall levels (blob 7, four-block 3), the computer's
// (12, 9).
const uint8_t* StorySwapStage() {
    static const auto kStage = [] {
        std::array<uint8_t, StoryStageLayout::kSize> bytes{};
        bytes[StoryStageLayout::kGameKind] = Gumo::kKindSwap;
        bytes[StoryStageLayout::kPlayerFallLevel] = 7;
        bytes[StoryStageLayout::kPlayerFallLevel + 1] = 3;
        bytes[StoryStageLayout::kComputerFallLevel] = 12;
        bytes[StoryStageLayout::kComputerFallLevel + 1] = 9;
        return bytes;
    }();
    return kStage.data();
}

// What a recorded story match keeps of each slot, and what a viewed one gives back.
class StorySwapReplayLink final : public Gumo::ManagerLink {
public:
    using Levels = std::array<uint8_t, 2>;
    bool IsReplayPlayback() const override { return viewing; }
    void RecordStoryFallLevels(uint32_t index, uint8_t blob, uint8_t klotan) override {
        recorded[index] = {blob, klotan};
    }
    bool GetRecordedStoryFallLevels(uint32_t index, uint8_t* blob, uint8_t* klotan) const override {
        const auto it = kept.find(index);
        if (it == kept.end()) return false;
        *blob = it->second[0];
        *klotan = it->second[1];
        return true;
    }
    bool viewing = false;
    std::map<uint32_t, Levels> recorded;
    std::map<uint32_t, Levels> kept;
};

class StorySwapStageTest : public SwapModeTest {
protected:
    void SetUp() override {
        SwapModeTest::SetUp();
        if (HasFatalFailure()) return;
        saved_ = GetGameStateLinks();
        GameStateLinks links = saved_;
        links.currentAdventureStage = &StorySwapStage;
        SetGameStateLinks(links);
        GetGameState()->playContext = Gumo::kContextStory;
        // The person's setup names the four-block rules: a swap slot plays both anyway.
        GameState::Get().playerSetups[0].control = 0;
        GameState::Get().playerSetups[0].klotLevel = 0x4000;
        GameState::Get().playerSetups[1].control = 3u << 3;
        manager->SetLink(&link_);
    }
    void TearDown() override {
        manager->SetLink(nullptr);
        SetGameStateLinks(saved_);
        SwapModeTest::TearDown();
    }
    StorySwapReplayLink::Levels SideLevels(uint32_t slot) const {
        return {Pair(slot)->GetBlobSide()->GetField()->GetFallLevel(),
                Pair(slot)->GetKlotanSide()->GetField()->GetFallLevel()};
    }

    StorySwapReplayLink link_;
    GameStateLinks saved_;
};

TEST_F(StorySwapStageTest, EachSlotPlaysItsPairOnItsTwoSidesAndTheReplayKeepsIt) {
    manager->ApplyStoryFieldSettings();
    EXPECT_EQ(SideLevels(0), (StorySwapReplayLink::Levels{7, 3})) << "the person's pair";
    EXPECT_EQ(SideLevels(1), (StorySwapReplayLink::Levels{12, 9})) << "the computer's pair";
    EXPECT_EQ(link_.recorded, (std::map<uint32_t, StorySwapReplayLink::Levels>{{0, {7, 3}}, {1, {12, 9}}}));

    // A pair that has turned to its four-block side keeps each level on its own field.
    Pair(0)->SwitchNow();
    manager->ApplyStoryFieldSettings();
    EXPECT_EQ(SideLevels(0), (StorySwapReplayLink::Levels{7, 3}));
}

TEST_F(StorySwapStageTest, AViewedReplayGivesEachSideTheLevelItKept) {
    link_.viewing = true;
    link_.kept = {{0, {20, 5}}, {1, {30, 6}}};
    manager->ApplyStoryFieldSettings();
    EXPECT_EQ(SideLevels(0), (StorySwapReplayLink::Levels{20, 5}));
    EXPECT_EQ(SideLevels(1), (StorySwapReplayLink::Levels{30, 6}));
    EXPECT_TRUE(link_.recorded.empty());
}

}  // namespace
