#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "src/game/match/main/gumo_main.h"
#include "src/game/mode/party_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/effect/party_notice_eff_task.h"
#include "src/overlay/gumo2p/effect/send_item_eff_task.h"
#include "src/overlay/gumo2p/effect/use_item_eff_task.h"

namespace {

using namespace Gumo::P2P;
using Gumo::Vec2;

constexpr uint32_t kFramesToPlay = 400;
constexpr uint16_t kEighthTurn = SendItemEffTask::kLaunchAngle;

// The launch first moves away from the target vertically, and the curve lands on the target
// after the flight time and stays there.
TEST(SendItemPathTest, TheItemLeavesAwayFromItsTargetAndLandsOnItAfterTheFlight) {
    const struct {
        Vec2 start;
        Vec2 target;
        uint8_t flight;
        bool upward;
    } cases[] = {
        {{300, 200}, {1400, 700}, 40, true},   // target below: up first
        {{300, 900}, {1400, 150}, 40, false},  // target above: down first
        {{1500, 500}, {400, 800}, 25, true},
        {{600, 600}, {600, 600}, 10, false},   // same height counts as not below
    };
    for (const auto& c : cases) {
        const SendItemPath path = SendItemPath::Aim(c.start, c.target, c.flight, kEighthTurn);
        EXPECT_NEAR(path.velocity.x, 7.071f, 1e-2f);
        EXPECT_NEAR(std::abs(path.velocity.y), 7.071f, 1e-2f);
        const Vec2 first = path.At(1.0f);
        if (c.upward) {
            EXPECT_LT(first.y, c.start.y) << c.flight;
        } else {
            EXPECT_GT(first.y, c.start.y) << c.flight;
        }
        const Vec2 beforeLanding = path.At(static_cast<float>(c.flight) - 0.001f);
        EXPECT_NEAR(beforeLanding.x, c.target.x, 0.1f);
        EXPECT_NEAR(beforeLanding.y, c.target.y, 0.1f);
        const Vec2 after = path.At(static_cast<float>(c.flight) + 5.0f);
        EXPECT_FLOAT_EQ(after.x, c.target.x);
        EXPECT_FLOAT_EQ(after.y, c.target.y);
        const Vec2 atStart = path.At(0.0f);
        EXPECT_FLOAT_EQ(atStart.x, c.start.x);
        EXPECT_FLOAT_EQ(atStart.y, c.start.y);
    }
}

TEST(SendItemPathTest, WithoutAFlightTheItemIsOnItsTargetAtOnce) {
    const SendItemPath path = SendItemPath::Aim({100, 100}, {900, 300}, 0, kEighthTurn);
    EXPECT_FLOAT_EQ(path.acceleration.x, 0.0f);
    EXPECT_FLOAT_EQ(path.acceleration.y, 0.0f);
    EXPECT_FLOAT_EQ(path.At(0.0f).x, 900.0f);
    EXPECT_FLOAT_EQ(path.At(0.0f).y, 300.0f);
}

TEST(UseItemEffTaskTest, AGoodItemShowsTheGoodSceneAndAnyOtherKindTheBadOne) {
    EXPECT_STREQ(UseItemEffTask::SceneName(UseItemEffTask::kGood), "ui_party_eff_useitem_good");
    EXPECT_STREQ(UseItemEffTask::SceneName(UseItemEffTask::kBad), "ui_party_eff_useitem_bad");
    EXPECT_STREQ(UseItemEffTask::SceneName(7), "ui_party_eff_useitem_bad");
}

// A match with its displays on, stepped until play has begun.
class PartyItemEffectTest : public ::testing::Test {
protected:
    PartyItemEffectTest() { GameState::Reset(); }

    void Start(int32_t gameKind) {
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.seed = 77;
        setup.displays = true;
        match_ = std::make_unique<HeadlessMatch>(setup);
        ASSERT_NE(match_->GetScene(), nullptr);
        for (uint32_t i = 0; i < kFramesToPlay && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        ASSERT_EQ(match_->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }

    template <typename Task>
    int CountUnder(TaskBase* parent) const {
        int n = 0;
        for (TaskBase* t = parent->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
            if (dynamic_cast<Task*>(t) != nullptr) ++n;
        }
        return n;
    }

    std::unique_ptr<HeadlessMatch> match_;
};

// The item effects go under the field display of the display slot the party fields name;
// without a scene to play (no UI game here) they end at their first step.
TEST_F(PartyItemEffectTest, ItemEffectsGoUnderTheDisplayOfTheirSlotAndEndWithoutAScene) {
    Start(Gumo::kKindParty);
    ASSERT_NE(Gumo::GameMode::PartyMode::GetCurrent(), nullptr);
    Effect2P* effect = match_->GetScene()->GetEffect();
    ASSERT_NE(effect, nullptr);
    Field2PBase* right = nullptr;
    for (int32_t p = 0; p < 2; ++p) {
        Field2PBase* field = match_->GetScene()->GetField(p);
        ASSERT_NE(field, nullptr);
        if (field->GetDisplaySlot() == 1) right = field;
    }
    ASSERT_NE(right, nullptr);
    effect->RequestUseItem(1, UseItemEffTask::kBad, 2, 5);
    effect->RequestSendItem(1, Vec2{300, 400}, 30, 0);
    EXPECT_EQ(CountUnder<UseItemEffTask>(right), 1);
    ASSERT_EQ(CountUnder<SendItemEffTask>(right), 1);
    const auto* send = dynamic_cast<SendItemEffTask*>(right->GetFirstChild());
    for (TaskBase* t = right->GetFirstChild(); send == nullptr && t != nullptr; t = t->GetNextSibling()) {
        send = dynamic_cast<SendItemEffTask*>(t);
    }
    ASSERT_NE(send, nullptr);
    EXPECT_FLOAT_EQ(send->GetPath().target.x, right->GetAnchor().x);
    EXPECT_FLOAT_EQ(send->GetPath().target.y, right->GetAnchor().y);
    effect->RequestUseItem(9, UseItemEffTask::kGood, 2, 5);
    EXPECT_EQ(CountUnder<UseItemEffTask>(right), 1) << "no display at slot 9";
    match_->Step();
    match_->Step();
    EXPECT_EQ(CountUnder<UseItemEffTask>(right), 0);
    EXPECT_EQ(CountUnder<SendItemEffTask>(right), 0);
}

// The good and bad notices stand at the point asked for, under the display of the slot; a slot
// without a display, or a match that is not a party, shows none.
TEST_F(PartyItemEffectTest, NoticesStandAtTheirPointUnderTheDisplayOfTheirSlot) {
    const struct {
        int32_t gameKind;
        int expected;
    } cases[] = {{Gumo::kKindParty, 1}, {Gumo::kKindFever, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameKind);
        Start(c.gameKind);
        Effect2P* effect = match_->GetScene()->GetEffect();
        ASSERT_NE(effect, nullptr);
        Field2PBase* right = nullptr;
        for (int32_t p = 0; p < 2; ++p) {
            Field2PBase* field = match_->GetScene()->GetField(p);
            if (field != nullptr && field->GetDisplaySlot() == 1) right = field;
        }
        ASSERT_NE(right, nullptr);
        effect->RequestGood(1, Vec2{300, 400});
        effect->RequestBad(1, Vec2{310, 410});
        effect->RequestGood(9, Vec2{300, 400});
        EXPECT_EQ(CountUnder<GoodEffTask>(right), c.expected);
        EXPECT_EQ(CountUnder<BadEffTask>(right), c.expected);
        for (TaskBase* t = right->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
            if (const auto* good = dynamic_cast<GoodEffTask*>(t)) {
                EXPECT_FLOAT_EQ(good->GetPoint().x, 300.0f);
                EXPECT_FLOAT_EQ(good->GetPoint().y, 400.0f);
            }
        }
        match_->Step();
        match_->Step();
        EXPECT_EQ(CountUnder<PartyNoticeEffTask>(right), 0) << "no scene to play here: they end at once";
        match_.reset();
        GameState::Reset();
    }
}

TEST_F(PartyItemEffectTest, TheCellPointIsTheCellsCentreColumnAndItsTopRow) {
    Start(Gumo::kKindParty);
    Field2PBase* field = match_->GetScene()->GetField(0);
    ASSERT_NE(field, nullptr);
    const float w = field->GetInnerRect().cellSize.x * field->GetScale().x;
    const float h = field->GetInnerRect().cellSize.y * field->GetScale().y;
    const Vec2 at = UseItemEffTask::CellPoint(*field, 2, 5);
    EXPECT_FLOAT_EQ(at.x, 2.5f * w + field->GetPosition().x);
    EXPECT_FLOAT_EQ(at.y, 5.0f * h + field->GetPosition().y - h / 2.0f);
}

}  // namespace
