#include <gtest/gtest.h>

#include "src/game/mode/big_bang_field.h"

namespace {

using Gumo::GameMode::BigBang::NextSeedLength;
using Gumo::GameMode::BigBang::SeedLengthStep;

struct SeedCase {
    const char* name;
    int32_t seedLength;
    int32_t lastChain;
    bool extraChain;
    bool fourBlock;
    bool patternCleared;
    int32_t next;
    uint32_t voice;
    int32_t shown;
};

class BigBangSeedLengthTest : public ::testing::TestWithParam<SeedCase> {};

TEST_P(BigBangSeedLengthTest, ThePatternGrowsAfterASuccessAndShrinksAfterAMiss) {
    const SeedCase& c = GetParam();
    const SeedLengthStep step = NextSeedLength(c.seedLength, c.lastChain, c.extraChain, c.fourBlock, c.patternCleared);
    EXPECT_EQ(step.seedLength, c.next);
    EXPECT_EQ(step.voice, c.voice);
    EXPECT_EQ(step.shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BigBangSeedLengthTest,
    ::testing::Values(SeedCase{"FiredWholeGrowsByOne", 6, 6, false, false, false, 7, 18, 1},
                      SeedCase{"MissedWithTwo", 6, 2, false, false, false, 5, 19, 0},
                      SeedCase{"ShortestBeaten", 3, 3, false, false, false, 4, 18, 1},
                      SeedCase{"LostShortestBlob", 3, 0, false, false, false, 3, 19, 0},
                      SeedCase{"FourBlockHeldQuietly", 3, 2, false, true, false, 3, 0, -1},
                      SeedCase{"FourBlockClearedCountsAsBeaten", 6, 0, false, true, true, 5, 18, 1},
                      SeedCase{"ExtraChainBeatsWithoutShowing", 6, 5, true, false, false, 7, 18, -1},
                      SeedCase{"CappedAtFifteen", 15, 19, false, false, false, 15, 18, 1},
                      SeedCase{"FiredShortKeepsItsLength", 6, 5, false, false, false, 6, 19, 0}),
    [](const ::testing::TestParamInfo<SeedCase>& info) { return std::string(info.param.name); });

}  // namespace
