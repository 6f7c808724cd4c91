#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/trigger_search_cache.h"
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

namespace {

using Erase = Gumo::ChainSimulate::TriggerSearchCache::Erase;

// Everything of a score a later count or the display reads.
std::vector<uint32_t> ScoreState(const Gumo::Score::Base& score) {
    std::vector<uint32_t> state = {score.GetScore(),       score.GetAttackPool(),   score.GetStepErased(),
                                   score.GetMaxGroup(),    score.GetTotalErased(),  score.GetColourCount(),
                                   score.GetMaxColours(),  score.GetStepColours(),  score.GetGameColours(),
                                   score.GetLastStepScore(), score.GetStepBonus(),  score.GetEraseTerm(),
                                   score.GetLastExtra(),   score.GetExtraTotal(),   score.GetBonusPercent()};
    for (uint32_t colour = 0; colour < 5; ++colour) state.push_back(score.GetColourErased(colour));
    return state;
}

// A chain's steps counted one call after the other, as the simulator counts them on its cells.
uint32_t CountStepByStep(Gumo::Score::Base* score, const std::vector<Erase>& erases, bool endsWithReset, uint8_t* chain,
                         int32_t* colourSquares) {
    uint32_t sent = 0;
    for (size_t i = 0; i < erases.size();) {
        score->Reset();
        for (bool stepEnded = false; i < erases.size() && !stepEnded; ++i) {
            score->AddErase(erases[i].kind, erases[i].size);
            stepEnded = erases[i].endsStep != 0;
        }
        if (*chain < 255) ++*chain;
        score->EndStep();
        *colourSquares += score->GetColourCount() * score->GetColourCount();
        score->ComputeChainBonus(*chain);
        sent += score->TakeAttack(*chain, 0);
    }
    if (endsWithReset) score->Reset();
    return sent;
}

TEST(GumoScoreChainTest, CountsAChainsStepsInOneCallAsStepByStep) {
    GumoTest::Match match;
    match.manager.rules.targetPoints = 70;
    match.manager.rules.chainThreshold = 2;
    match[0].player->SetRuleBlock(match.manager.rules);
    match[0].player->UpdateOjamaRate();
    Gumo::Score::Base* stepped = match[0].score;
    auto* counted = static_cast<Gumo::Score::Base*>(stepped->Clone());  // a work of the player, freed with it
    std::mt19937 random(7);
    // One chain after the other on the same two scores, so that the counts past their caps
    // (the erased totals, the pool, the score) are reached too.
    for (uint32_t trial = 0; trial < 4000; ++trial) {
        const uint32_t pool = random() % 4 == 0 ? random() % 100000000 : random() % 2000;
        const auto percent = static_cast<uint8_t>(random() % 3 == 0 ? random() % 250 : 0);
        for (Gumo::Score::Base* score : {stepped, counted}) {
            score->SetAttackPool(pool);
            score->SetBonusPercent(percent);
        }
        std::vector<Erase> erases;
        const uint32_t steps = random() % 20;
        for (uint32_t step = 0; step < steps; ++step) {
            const uint32_t groups = 1 + random() % 4;
            for (uint32_t group = 0; group < groups; ++group) {
                // Now and then garbage or an item among the colours, and groups past the bonus table.
                const auto kind = static_cast<uint8_t>(random() % 16 == 0 ? 6 + random() % 20 : 1 + random() % 5);
                const auto size = static_cast<uint16_t>(random() % 8 == 0 ? random() % 70000 : 2 + random() % 12);
                erases.push_back({kind, static_cast<uint8_t>(group + 1 == groups ? 1 : 0), size});
            }
        }
        // Now and then the last step unmarked: the end of the groups ends it.
        if (!erases.empty() && random() % 8 == 0) erases.back().endsStep = 0;
        const bool endsWithReset = random() % 2 == 0;
        const auto first = static_cast<uint8_t>(random() % 6 == 0 ? 250 + random() % 6 : random() % 2);
        uint8_t steppedChain = first;
        uint8_t countedChain = first;
        int32_t steppedSquares = 0;
        int32_t countedSquares = 0;
        const uint32_t expected = CountStepByStep(stepped, erases, endsWithReset, &steppedChain, &steppedSquares);
        const uint32_t sent =
            counted->CountChainSteps(erases.data(), static_cast<uint32_t>(erases.size()), endsWithReset, &countedChain, &countedSquares);
        ASSERT_EQ(sent, expected) << "trial " << trial;
        ASSERT_EQ(countedChain, steppedChain) << "trial " << trial;
        ASSERT_EQ(countedSquares, steppedSquares) << "trial " << trial;
        ASSERT_EQ(ScoreState(*counted), ScoreState(*stepped)) << "trial " << trial;
        if (random() % 16 == 0) {
            stepped->ResetGame();
            counted->ResetGame();
        }
    }
}

}  // namespace

namespace {

using Erase = Gumo::ChainSimulate::TriggerSearchCache::Erase;

std::vector<uint32_t> FullScoreState(const Gumo::Score::Base& score) {
    std::vector<uint32_t> state = {score.GetScore(),         score.GetAttackPool(),  score.GetStepErased(),  score.GetMaxGroup(),
                                   score.GetTotalErased(),   score.GetColourCount(), score.GetMaxColours(),  score.GetStepColours(),
                                   score.GetGameColours(),   score.GetLastStepScore(), score.GetStepBonus(), score.GetEraseTerm(),
                                   score.GetLastExtra(),     score.GetExtraTotal(),  score.GetBonusPercent()};
    for (uint32_t colour = 0; colour < 5; ++colour) state.push_back(score.GetColourErased(colour));
    return state;
}

// A score that remembers the chains it counted against one counting each in full: the chains
// come from a small pool, so most are counted again, with the score's state, the owner's rate
// and chain powers and the rules changing between them now and then.
TEST(GumoScoreChainTest, AnswersAChainCountedLatelyAsCountingItInFull) {
    GumoTest::Match match;
    match.manager.rules.targetPoints = 70;
    match.manager.rules.chainThreshold = 2;
    Gumo::Player::GumoPlayerBase* player = match[0].player;
    player->SetRuleBlock(match.manager.rules);
    player->UpdateOjamaRate();
    auto* full = static_cast<Gumo::Score::Base*>(match[0].score->Clone());  // works of the player, freed with it
    auto* remembering = static_cast<Gumo::Score::Base*>(match[0].score->Clone());
    full->SetReferenceCounting(true);
    std::mt19937 random(11);
    std::vector<std::vector<Erase>> chains;
    for (uint32_t i = 0; i < 24; ++i) {
        std::vector<Erase> erases;
        // Up to the longest chain kept, and now and then one longer.
        const uint32_t groups = i == 0 ? 40 : 1 + random() % 12;
        for (uint32_t group = 0; group < groups; ++group) {
            const auto kind = static_cast<uint8_t>(random() % 10 == 0 ? 6 + random() % 20 : 1 + random() % 5);
            const auto size = static_cast<uint16_t>(random() % 10 == 0 ? random() % 70000 : random() % 14);
            erases.push_back({kind, static_cast<uint8_t>(random() % 2), size});
        }
        chains.push_back(erases);
    }
    const uint32_t pools[] = {0, 130, 4000, 99999990};
    uint32_t remembered = 0;
    for (uint32_t trial = 0; trial < 20000; ++trial) {
        const std::vector<Erase>& erases = chains[random() % chains.size()];
        if (random() % 4 == 0) {
            const uint32_t pool = pools[random() % std::size(pools)];
            const auto percent = static_cast<uint8_t>(random() % 3 == 0 ? 50 : 0);
            for (Gumo::Score::Base* score : {full, remembering}) {
                score->SetAttackPool(pool);
                score->SetBonusPercent(percent);
            }
        }
        if (random() % 64 == 0) {
            // Counts near and past their caps, and a new game.
            const auto total = static_cast<uint16_t>(random() % 2 == 0 ? 9990 : 12000 + random() % 100);
            const uint32_t colour = random() % 5;
            for (Gumo::Score::Base* score : {full, remembering}) {
                score->SetTotalErased(total);
                score->SetColourErased(colour, total);
                score->ResetGame();
            }
        }
        if (random() % 200 == 0) {
            match.manager.rules.targetPoints = 70 + random() % 3 * 50;
            match.manager.rules.chainThreshold = random() % 3;
            player->SetRuleBlock(match.manager.rules);
            player->UpdateOjamaRate();
            player->SetChainPowerStep(random() % 3);
        }
        const bool endsWithReset = random() % 2 == 0;
        const auto first = static_cast<uint8_t>(random() % 8 == 0 ? 20 + random() % 236 : random() % 2);
        uint8_t fullChain = first;
        uint8_t rememberedChain = first;
        int32_t fullSquares = static_cast<int32_t>(trial % 7);
        int32_t rememberedSquares = fullSquares;
        const std::vector<uint32_t> before = FullScoreState(*remembering);
        const uint32_t expected = full->CountChainSteps(erases.data(), static_cast<uint32_t>(erases.size()), endsWithReset,
                                                        &fullChain, &fullSquares);
        const uint32_t sent = remembering->CountChainSteps(erases.data(), static_cast<uint32_t>(erases.size()), endsWithReset,
                                                           &rememberedChain, &rememberedSquares);
        ASSERT_EQ(sent, expected) << "trial " << trial;
        ASSERT_EQ(rememberedChain, fullChain) << "trial " << trial;
        ASSERT_EQ(rememberedSquares, fullSquares) << "trial " << trial;
        ASSERT_EQ(FullScoreState(*remembering), FullScoreState(*full)) << "trial " << trial;
        remembered += before == FullScoreState(*remembering) ? 0 : 1;
    }
    EXPECT_GT(remembered, 1000u);
}

}  // namespace

namespace {

using Erase = Gumo::ChainSimulate::TriggerSearchCache::Erase;

// The erased counts: the total and each colour's.
std::vector<uint32_t> ErasedCounts(const Gumo::Score::Base& score) {
    std::vector<uint32_t> counts = {score.GetTotalErased()};
    for (uint32_t colour = 0; colour < 5; ++colour) counts.push_back(score.GetColourErased(colour));
    return counts;
}

// Every trace of a score but its erased counts.
std::vector<uint32_t> TracesButErasedCounts(const Gumo::Score::Base& score) {
    return {score.GetScore(),         score.GetAttackPool(),     score.GetStepErased(), score.GetMaxGroup(),
            score.GetColourCount(),   score.GetMaxColours(),     score.GetStepColours(), score.GetGameColours(),
            score.GetLastStepScore(), score.GetStepBonus(),      score.GetEraseTerm(),  score.GetLastExtra(),
            score.GetExtraTotal(),    score.GetBonusPercent()};
}

struct UnkeptCountsCase {
    const char* name;
    bool referenceCounting;  // every chain counted in full, else answered from memory where it can be
    bool countedBeforehand;  // each chain counted once while the erased counts were still kept
};

class ErasedCountsUnkeptTest : public ::testing::TestWithParam<UnkeptCountsCase> {};

// A score that keeps no erased counts leaves them where they stood, a chain it remembers from
// the time it kept them included, and counts every other trace as one that keeps them.
TEST_P(ErasedCountsUnkeptTest, CountsEveryOtherTraceAsAScoreThatKeepsThem) {
    GumoTest::Match match;
    match.manager.rules.chainThreshold = 2;
    match[0].player->SetRuleBlock(match.manager.rules);
    match[0].player->UpdateOjamaRate();
    auto* keeping = static_cast<Gumo::Score::Base*>(match[0].score->Clone());  // works of the player, freed with it
    auto* unkept = static_cast<Gumo::Score::Base*>(match[0].score->Clone());
    const std::vector<std::vector<Erase>> chains = {
        {{1, 1, 4}},
        {{2, 0, 5}, {3, 1, 4}, {1, 1, 6}},
        {{4, 1, 4}, {6, 1, 1}, {5, 0, 7}, {2, 1, 4}},
    };
    for (Gumo::Score::Base* score : {keeping, unkept}) {
        score->SetReferenceCounting(GetParam().referenceCounting);
        score->SetTotalErased(17);
        score->SetColourErased(2, 9);
    }
    auto countBoth = [&](const std::vector<Erase>& erases, Gumo::Score::Base* only) {
        for (Gumo::Score::Base* score : {keeping, unkept}) {
            if (only != nullptr && score != only) continue;
            score->ResetGame();
            score->SetAttackPool(250);
            uint8_t chain = 0;
            int32_t squares = 0;
            (void)score->CountChainSteps(erases.data(), static_cast<uint32_t>(erases.size()), true, &chain, &squares);
        }
    };
    if (GetParam().countedBeforehand) {
        for (const std::vector<Erase>& erases : chains) countBoth(erases, unkept);
        unkept->SetTotalErased(17);
        for (uint32_t colour = 0; colour < 5; ++colour) unkept->SetColourErased(colour, colour == 2 ? 9 : 0);
    }
    unkept->KeepNoErasedCounts();
    const std::vector<uint32_t> unkeptBefore = ErasedCounts(*unkept);
    for (const std::vector<Erase>& erases : chains) {
        countBoth(erases, nullptr);
        EXPECT_EQ(TracesButErasedCounts(*unkept), TracesButErasedCounts(*keeping)) << GetParam().name;
        EXPECT_EQ(ErasedCounts(*unkept), unkeptBefore) << GetParam().name;
    }
    EXPECT_NE(ErasedCounts(*keeping), unkeptBefore) << "the score that keeps them counts them";
    // Step by step the same.
    unkept->Reset();
    unkept->AddErase(1, 5);
    EXPECT_EQ(ErasedCounts(*unkept), unkeptBefore) << GetParam().name;
}

const UnkeptCountsCase kUnkeptCountsCases[] = {
    {"counted in full", true, false},
    {"answered from memory", false, false},
    {"remembered from when they were kept", false, true},
};

INSTANTIATE_TEST_SUITE_P(GumoScoreChainTest, ErasedCountsUnkeptTest, ::testing::ValuesIn(kUnkeptCountsCases),
                         [](const ::testing::TestParamInfo<UnkeptCountsCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
