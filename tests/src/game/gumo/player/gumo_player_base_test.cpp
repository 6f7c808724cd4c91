#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;

TEST(GumoPlayerTest, MarginTimeLowersTheRate) {
    Match match;
    match.manager.rules.targetPoints = 70;
    match.manager.rules.marginTime = 96;
    auto* player = match[0].player;
    player->SetRuleBlock(match.manager.rules);
    player->SetFrameCount(60 * 96);
    EXPECT_EQ(player->GetTimeLevel(), 0);
    EXPECT_EQ(player->GetOjamaRate(), 52u);
    player->SetFrameCount(60 * 96 + 60 * 8 * 40);
    EXPECT_EQ(player->GetTimeLevel(), 26);

    match.manager.rules.marginTime = -1;
    player->SetRuleBlock(match.manager.rules);
    player->SetFrameCount(60 * 1000);
    EXPECT_EQ(player->GetOjamaRate(), 70u);
}

TEST(GumoPlayerTest, ChainPowerBeyondTheTable) {
    Match match;
    auto* player = match[0].player;
    player->SetChainPowerStep(32);
    EXPECT_EQ(player->GetChainPower(30), player->GetChainPower(23) + 32u * 32u * 7u);
    EXPECT_EQ(player->GetChainPower(1), 8u * 32u);
}

TEST(GumoPlayerTest, HandicapIsIgnoredInVersus) {
    Match match;
    GetGameState()->gameKind = 1;
    auto* player = match[0].player;
    const uint32_t before = player->GetChainPower(5);
    player->SetHandicap(150);
    EXPECT_EQ(player->GetChainPower(5), before);
    EXPECT_EQ(player->GetHandicap(), 100u);
    GetGameState()->gameKind = 11;
    player->SetHandicap(50);
    EXPECT_EQ(player->GetChainPower(5), before / 2);
}

TEST(GumoPlayerTest, OffsetCancelsExactlyThePendingGarbage) {
    Match match(3);
    auto* player = match[0].player;
    match[0].gauge->AddDirect(1, 7);
    match[0].gauge->AddDirect(2, 5);
    EXPECT_EQ(player->OffsetOjama(100), 12u);
    EXPECT_EQ(player->GetOjamaTotal(), 0u);
    EXPECT_EQ(player->GetOffsetFlag(1), 1);
    EXPECT_EQ(player->GetOffsetFlag(2), 1);
    EXPECT_EQ(player->GetOffsetFlag(0), 0);
}

TEST(GumoPlayerTest, OffsetReachesTheOtherGauge) {
    Match match(2);
    auto* player = match[0].player;
    auto* second = new Gumo::OjamaGauge::GumoOjamaGaugeBase(player);
    player->SetOjamaGauge(1, second);
    second->AddDirect(1, 9);
    EXPECT_EQ(player->OffsetOjama(4), 4u);
    EXPECT_EQ(second->GetTotal(), 5u);
}

TEST(GumoPlayerTest, TakeDueSharesOverTheSenders) {
    Match match(3);
    auto* player = match[0].player;
    match[0].gauge->AddDirect(0, 7);
    match[0].gauge->AddDirect(2, 5);
    uint8_t perSender[8] = {};
    EXPECT_EQ(player->TakeDueOjama(30, perSender), 12u);
    EXPECT_EQ(perSender[0], 7);
    EXPECT_EQ(perSender[2], 5);
    EXPECT_EQ(player->GetTargetRotation(), 1);
}

TEST(GumoPlayerTest, RandomFollowsTheMatchGenerator) {
    Match match;
    auto* player = match[0].player;
    player->SetRandomState(1);
    EXPECT_EQ(player->Random(0), 0x5851F42Du);
    EXPECT_EQ(player->GetRandomState(), 0x5851F42Du);
    player->SetRandomState(0);
    EXPECT_EQ(player->Random(7), 1u);
}

TEST(GumoPlayerTest, InactivePlayerKeepsItsFrame) {
    Match match;
    auto* player = match[0].player;
    match.Ticks(5);
    const uint32_t frame = player->GetFrameCount();
    EXPECT_EQ(frame, 5u);
    player->SetFrozen(1);
    match.Ticks(5);
    EXPECT_EQ(player->GetFrameCount(), frame);
}

TEST(GumoPlayerTest, LostPlayerIsDoneAfterSixtyUpdates) {
    Match match;
    auto* player = match[0].player;
    player->SetState(6);
    for (int i = 0; i < 59; ++i) player->UpdateState();
    EXPECT_EQ(player->GetState(), 6u);
    player->UpdateState();
    EXPECT_EQ(player->GetState(), 7u);
}

// Players that override one state-update hook each and count its calls; the others keep
// the defaults, which the update stops asking for once they ran.
struct HookCounts {
    uint32_t afterState = 0;
    uint32_t afterMood = 0;
    uint32_t fever = 0;
};

class HookPlayer : public Gumo::Player::GumoPlayerBase {
public:
    explicit HookPlayer(HookCounts* counts) : GumoPlayerBase(nullptr, 0, 0, 255), counts_(counts) { SetActive(1); }

protected:
    HookCounts* counts_;
};

class AfterStatePlayer : public HookPlayer {
public:
    using HookPlayer::HookPlayer;
    void AfterStateHook() override { ++counts_->afterState; }
};

class AfterMoodPlayer : public HookPlayer {
public:
    using HookPlayer::HookPlayer;
    void AfterMoodHook() override { ++counts_->afterMood; }
};

class FeverHookPlayer : public HookPlayer {
public:
    using HookPlayer::HookPlayer;
    void StepFeverHook() override { ++counts_->fever; }
};

// Steps no parts in its update: its fever hook is never reached.
class NoPartsPlayer : public FeverHookPlayer {
public:
    using FeverHookPlayer::FeverHookPlayer;
    bool StepsPartsInUpdate() const override { return false; }
};

TEST(GumoPlayerTest, OverriddenStateHooksRunOnEveryUpdateBesideDefaultOnes) {
    constexpr uint32_t kUpdates = 3;
    struct Case {
        const char* name;
        Gumo::Player::GumoPlayerBase* (*make)(HookCounts*);
        HookCounts expected;
    };
    const Case cases[] = {
        {"after state", [](HookCounts* c) -> Gumo::Player::GumoPlayerBase* { return new AfterStatePlayer(c); },
         {kUpdates, 0, 0}},
        {"after mood", [](HookCounts* c) -> Gumo::Player::GumoPlayerBase* { return new AfterMoodPlayer(c); },
         {0, kUpdates, 0}},
        {"fever", [](HookCounts* c) -> Gumo::Player::GumoPlayerBase* { return new FeverHookPlayer(c); },
         {0, 0, kUpdates}},
        {"no parts", [](HookCounts* c) -> Gumo::Player::GumoPlayerBase* { return new NoPartsPlayer(c); }, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match match;
        HookCounts counts;
        Gumo::Player::GumoPlayerBase* player = c.make(&counts);
        for (uint32_t i = 0; i < kUpdates; ++i) player->UpdateState();
        EXPECT_EQ(counts.afterState, c.expected.afterState);
        EXPECT_EQ(counts.afterMood, c.expected.afterMood);
        EXPECT_EQ(counts.fever, c.expected.fever);
        TaskBase::Kill(player);
    }
}

TEST(GumoPlayerTest, EachDangerCheckWeighsTheGarbageIncomingAtThatCheck) {
    constexpr uint32_t kFloodOfGarbage = 200;
    Match match(2);
    // A check with nothing incoming, then one after garbage arrived.
    auto* player = match[0].player;
    player->UpdateDanger();
    ASSERT_EQ(player->GetDanger2(), 0);
    match[0].gauge->AddDirect(1, kFloodOfGarbage);
    player->UpdateDanger();
    EXPECT_EQ(player->GetDanger2(), 1) << "the second check still weighed the first check's garbage";
    // A fill test run on its own after a check reads the garbage afresh.
    auto* other = match[1].player;
    other->UpdateDanger();
    ASSERT_EQ(other->GetDanger2(), 0);
    match[1].gauge->AddDirect(0, kFloodOfGarbage);
    other->UpdateFillDanger2();
    EXPECT_EQ(other->GetDanger2(), 1) << "a test outside a check weighed the last check's garbage";
}

TEST(GumoPlayerTest, DangerChecksCountTheFreeCellsOfTheLatestStateUpdate) {
    Match match;
    auto* player = match[0].player;
    match.Tick();
    const int32_t emptyField = player->GetFreeCells();
    ASSERT_EQ(player->GetDanger(), 0);
    // Garbage up to a few rows below the top: the next update's danger check must see it.
    const std::vector<std::string> nearlyFull(10, "OOOOOO");
    match.LoadRows(0, nearlyFull);
    match.Tick();
    const int32_t filledField = player->GetFreeCells();
    EXPECT_EQ(filledField, emptyField - 60) << "the update after the fill counted an older field";
    EXPECT_EQ(player->GetDanger(), 1) << "the danger check read an older count";
    // Between updates the count stays the one the last update's check read.
    match.LoadRows(0, std::vector<std::string>(11, "OOOOOO"));
    EXPECT_EQ(player->GetFreeCells(), filledField);
    match.Tick();
    EXPECT_EQ(player->GetFreeCells(), emptyField - 66);
}

// A field of a width with blobs loaded bottom-up, and how many of them stand in the field.
struct FreeCellCase {
    uint32_t width;
    std::vector<std::string> rows;
    int32_t blobs;
};

void PrintTo(const FreeCellCase& c, std::ostream* os) {
    *os << c.width << " columns, " << c.blobs << " blobs in " << c.rows.size() << " rows";
}

class FreeCellsTest : public ::testing::TestWithParam<FreeCellCase> {};

TEST_P(FreeCellsTest, EveryPlayableColumnCounts) {
    const FreeCellCase& c = GetParam();
    Match match(1, c.width);
    auto* player = match[0].player;
    const auto* field = match[0].field;
    const int32_t area = (static_cast<int32_t>(field->GetRowCount()) - 3) * static_cast<int32_t>(c.width);
    match.Tick();
    ASSERT_EQ(player->GetFreeCells(), area) << "an empty field";
    match.LoadRows(0, c.rows);
    match.Tick();
    EXPECT_EQ(player->GetFreeCells(), area - c.blobs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FreeCellsTest,
    ::testing::Values(
        // The usual width: the edge columns alone, then one column each, then a full stack.
        FreeCellCase{6, {"O....O", "O....O"}, 4}, FreeCellCase{6, {"R.....", "R....."}, 2},
        FreeCellCase{6, {".....G", ".....G", ".....G"}, 3}, FreeCellCase{6, {"..B...", "...Y.."}, 2},
        FreeCellCase{6, std::vector<std::string>(9, "OOOOOO"), 54},
        // Other widths: the last playable column lies past the usual six, or beyond the widths
        // the rules use.
        FreeCellCase{7, {"O.....O", "......O"}, 3}, FreeCellCase{8, {".......O", "O.......", "OOOOOOOO"}, 10},
        FreeCellCase{5, {"O...O"}, 2}, FreeCellCase{4, {"O..O", "OOOO"}, 6}, FreeCellCase{10, {"O........O", "OOOOOOOOOO"}, 12}));

struct OjamaStateCase {
    bool flooded;
    bool playing;
    int32_t context;
    uint32_t expected;
};

TEST(GumoPlayerTest, TheMusicHearsADangerOnlyWhilePlayingOutsideTheFirstContext) {
    constexpr uint32_t kFloodOfGarbage = 200;
    const OjamaStateCase cases[] = {
        {false, true, 0, 0}, {true, true, 0, 2}, {true, false, 0, 0}, {true, true, 1, 0}, {false, true, 1, 0},
    };
    for (const OjamaStateCase& c : cases) {
        Match match(2);
        const int32_t savedContext = GetGameState()->playContext;
        GetGameState()->playContext = c.context;
        auto* player = match[0].player;
        player->UpdateState();  // counts the free cells of the empty field
        if (c.flooded) match[0].gauge->AddDirect(1, kFloodOfGarbage);
        player->UpdateDanger();
        ASSERT_EQ(player->GetDanger() != 0 || player->GetDanger2() != 0, c.flooded);
        match.manager.playing = c.playing;
        EXPECT_EQ(player->GetOjamaState(), c.expected)
            << "flooded " << c.flooded << " playing " << c.playing << " context " << c.context;
        GetGameState()->playContext = savedContext;
    }
}

TEST(GumoPlayerTest, VisibleFlagWritesTheOffsetBits) {
    Match match;
    auto* player = match[0].player;
    player->SetVisibleFlag(false);
    EXPECT_EQ(player->GetRuleBlock()->flags & 3u, 0u);
    player->SetVisibleFlag(true);
    EXPECT_EQ(player->GetRuleBlock()->flags & 3u, 1u);
}

TEST(GumoPlayerTest, AttackLogFindsTheRecordBehindThePendingTotal) {
    Match match;
    auto* player = match[0].player;
    for (uint32_t i = 0; i < 20; ++i) {
        Gumo::Player::AttackLogRecord record;
        record.attacker = static_cast<int32_t>(i % 2);
        record.amount = 5;
        record.predictedChain = 150;
        player->PushAttackLog(record);
    }
    EXPECT_EQ(player->GetAttackLogCount(), 16u);
    EXPECT_EQ(player->GetAttackLog(0).predictedChain, 99u);
    match[0].gauge->AddDirect(1, 12);
    // The shown total changes at the bottom of the gauge's 8-frame fade.
    for (int frame = 0; frame < 8; ++frame) match[0].gauge->UpdateDisplay();
    ASSERT_EQ(match[0].gauge->GetShownTotal(), 12u);
    // 12 - 5 - 5 - 5 goes below zero at the third newest record.
    EXPECT_EQ(&player->FindAttackLogForPending(), &player->GetAttackLog(2));
}

}  // namespace
