#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/klogumo/score/score_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using KloGumo::Score::Base;

class MixedScoreTest : public ::testing::Test {
protected:
    MixedScoreTest() : match_(1) {
        player_ = match_[0].player;
        score_ = std::make_unique<Base>(player_);
        score_->Reset();
    }
    uint32_t Rate() const { return player_->GetOjamaRate() == 0 ? 1 : player_->GetOjamaRate(); }

    GumoTest::Match match_;
    Gumo::Player::GumoPlayer* player_ = nullptr;
    std::unique_ptr<Base> score_;
};

TEST_F(MixedScoreTest, AttackBelowTheMinimumChainThrowsThePointsAway) {
    match_.manager.rules.chainThreshold = 2;
    player_->SetRuleBlock(match_.manager.rules);
    score_->Reset();
    score_->AddScore(10 * Rate() + 3, false);
    EXPECT_EQ(score_->TakeAttack(1, 0), 0u);
    EXPECT_EQ(score_->GetAttackPool(), 0u);
    EXPECT_EQ(score_->GetScore(), 10 * Rate() + 3);

    score_->AddScore(10 * Rate() + 3, false);
    EXPECT_EQ(score_->TakeAttack(1, 1), 10u);  // forced: the points turn into garbage
    EXPECT_EQ(score_->GetAttackPool(), 3u);
}

TEST_F(MixedScoreTest, ItemBonusesAddToTheGarbageByChain) {
    match_.manager.rules.chainThreshold = 0;
    player_->SetRuleBlock(match_.manager.rules);
    score_->Reset();
    score_->AddErase(Gumo::kKindItemCount, 1);
    score_->AddErase(Gumo::kKindItemCount, 1);
    EXPECT_EQ(score_->TakeAttack(1, 0), 6u);
    EXPECT_EQ(score_->TakeAttack(3, 0), 24u);
}

TEST_F(MixedScoreTest, EstimateUsesAtLeastTheSmallestChainBonus) {
    const uint32_t power = player_->GetChainPower(0);
    const uint32_t bonus = power < 32 ? 32 : (power > 31968 ? 31968 : power);
    EXPECT_EQ(score_->EstimateAttack(1), (bonus * 40 / 32) / Rate());
    EXPECT_EQ(score_->EstimateAttack(0), score_->EstimateAttack(1));
}

TEST_F(MixedScoreTest, ScoreAndAttackPointsSaturateTogether) {
    score_->AddScore(Base::kMaxScore - 5, false);
    score_->AddScore(100, true);
    EXPECT_EQ(score_->GetScore(), Base::kMaxScore);
    EXPECT_EQ(score_->GetAttackPool(), Base::kMaxScore);
    score_->ResetGame();
    EXPECT_EQ(score_->GetScore(), 0u);
    EXPECT_EQ(score_->GetAttackPool(), 0u);
}

TEST_F(MixedScoreTest, TotalDigitsAreStoredPlusOneAndSent) {
    match_.manager.messages.clear();
    score_->SetScore(123);
    score_->BuildTotalDigits();
    const std::vector<uint32_t> digits(score_->GetDigits(), score_->GetDigits() + 8);
    EXPECT_EQ(digits, (std::vector<uint32_t>{1, 1, 1, 1, 1, 2, 3, 4}));
    ASSERT_EQ(match_.manager.messages.size(), 1u);
    EXPECT_EQ(match_.manager.messages[0].first, 3u);
    EXPECT_EQ(match_.manager.messages[0].second.id, app::game::MsgIngameUpdateScore::kId);
    EXPECT_EQ(match_.manager.messages[0].second.payload[1], 123u);
}

TEST_F(MixedScoreTest, TotalDigitsFollowEveryChangeOfTheScoreAndTheFormulaDisplay) {
    // Each change, then the total digits, which must read as if built by a fresh score.
    struct Change {
        const char* name;
        void (*apply)(Base& score);
    };
    const Change changes[] = {
        {"nothing", [](Base&) {}},
        {"points added", [](Base& s) { s.AddScore(4567, true); }},
        {"nothing again", [](Base&) {}},
        {"score set", [](Base& s) { s.SetScore(89); }},
        {"formula shown", [](Base& s) {
             s.AddErase(1, 4);
             s.EndStep();
             s.ComputeChainBonus(1);
             s.BuildScoreDigits();
         }},
        {"formula shown, score unchanged", [](Base& s) { s.BuildScoreDigits(); }},
        {"game reset", [](Base& s) { s.ResetGame(); }},
        {"saturated", [](Base& s) { s.AddScore(Base::kMaxScore, false); }},
    };
    for (const Change& change : changes) {
        change.apply(*score_);
        match_.manager.messages.clear();
        score_->BuildTotalDigits();
        // The score goes to the display every time, changed or not.
        ASSERT_EQ(match_.manager.messages.size(), 1u) << change.name;
        EXPECT_EQ(match_.manager.messages[0].second.id, app::game::MsgIngameUpdateScore::kId) << change.name;
        EXPECT_EQ(match_.manager.messages[0].second.payload[1], score_->GetScore()) << change.name;
        Base fresh(player_);
        fresh.SetScore(score_->GetScore());
        fresh.BuildTotalDigits();
        const std::vector<uint32_t> digits(score_->GetDigits(), score_->GetDigits() + Base::kDigitCount);
        const std::vector<uint32_t> expected(fresh.GetDigits(), fresh.GetDigits() + Base::kDigitCount);
        EXPECT_EQ(digits, expected) << change.name;
    }
}

TEST_F(MixedScoreTest, AStepScoresItsFormulaAndShowsValueTimesBonus) {
    score_->AddErase(1, 4);
    score_->AddErase(2, 4);
    score_->EndStep();
    EXPECT_EQ(score_->GetColourCount(), 2u);
    EXPECT_EQ(score_->GetMaxGroup(), 8u);
    score_->ComputeChainBonus(1);
    EXPECT_EQ(score_->GetFormulaValue(), 80u);
    EXPECT_EQ(score_->GetScore(), (80u * score_->GetBonusSum()) >> 5);
    match_.manager.messages.clear();
    score_->BuildScoreDigits();
    const uint32_t bonus = score_->GetBonusSum() / 32;
    const uint32_t* d = score_->GetDigits();
    EXPECT_EQ(d[0], 0u);  // leading zeros are blank
    EXPECT_EQ(d[1], 0u);
    EXPECT_EQ(d[2], 9u);  // 8 + 1
    EXPECT_EQ(d[3], 1u);  // 0 + 1
    EXPECT_EQ(d[4], 11u);
    EXPECT_EQ(d[7], bonus % 10 + 1);
    ASSERT_EQ(match_.manager.messages.size(), 1u);
    EXPECT_EQ(match_.manager.messages[0].second.id, app::game::MsgIngameUpdateFomula::kId);
    EXPECT_EQ(match_.manager.messages[0].second.payload[2], bonus);
}

TEST_F(MixedScoreTest, ALineClearStepCountsNoColours) {
    score_->AddExtraCount(4);
    score_->EndStep();
    EXPECT_EQ(score_->GetStepColours(), Base::kExtraFlag);
    EXPECT_EQ(score_->GetGameColours(), 0u);
    EXPECT_EQ(score_->GetColourCount(), 0u);
    EXPECT_EQ(score_->GetBonusSum(), 0u);
}

TEST_F(MixedScoreTest, CloneIsAFreshScoreOfTheSamePlayer) {
    score_->AddScore(500, true);
    std::unique_ptr<Gumo::Score::IBase> clone(score_->Clone());
    EXPECT_EQ(clone->GetScore(), 0u);
    EXPECT_EQ(clone->GetAttackBonus(100), 0u);
}

}  // namespace
