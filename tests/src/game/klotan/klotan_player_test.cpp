#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_manager.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/system/task_manager.h"
#include "tests/src/game/gumo/support/test_match.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using KlotanTest::Match;

// --- Next queue -------------------------------------------------------------------------------

std::vector<int32_t> Deal(Match& match, int count) {
    std::vector<int32_t> dealt;
    for (int i = 0; i < count; ++i) {
        match.Place(0, [&](Klotan::Field::KlotanFieldClassic& f) {
            dealt.push_back(f.GetCurrentPiece()->GetType());
            f.HardDropLock();
            f.GetPlayfield()->Clear();
        });
    }
    return dealt;
}

TEST(KlotanNextTest, AShortFixedListIsDealtOnceThenTheBagTakesOver) {
    Match match;
    Klotan::Next::Normal& next = *match[0].next;
    const int32_t list[3] = {6, 6, 5};
    next.SetPattern(3, list);
    EXPECT_EQ(next.GetPatternLength(), 3);
    next.Reset();  // entries 1..5: the list, then two from the bag
    const std::vector<int32_t> dealt = Deal(match, 10);
    EXPECT_EQ(std::vector<int32_t>(dealt.begin(), dealt.begin() + 3), (std::vector<int32_t>{6, 6, 5}));
    EXPECT_EQ(next.GetPatternLength(), 0);
    EXPECT_EQ(next.GetPiecesDealt(), 11);  // the eleventh is in play
}

TEST(KlotanNextTest, ALongFixedListRepeats) {
    Match match;
    Klotan::Next::Normal& next = *match[0].next;
    std::vector<int32_t> list;
    for (int i = 0; i < 20; ++i) list.push_back(i % 7 == 3 ? 4 : i % 3);
    next.SetPattern(20, list.data());
    next.Reset();
    const std::vector<int32_t> dealt = Deal(match, 25);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(dealt[i], list[i % 20]) << i;
}

TEST(KlotanNextTest, TheFirstShiftTakesTwoFrames) {
    Match match;
    Klotan::Next::Normal& next = *match[0].next;
    EXPECT_EQ(next.GetEntry(0), -1);
    for (int i = 1; i <= 5; ++i) EXPECT_GE(next.GetEntry(i), 0);
    const int32_t first = next.GetEntry(1);
    next.StartShift(false);
    EXPECT_TRUE(next.IsShifting());
    EXPECT_GE(next.GetEntry(6), 0);
    match[0].player->SetFrameCount(match[0].player->GetFrameCount() + 1);
    next.Step();
    EXPECT_TRUE(next.IsShifting());
    EXPECT_FLOAT_EQ(next.GetShiftProgress(), 0.5f);
    match[0].player->SetFrameCount(match[0].player->GetFrameCount() + 1);
    next.Step();
    EXPECT_FALSE(next.IsShifting());
    EXPECT_EQ(next.GetEntry(0), first);
    ASSERT_NE(match[0].field->GetCurrentPiece(), nullptr);
    EXPECT_EQ(match[0].field->GetCurrentPiece()->GetType(), first);
    EXPECT_EQ(next.GetCurrentPiece()->word & 0xF, static_cast<uint32_t>(first));
}

// --- Player -----------------------------------------------------------------------------------

TEST(KlotanPlayerTest, DangerTestUsesRowThirteenInDangerAndSeventeenOtherwise) {
    Match match;
    Klotan::Player::KlotanPlayer& player = *match[0].player;
    Klotan::KlotanPlayfield& field = *match[0].field->GetPlayfield();
    field.SetCell(0, 15, 9);
    EXPECT_FALSE(player.UpdateDanger());
    field.SetCell(0, 17, 9);
    EXPECT_TRUE(player.UpdateDanger());
    EXPECT_EQ(player.GetDangerCount(), 1u);
    field.SetCell(0, 17, Klotan::kCellEmpty);
    EXPECT_TRUE(player.UpdateDanger());  // in danger the test row is 13: row 15 keeps it
    field.SetCell(0, 15, Klotan::kCellEmpty);
    EXPECT_FALSE(player.UpdateDanger());
    // Garbage that is due lowers the test row.
    field.SetCell(0, 14, 9);
    match[0].gauge->AddDirect(1, 3);
    EXPECT_TRUE(player.UpdateDanger());
    match[0].gauge->ClearAll();
    match[0].gauge->AddDirect(1, 30);
    field.SetCell(0, 14, Klotan::kCellEmpty);
    EXPECT_TRUE(player.UpdateDanger());  // a test row below 0
}

TEST(KlotanPlayerTest, GarbageRowsSetTheDangerLevels) {
    Match match;
    Klotan::Player::KlotanPlayer& player = *match[0].player;
    Klotan::Field::KlotanFieldClassic& field = *match[0].field;
    field.PushGarbageRows(12);
    player.UpdateBigChainFlags();
    EXPECT_EQ(player.GetDanger(), 1);
    EXPECT_EQ(player.GetDanger2(), 0);
    field.PushGarbageRows(3);
    player.UpdateBigChainFlags();
    EXPECT_EQ(player.GetDanger(), 0);
    EXPECT_EQ(player.GetDanger2(), 1);
}

TEST(KlotanPlayerTest, TheGarbageRateFollowsPlayTimeOnlyAgainstBlobPlayers) {
    KlotanTest::MatchOptions options;
    options.rules.marginTime = 0;
    options.rules.klotanAttackFactor = 2;
    Match match(options);
    Klotan::Player::KlotanPlayer& player = *match[0].player;
    player.SetFrameCount(60 * 8 * 3);  // time level 3
    EXPECT_EQ(player.GetOjamaRate(), 2u * 256u);

    // A blob player joins the match: the time-level table applies.
    TaskBase* root = new TaskBase(2, nullptr);
    auto* blob = new Gumo::Player::GumoPlayer(root, 2, 0, 0);
    match.manager.players.push_back(blob);
    player.SetFrameCount(60 * 8 * 3);
    EXPECT_EQ(player.GetOjamaRate(), 316u * 2u);
    EXPECT_EQ(player.IsTimeLevelActive(), 0u);
    player.SetFrameCount(60 * 8 * 26);
    EXPECT_EQ(player.GetOjamaRate(), 531u * 2u);
    EXPECT_EQ(player.IsTimeLevelActive(), 1u);
    match.manager.players.pop_back();
    TaskBase::Kill(root);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

TEST(KlotanPlayerTest, ReactionToGarbageDroppedOnTheField) {
    Match match;
    Klotan::Player::KlotanPlayer& player = *match[0].player;
    player.PlayChainCue(1);
    player.PlayChainCue(3);
    player.PlayChainCue(4);
    ASSERT_EQ(match.mode.voices.size(), 2u);
    EXPECT_EQ(match.mode.voices[0].second, 14u);
    EXPECT_EQ(match.mode.voices[1].second, 15u);
    EXPECT_FALSE(player.IsGumoPlayer());
}

// The set-up record of a seat, put back when the test ends.
class SetupScope {
public:
    explicit SetupScope(GameState::PlayerSetup* setup) : setup_(setup), saved_(*setup) {}
    ~SetupScope() { *setup_ = saved_; }

private:
    GameState::PlayerSetup* setup_;
    GameState::PlayerSetup saved_;
};

TEST(KlotanPlayerTest, TheSettingsRecordOfALevelGoesToTheField) {
    Match match;
    Klotan::Player::KlotanPlayer& player = *match[0].player;
    Klotan::Field::KlotanFieldClassic& field = *match[0].field;
    Gumo::HandicapEntry& entry = match.mode.handicaps[3];
    entry.fallLevel = 2;  // the blob level is not the four-block field's
    entry.klotanFallLevel = 9;
    entry.klotanValueA = 0x1234;
    entry.klotanValueB = 700;
    SetupScope scope(player.GetSetup());
    player.GetSetup()->teamVoice = 0;
    player.GetSetup()->gumoLevel = 0;

    player.ApplyPlayerSettings(3, false);
    EXPECT_EQ(field.GetSpeedLevel(), 9);
    EXPECT_FLOAT_EQ(field.GetFallTick(), 0.182f);
    EXPECT_EQ(field.GetSettingsValue(0), 0x1234);
    EXPECT_EQ(field.GetSettingsValue(1), 700);

    // Starting: a seat played by a brain asks the mode for one, and the player's own flag
    // puts the field at its top speed.
    player.GetSetup()->teamVoice = 0x80;
    player.GetSetup()->gumoLevel = 2;
    player.ApplyPlayerSettings(3, true);
    EXPECT_EQ(field.GetSpeedLevel(), 15);
    ASSERT_EQ(match.mode.brainRequests.size(), 1u);
    EXPECT_EQ(match.mode.brainRequests[0], &player);
}

TEST(KlotanPlayerTest, EndlessKindsKeepTheFieldAsItIs) {
    KlotanTest::MatchOptions options;
    options.gameKind = 12;
    Match match(options);
    Klotan::Player::KlotanPlayer& player = *match[0].player;
    const uint8_t speed = match[0].field->GetSpeedLevel();
    match.mode.handicaps[1].klotanFallLevel = 14;
    SetupScope scope(player.GetSetup());
    player.GetSetup()->teamVoice = 0x80;
    player.GetSetup()->gumoLevel = 2;
    player.ApplyPlayerSettings(1, true);
    EXPECT_EQ(match[0].field->GetSpeedLevel(), speed);
    EXPECT_TRUE(match.mode.brainRequests.empty());
}

TEST(KlotanPlayerTest, FrameDangerFlagAndTimeLevelTable) {
    Match match;
    Klotan::Player::KlotanPlayer& player = *match[0].player;
    // Online the four-block player still answers its own play frame.
    match.manager.online = true;
    player.SetFrameCount(321);
    EXPECT_EQ(player.IsRemote(), 321u);
    EXPECT_EQ(player.GetInputFrame(), 321u);
    match.manager.online = false;

    match[0].field->GetPlayfield()->SetCell(3, 18, 9);
    EXPECT_TRUE(player.CheckWin());
    EXPECT_TRUE(player.IsInDanger());
    match[0].field->GetPlayfield()->SetCell(3, 18, Klotan::kCellEmpty);
    EXPECT_FALSE(player.CheckWin());
    EXPECT_FALSE(player.IsInDanger());

    EXPECT_EQ(player.GetVoiceCue(0), 300u);
    EXPECT_EQ(player.GetVoiceCue(4), 256u);
    EXPECT_EQ(player.GetVoiceCue(26), 531u);
    EXPECT_EQ(player.GetVoiceCue(40), 531u);
    EXPECT_EQ(player.GetMarginRatio(7), 281u);
    EXPECT_EQ(player.GetThinkRecord(), nullptr);
}

// --- Idle mark online -------------------------------------------------------------------------

// A match online or not, in a chosen network mode; relayed while the test manager is online.
class NetworkManager final : public GumoTest::TestManager {
public:
    bool IsNetworkActive() const override { return networkActive; }
    uint32_t GetNetworkMode() const override { return networkMode; }

    bool networkActive = false;
    uint32_t networkMode = 0;
};

struct IdleCase {
    const char* name;
    bool networkActive;
    uint32_t networkMode;
    bool relay;
    bool frozen;
    bool fourBlockIdle;
    bool blobIdle;
};

// A four-block seat and a blob seat, stepped once without fields: the idle mark each step
// leaves is what the online idle watch counts.
class KlotanIdleTest : public ::testing::TestWithParam<IdleCase> {
protected:
    KlotanIdleTest() {
        GameState::Reset();
        root_ = new TaskBase(2, nullptr);
        fourBlock_ = new Klotan::Player::KlotanPlayer(root_, 0, 0, 0);
        blob_ = new Gumo::Player::GumoPlayer(root_, 1, 0, 0);
        manager_.players = {fourBlock_, blob_};
    }
    ~KlotanIdleTest() override {
        TaskBase::Kill(root_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        manager_.players.clear();
        GameState::Reset();
    }

    NetworkManager manager_;
    TaskBase* root_ = nullptr;
    Klotan::Player::KlotanPlayer* fourBlock_ = nullptr;
    Gumo::Player::GumoPlayer* blob_ = nullptr;
};

TEST_P(KlotanIdleTest, AStepLeavesTheSeatsIdleMark) {
    const IdleCase& c = GetParam();
    manager_.networkActive = c.networkActive;
    manager_.networkMode = c.networkMode;
    manager_.online = c.relay;
    for (Gumo::Player::GumoPlayerBase* seat : manager_.players) {
        seat->SetFrozen(c.frozen ? 1 : 0);
        EXPECT_FALSE(seat->Step()) << "no seat here asks for another step";
    }
    EXPECT_EQ(fourBlock_->IsIdle(), c.fourBlockIdle);
    EXPECT_EQ(blob_->IsIdle(), c.blobIdle);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KlotanIdleTest,
    ::testing::Values(IdleCase{"Offline", false, 1, false, false, false, false},
                      IdleCase{"OnlineFirstMode", true, 1, false, false, true, false},
                      IdleCase{"OnlineSecondMode", true, 2, false, false, true, false},
                      IdleCase{"OnlineFrozen", true, 1, false, true, true, true},
                      IdleCase{"Relayed", true, 1, true, false, false, false},
                      IdleCase{"RelayedFrozen", true, 1, true, true, false, false}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

TEST(KlotanManagerTest, KeepsTheSeedAndIsCurrentWhileItLives) {
    TaskBase* root = new TaskBase(1, nullptr);
    auto* manager = new Klotan::Manager(root);
    EXPECT_EQ(Klotan::Manager::GetCurrent(), manager);
    manager->SetSeed(12345);
    EXPECT_EQ(Klotan::Manager::GetCurrent()->GetSeed(), 12345);
    TaskBase::Kill(root);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    EXPECT_EQ(Klotan::Manager::GetCurrent(), nullptr);
}

}  // namespace
