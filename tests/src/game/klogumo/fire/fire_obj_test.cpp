#include <gtest/gtest.h>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/fire/fire_manager.h"
#include "src/game/klogumo/fire/fire_obj.h"
#include "src/game/klogumo/ojama_gauge/klogumo_ojama_gauge.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::Fire::Obj;
using KloGumo::OjamaGauge::KlogumoOjamaGauge;

// Two mixed players (each its own team) with mixed gauges and a projectile manager.
class MixedFireTest : public ::testing::Test {
protected:
    MixedFireTest() : match_(2), manager_(nullptr) {
        for (uint32_t seat = 0; seat < 2; ++seat) {
            gauges_[seat] = new KlogumoOjamaGauge(match_[seat].player);
            match_[seat].player->SetOjamaGauge(0, gauges_[seat]);
        }
    }
    Gumo::ChainAttackRecord Attack(uint32_t units, uint32_t chain = 2) {
        Gumo::ChainAttackRecord record;
        record.units = units;
        record.unitsTotal = units;
        record.chain = chain;
        return record;
    }
    // Steps a projectile until it deletes itself; answers the steps taken.
    static int RunToEnd(Obj* obj, int limit = 100) {
        int steps = 0;
        while (steps < limit) {
            ++steps;
            if (!obj->Update()) break;
        }
        return steps;
    }

    GumoTest::Match match_;
    KloGumo::Fire::Manager manager_;
    KlogumoOjamaGauge* gauges_[2] = {};
};

TEST_F(MixedFireTest, AnAttackIsAnnouncedThenHitsThenLandsOnTheTargetsFrame) {
    Obj* obj = manager_.CreateObj(match_[0].player, match_[1].player, Attack(5), 0, 3, 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(gauges_[1]->GetSource(0).incoming, 5u);
    EXPECT_EQ(gauges_[1]->GetSource(0).hold, 1);
    EXPECT_FALSE(obj->HasHitShown());  // one step of three flown in Start
    ASSERT_TRUE(obj->Update());
    ASSERT_TRUE(obj->Update());
    EXPECT_TRUE(obj->HasHitShown());
    EXPECT_FALSE(obj->IsApplied());  // the target's own frame count has not come yet
    match_[1].player->SetFrameCount(3);
    EXPECT_FALSE(obj->Update());     // landed and gone
    EXPECT_EQ(gauges_[1]->GetSource(0).committed, 5u);
    EXPECT_EQ(gauges_[1]->GetSource(0).incoming, 0u);
}

// An attack that lands on a lost field waiting for the others lets that field look at its
// waiting at once: with the game decided it goes on to its end sequence.
TEST_F(MixedFireTest, AnAttackLandingOnALostWaitingFieldLetsItEndAtOnce) {
    Gumo::Field::GumoFieldBase* target = match_[1].player->GetField();
    match_[0].player->GetField()->SetState(Gumo::Field::kStateFinished);
    target->SetState(Gumo::Field::kStateLostWaiting);
    Obj* obj = manager_.CreateObj(match_[0].player, match_[1].player, Attack(4), 0, 2, 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(target->GetState(), Gumo::Field::kStateLostWaiting) << "nothing has landed yet";
    match_[1].player->SetFrameCount(2);
    RunToEnd(obj);
    EXPECT_EQ(gauges_[1]->GetSource(0).committed, 4u);
    EXPECT_EQ(target->GetState(), Gumo::Field::kStateCollapse);
}

TEST_F(MixedFireTest, WithNoFlightTheHitShowsInsideStart) {
    match_[1].player->SetFrameCount(0);
    match_.mode.sounds.clear();
    // Hit and landing both fall inside Start: the projectile is gone before it is answered.
    EXPECT_EQ(manager_.CreateObj(match_[0].player, match_[1].player, Attack(2), 0, 0, 0), nullptr);
    EXPECT_EQ(match_.mode.sounds.size(), 1u);
    EXPECT_EQ(gauges_[1]->GetSource(0).committed, 2u);

    // On a target still behind the start frame only the hit is shown.
    Obj* obj = manager_.CreateObj(match_[0].player, match_[1].player, Attack(2), 5, 0, 0);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->HasHitShown());
    EXPECT_FALSE(obj->IsApplied());
}

TEST_F(MixedFireTest, FireAttackSkipsTheAttackerItself) {
    manager_.FireAttack(match_[0].player, 0, Attack(4), 0, 5);
    EXPECT_EQ(gauges_[1]->GetSource(0).incoming, 4u);
    EXPECT_EQ(gauges_[0]->GetTotal(), 0u);
}

TEST_F(MixedFireTest, ASelfAimedAttackCancelsAndForwardsWhatIsLeftWhenItLands) {
    gauges_[0]->AddDirect(1, 4);
    Obj* obj = manager_.CreateObj(match_[0].player, match_[0].player, Attack(10), 0, 2, 0);
    EXPECT_EQ(obj->GetAmount(), 6u);
    EXPECT_EQ(gauges_[0]->GetTotal(), 0u);
    gauges_[0]->AddDirect(1, 2);  // more garbage arrived meanwhile
    match_[0].player->SetFrameCount(2);
    Gumo::Field::GumoFieldBase* field = match_[0].player->GetField();
    EXPECT_FALSE(field->IsEndReady());
    RunToEnd(obj);
    EXPECT_EQ(gauges_[0]->GetTotal(), 0u);
    // The rest goes to the opponent as a new attack, noted as an attack of the chain (which
    // captures the targets' gauges for it).
    EXPECT_EQ(gauges_[1]->GetSource(0).incoming, 4u);
    EXPECT_TRUE(field->IsEndReady());
}

TEST_F(MixedFireTest, AWhollyAbsorbedSelfAttackForwardsNothing) {
    gauges_[0]->AddDirect(1, 20);
    Obj* obj = manager_.CreateObj(match_[0].player, match_[0].player, Attack(10), 0, 1, 0);
    EXPECT_EQ(obj->GetAmount(), 0u);
    match_[0].player->SetFrameCount(1);
    RunToEnd(obj);
    EXPECT_EQ(gauges_[0]->GetTotal(), 10u);
    EXPECT_EQ(gauges_[1]->GetTotal(), 0u);
}

TEST_F(MixedFireTest, HitCuesFollowTheChainLevel) {
    struct Case {
        uint32_t level;
        uint32_t cue;
    };
    for (const Case c : {Case{1, 10}, Case{3, 10}, Case{4, 13}, Case{7, 16}, Case{12, 16}}) {
        match_.mode.sounds.clear();
        EXPECT_EQ(manager_.CreateObj(match_[0].player, match_[1].player, Attack(1, c.level), 0, 0, 0), nullptr);
        ASSERT_FALSE(match_.mode.sounds.empty()) << c.level;
        EXPECT_EQ(match_.mode.sounds.back().second, c.cue) << c.level;
    }
}

}  // namespace

namespace {

class MixedAttackDeliveryTest : public MixedFireTest {
protected:
    MixedAttackDeliveryTest() {
        Gumo::RuleBlock rules = match_.manager.rules;
        rules.flags |= Gumo::kRuleOffset | Gumo::kRuleChainHold;
        rules.chainThreshold = 2;
        match_[0].player->SetRuleBlock(rules);
        field_ = new KloGumo::Field::KloGumoFieldBase(match_[0].player, 6, 12);
        match_[0].player->SetField(field_);
    }
    KloGumo::Field::KloGumoFieldBase* field_ = nullptr;
};

TEST_F(MixedAttackDeliveryTest, PendingGarbageTurnsAnAttackIntoAnOffset) {
    gauges_[0]->AddDirect(1, 4);
    // A zero step below the hold threshold sends nothing at all.
    field_->AddChainEffect(Attack(0, 1), 10);
    EXPECT_FALSE(field_->WasOffsetAttack());
    EXPECT_EQ(gauges_[0]->GetTotal(), 4u);
    // From the threshold on a zero step still cancels one.
    field_->AddChainEffect(Attack(0, 2), 10);
    EXPECT_TRUE(field_->WasOffsetAttack());
    EXPECT_EQ(gauges_[0]->GetTotal(), 3u);
    field_->AddChainEffect(Attack(3, 3), 10);
    EXPECT_EQ(gauges_[0]->GetTotal(), 0u);
    EXPECT_EQ(gauges_[1]->GetTotal(), 0u);
}

TEST_F(MixedAttackDeliveryTest, WithoutPendingGarbageTheAttackGoesToTheOpponents) {
    field_->AddChainEffect(Attack(0, 3), 10);
    EXPECT_EQ(gauges_[1]->GetTotal(), 0u);
    field_->AddChainEffect(Attack(5, 3), 10);
    EXPECT_FALSE(field_->WasOffsetAttack());
    EXPECT_EQ(gauges_[1]->GetSource(0).incoming, 5u);
    ASSERT_FALSE(match_.manager.stages.empty());
    EXPECT_EQ(match_.manager.stages.back(), 3u);
}

}  // namespace
