#include <gtest/gtest.h>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/klotan/attack_tables.h"
#include "src/game/klotan/chain_simulate/entertainment.h"
#include "src/game/klotan/fire/klotan_fire_manager.h"
#include "src/game/klotan/fire/klotan_fire_obj.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/klotan/player/klotan_player.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Klotan::KlotanPlayfield;
using KlotanTest::Match;

void Fill(KlotanPlayfield& field, const std::vector<std::string>& rowsBottomUp) {
    for (size_t r = 0; r < rowsBottomUp.size(); ++r) {
        for (size_t c = 0; c < rowsBottomUp[r].size(); ++c) {
            field.SetCell(static_cast<int32_t>(c), static_cast<int32_t>(r), rowsBottomUp[r][c] == 'X' ? 9 : -1);
        }
    }
}

// --- Spin-slot finder ---------------------------------------------------------------------

TEST(KlotanSpinSlotTest, FindsTheDoubleSlotUnderAnOverhang) {
    KlotanPlayfield field(10, 40, 20);
    Fill(field, {"XXXX.XXXXX", "XXX...XXXX", "...X......"});
    const Klotan::ChainSimulate::SpinSlotResult result = Klotan::ChainSimulate::Entertainment::Search(field);
    EXPECT_EQ(result.ready, 1);
    EXPECT_EQ(result.expectedLines, 2);
    EXPECT_EQ(result.centre, 14);
    EXPECT_EQ(result.cells[0], 13);
    EXPECT_EQ(result.cells[1], 15);
    EXPECT_EQ(result.cells[2], 4);
}

TEST(KlotanSpinSlotTest, FindsTheMirroredSlot) {
    KlotanPlayfield field(10, 40, 20);
    Fill(field, {"XXXXX.XXXX", "XXXX...XXX", "......X..."});
    const Klotan::ChainSimulate::SpinSlotResult result = Klotan::ChainSimulate::Entertainment::Search(field);
    EXPECT_EQ(result.expectedLines, 2);
    EXPECT_EQ(result.centre, 15);
}

TEST(KlotanSpinSlotTest, AStackWithoutASlotReportsNoLines) {
    for (const std::vector<std::string>& rows :
         {std::vector<std::string>{}, std::vector<std::string>{"XXXXXXXXX.", "XXXXXXXXX.", "XX.XXXXXXX"}}) {
        KlotanPlayfield field(10, 40, 20);
        Fill(field, rows);
        const Klotan::ChainSimulate::SpinSlotResult result = Klotan::ChainSimulate::Entertainment::Search(field);
        EXPECT_EQ(result.ready, 1);
        EXPECT_EQ(result.expectedLines, 0);
    }
}

TEST(KlotanSpinSlotTest, TheWorkSearchesOnceWhenAsked) {
    Match match;
    Klotan::ChainSimulate::Entertainment finder(match[0].player);
    Fill(*match[0].field->GetPlayfield(), {"XXXX.XXXXX", "XXX...XXXX", "...X......"});
    EXPECT_TRUE(finder.IsDone());
    finder.Request();
    EXPECT_FALSE(finder.IsDone());
    finder.Update();
    EXPECT_TRUE(finder.IsDone());
    EXPECT_EQ(finder.GetResult().expectedLines, 2);
    finder.Reset();
    EXPECT_EQ(finder.GetResult().ready, 0);
    finder.Unlink();
}

// --- Garbage gauge --------------------------------------------------------------------------

TEST(KlotanGaugeTest, SendersAreCountedInLines) {
    Match match;
    Klotan::OjamaGauge::Base gauge(match[0].player);
    gauge.AddDirect(1, 2);
    EXPECT_EQ(gauge.GetSourceTotal(1), 0u);
    gauge.AddDirect(1, 1);
    EXPECT_EQ(gauge.GetSourceTotal(1), 1u);
    gauge.AddDirect(2, 1600);
    EXPECT_EQ(gauge.GetSourceTotal(2), 10u);
    gauge.AddDirect(3, 7);
    gauge.MarkSourceInLines(3);
    EXPECT_EQ(gauge.GetSourceTotal(3), 7u);
    gauge.Unlink();
}

TEST(KlotanGaugeTest, FourBlockIconsStartAtTheLargestDenomination) {
    Match match;
    Klotan::OjamaGauge::Base gauge(match[0].player);
    gauge.SetFirstDenomination(3);
    gauge.AddDirect(1, 2000);
    for (int i = 0; i < 20; ++i) gauge.Update();
    ASSERT_EQ(gauge.GetShownTotal(), 2000u);
    const uint32_t* icons = gauge.GetIcons();
    const uint32_t expected[6] = {1, 3, 4, 6, 6, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(icons[i], expected[i]) << i;
    gauge.Unlink();
}

struct MergeCase {
    int32_t gameKind;
    uint32_t due;
    uint32_t incoming;
};
class KlotanGaugeMergeTest : public ::testing::TestWithParam<MergeCase> {};

// 16 and 6 blob units: lines 4 and 2 by the four-block table, levels 5 and 3 in the swap mode.
TEST_P(KlotanGaugeMergeTest, AMergeTurnsBlobUnitsIntoLines) {
    KlotanTest::MatchOptions options;
    options.gameKind = GetParam().gameKind;
    Match match(options);
    Klotan::OjamaGauge::Base first(match[0].player);
    Klotan::OjamaGauge::Base second(match[0].player);
    second.AddDirect(1, 16);
    second.AddIncoming(1, 6);
    first.MergeFrom(&second);
    EXPECT_EQ(first.GetSender(1).due, GetParam().due);
    EXPECT_EQ(first.GetSender(1).incoming, GetParam().incoming);
    EXPECT_EQ(first.GetSender(1).otherUnit, 1);
    EXPECT_EQ(first.GetSourceTotal(1), GetParam().due);
    EXPECT_EQ(second.GetTotal(), 0u);
    first.Unlink();
    second.Unlink();
}

INSTANTIATE_TEST_SUITE_P(Table, KlotanGaugeMergeTest, ::testing::Values(MergeCase{1, 4, 2}, MergeCase{2, 5, 3}));

// --- Projectiles ------------------------------------------------------------------------------

class KlotanFireTest : public ::testing::Test {
protected:
    KlotanFireTest() {
        owner_ = new TaskBase(2, nullptr);
        manager_ = new Klotan::Fire::Manager(owner_);
    }
    ~KlotanFireTest() override {
        TaskBase::Kill(owner_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    static Gumo::ChainAttackRecord Record(uint32_t lines, uint32_t altLines) {
        Gumo::ChainAttackRecord record;
        record.units = Klotan::GetEntertainmentStep(lines);
        record.chain = record.predictedChain = record.level = lines;
        record.finalLevel = altLines;
        return record;
    }

    Match match_;
    TaskBase* owner_;
    Klotan::Fire::Manager* manager_;
};

TEST_F(KlotanFireTest, AnOffsetProjectileTakesItsOwnGarbageFirst) {
    EXPECT_EQ(Klotan::Fire::Manager::GetCurrent(), manager_);
    auto& seat = match_[0];
    seat.gauge->AddDirect(1, 3);
    seat.gauge->SetSourceOtherUnit(1, true);
    Klotan::Fire::Obj* obj = manager_->CreateObj(seat.player, seat.player, Record(5, 5), 0, 10, 0, 1);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetRecord().finalLevel, 2u);
    EXPECT_EQ(obj->GetRecord().level, 2u);
    EXPECT_EQ(obj->GetRecord().units, Klotan::GetEntertainmentStep(2));
    EXPECT_EQ(seat.player->GetOjamaTotal(), 0u);
}

TEST_F(KlotanFireTest, AnAttackAnnouncesLinesOnEveryOpponent) {
    auto& source = match_[0];
    auto& target = match_[1];
    manager_->FireAttack(source.player, 0, Record(4, 5), source.player->GetFrameCount(), 10);
    EXPECT_EQ(target.gauge->GetSender(0).incoming, 5u);
    EXPECT_EQ(target.gauge->GetSender(0).otherUnit, 1);
    EXPECT_EQ(source.gauge->GetSender(0).incoming, 0u);
    // The projectile lands on the target's own frames and the lines wait in its gauge.
    for (int i = 0; i < 12; ++i) match_.Tick();
    EXPECT_EQ(target.gauge->GetSender(0).incoming, 0u);
    EXPECT_GE(target.gauge->GetSender(0).waiting + target.gauge->GetSender(0).due, 5u);
}

TEST_F(KlotanFireTest, TheDirectGarbageFillsTheOwnGaugeInLines) {
    auto& seat = match_[0];
    manager_->SendToOwnGauge(seat.player, Record(3, 4), 0, 10);
    EXPECT_EQ(seat.gauge->GetSender(0).incoming, 4u);
    EXPECT_EQ(seat.gauge->GetSender(0).otherUnit, 1);
}

}  // namespace
