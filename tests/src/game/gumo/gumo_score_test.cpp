#include <gtest/gtest.h>

#include "src/game/gumo/gumo_score.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;

TEST(GumoScoreTest, OneGroupOfFourScoresForty) {
    Match match;
    Gumo::Score::Base* score = match[0].score;
    score->Reset();
    score->AddErase(1, 4);
    score->EndStep();
    score->ComputeChainBonus(1);
    EXPECT_EQ(score->GetScore(), 40u);
    EXPECT_EQ(score->GetAttackPool(), 40u);
    EXPECT_EQ(score->GetLastStepScore(), 40u);
}

TEST(GumoScoreTest, BonusesAddUpOverAChain) {
    Match match;
    Gumo::Score::Base* score = match[0].score;
    // Step 1: group of 5 (bonus 1) and a group of 4 in a second colour (colour bonus 2).
    score->Reset();
    score->AddErase(1, 5);
    score->AddErase(2, 4);
    score->EndStep();
    score->ComputeChainBonus(1);
    EXPECT_EQ(score->GetScore(), 10u * 9u * 3u);
    // Step 3: chain power 15, one group of 7 (bonus 3): 10 x 7 x 18.
    score->Reset();
    score->AddErase(3, 7);
    score->EndStep();
    score->ComputeChainBonus(3);
    EXPECT_EQ(score->GetLastStepScore(), 10u * 7u * 18u);
    EXPECT_EQ(score->GetMaxColours(), 2);
    EXPECT_EQ(score->GetMaxGroup(), 9);
}

TEST(GumoScoreTest, StepBonusIsLimitedTo999) {
    Match match;
    Gumo::Score::Base* score = match[0].score;
    score->Reset();
    score->AddErase(1, 4);
    score->EndStep();
    score->ComputeChainBonus(99);  // chain power 699 x 32 plus nothing, below the cap
    score->SetBonusPercent(200);
    score->Reset();
    score->AddErase(1, 4);
    score->EndStep();
    score->ComputeChainBonus(99);
    EXPECT_EQ(score->GetLastStepScore(), 40u * 999u);
}

TEST(GumoScoreTest, ScoreSaturatesAndShowsAllNines) {
    Match match;
    Gumo::Score::Base* score = match[0].score;
    score->AddScore(99999990, false);
    score->AddScore(100, true);
    EXPECT_EQ(score->GetScore(), 99999999u);
    score->BuildTotalDigits();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(score->GetDigits()[i], 10u);
}

TEST(GumoScoreTest, FormulaDigitsBlankLeadingZeros) {
    Match match;
    Gumo::Score::Base* score = match[0].score;
    score->Reset();
    score->AddErase(1, 4);
    score->EndStep();
    score->ComputeChainBonus(1);
    score->BuildScoreDigits();
    const uint32_t expected[8] = {0, 0, 5, 1, 11, 0, 0, 2};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(score->GetDigits()[i], expected[i]) << i;
}

TEST(GumoScoreTest, AttackPoolTurnsIntoGarbageAtTheRate) {
    Match match;
    match.manager.rules.targetPoints = 70;
    match[0].player->SetRuleBlock(match.manager.rules);
    match[0].player->UpdateOjamaRate();
    Gumo::Score::Base* score = match[0].score;
    score->Reset();
    score->SetAttackPool(450);
    EXPECT_EQ(score->TakeAttack(1, 0), 6u);
    EXPECT_EQ(score->GetAttackPool(), 30u);
}

TEST(GumoScoreTest, ShortChainsForfeitTheirPoints) {
    Match match;
    match.manager.rules.chainThreshold = 2;
    match[0].player->SetRuleBlock(match.manager.rules);
    Gumo::Score::Base* score = match[0].score;
    score->Reset();
    score->SetAttackPool(500);
    EXPECT_EQ(score->TakeAttack(1, 0), 0u);
    EXPECT_EQ(score->GetAttackPool(), 0u);
    score->SetAttackPool(500);
    EXPECT_EQ(score->TakeAttack(1, 1), 4u);  // forced: 500 / 120
}

}  // namespace

namespace {

TEST(GumoScoreBonusTest, AllClearAndBestChainBonuses) {
    GumoTest::Match match;
    auto* field = match[0].field;
    auto* score = match[0].score;
    field->SetAllClearCount(2);
    score->ComputeAllClearBonus();  // handicap 0 in the default setup: (n + 3) x n x 250
    EXPECT_EQ(score->GetAllClearBonus(), 5u * 2u * 250u);
    field->SetBestChain(7);
    score->ComputeBestChainBonus();
    EXPECT_EQ(score->GetBestChainBonus(), 7u * 7u * 2000u);
    EXPECT_EQ(score->GetFinalScore(), score->GetScore() + 2500u + 98000u);
}

}  // namespace
