#include <gtest/gtest.h>

#include <vector>

#include "src/game/mode/ability/team_stats.h"

namespace {

using namespace Ability;

OwnedItemCard TeamStatsCard(uint16_t id, uint8_t level, uint8_t category, uint8_t base, bool bonus) {
    OwnedItemCard card;
    card.id = id;
    card.record.level = level;
    card.record.category = category;
    card.record.baseValue = base;
    card.record.bonusFlag = bonus ? 1 : 0;
    return card;
}

TEST(TeamStatsTest, StrengthWeighsLevelsAndCardLevelsAndStaysInRange) {
    const std::vector<OwnedItemCard> cards = {TeamStatsCard(1, 15, 1, 0, false), TeamStatsCard(2, 15, 1, 0, false),
                                              TeamStatsCard(3, 10, 1, 0, false), TeamStatsCard(4, 0, 1, 0, false)};
    EXPECT_EQ(ComputeTeamStrength({50, 40, 30}, cards), 48);
    EXPECT_EQ(ComputeTeamStrength({1, 1, 1}, {}), 1);
    EXPECT_EQ(ComputeTeamStrength({0, 0, 0}, {}), 1) << "never below 1";
    const std::vector<OwnedItemCard> strong(4, TeamStatsCard(5, 15, 1, 0, false));
    EXPECT_EQ(ComputeTeamStrength({255, 255, 255}, strong), 100) << "never above 100";
    const std::vector<OwnedItemCard> empty(4, TeamStatsCard(OwnedItemCard::kNoId, 15, 1, 0, false));
    EXPECT_EQ(ComputeTeamStrength({50, 40, 30}, empty), 28) << "empty card slots add no levels";
}

TEST(TeamStatsTest, CardSumsCountValidCardsAndTheSetBonusTruncates) {
    std::vector<OwnedItemCard> cards = {TeamStatsCard(1, 3, 1, 100, true), TeamStatsCard(2, 3, 1, 5, true)};
    TeamStats stats{};
    ASSERT_TRUE(SumItemCards(&stats, cards));
    EXPECT_EQ(stats[kStatHp], 115) << "105 x 1.1 = 115.5 truncated";

    cards[1].record.bonusFlag = 0;
    stats = {};
    SumItemCards(&stats, cards);
    EXPECT_EQ(stats[kStatHp], 105) << "one bonus card gives no bonus";

    std::vector<OwnedItemCard> ignored = {TeamStatsCard(1, 16, 1, 50, true), TeamStatsCard(2, 1, 0, 50, true),
                                          TeamStatsCard(3, 1, 6, 50, true),
                                          TeamStatsCard(OwnedItemCard::kNoId, 1, 1, 50, true)};
    stats = {7, 0, 0, 0, 0};
    SumItemCards(&stats, ignored);
    EXPECT_EQ(stats, (TeamStats{7, 0, 0, 0, 0})) << "level 16, category 0 or 6 and empty records add nothing";

    OwnedItemCard skilled = TeamStatsCard(9, 1, 3, 10, false);
    skilled.record.skills[0] = {2.9f, 2, {}};
    skilled.record.skills[1] = {4.5f, 6, {}};
    skilled.record.skills[2] = {9.0f, 7, {}};
    stats = {};
    SumItemCards(&stats, std::span(&skilled, 1));
    EXPECT_EQ(stats, (TeamStats{0, 2, 14, 4, 4}));
    EXPECT_FALSE(SumItemCards(nullptr, cards));
}

TEST(TeamStatsTest, LevelStatsInterpolateAndCapAtTheTopLevel) {
    CharaPersonalStatusParam param;
    param.stats[kStatHp] = {100, 1090};
    param.stats[kStatMp] = {10, 10};
    EXPECT_EQ(GetCharacterStatsAtLevel(param, 0)[kStatHp], 100);
    EXPECT_EQ(GetCharacterStatsAtLevel(param, 99)[kStatHp], 1090);
    EXPECT_EQ(GetCharacterStatsAtLevel(param, 120)[kStatHp], 1090);
    EXPECT_EQ(GetCharacterStatsAtLevel(param, 50)[kStatHp], 600);
    EXPECT_EQ(GetCharacterStatsAtLevel(param, 50)[kStatMp], 10);

    TeamStats stats = {100, 33, 0, 10, 7};
    ApplyAutoSkillBonus(stats, {10, 10, 0, 0, 50});
    EXPECT_EQ(stats, (TeamStats{110, 36, 0, 10, 10}));
}

TEST(TeamStatsTest, ExperienceIsCappedAndLevelsFollowTheTable) {
    EXPECT_EQ(AddExperience(99999990, 100), kMaxExperience);
    EXPECT_EQ(AddExperience(0xFFFFFFF0u, 0xFFu), kMaxExperience) << "no wrap-around";
    EXPECT_EQ(GainedExperience(101, true, 0.5f), 101u);
    EXPECT_EQ(GainedExperience(101, false, 0.5f), 50u);

    LevelUpTable table{};
    for (size_t k = 0; k < table.size(); ++k) table[k] = static_cast<uint32_t>(k * 100);
    EXPECT_EQ(LevelForExperience(0, table), 0);
    EXPECT_EQ(LevelForExperience(150, table), 1) << "the first entry above is entry 2";
    EXPECT_EQ(LevelForExperience(200, table), 2);
    EXPECT_EQ(LevelForExperience(9900, table), kMaxCharacterLevel) << "reaching the last entry is level 99";
}

TEST(TeamStatsTest, BossDifficultyNeedsAStrongEnoughSavedTeam) {
    const std::vector<int32_t> weak = {10, 84, 3};
    const std::vector<int32_t> strong = {10, 85};
    EXPECT_FALSE(HasTeamForBossDifficulty(weak, 3, false));
    EXPECT_TRUE(HasTeamForBossDifficulty(strong, 3, false));
    EXPECT_TRUE(HasTeamForBossDifficulty(weak, 3, true));
    EXPECT_TRUE(HasTeamForBossDifficulty(weak, 2, false));
    EXPECT_EQ(BossDifficultyThreshold(0), 1);
    EXPECT_FALSE(HasTeamForBossDifficulty({}, 0, false));
}

}  // namespace
