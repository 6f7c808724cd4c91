#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "src/game/mode/ability/team_data_build.h"
#include "src/game/param/ability_param.h"

namespace {

using Ability::TeamStats;

// Three characters with distinct stat ranges per stat, so a stat landing in the wrong place
// shows, and their skills: character 3 raises HP, 5 attack, 7 HP again.
class TeamDataBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        param_ = std::make_unique<app::rfl::AbilityParam>();
        for (int id : {3, 5, 7}) {
            app::rfl::CharaPersonalStatusParam& status = (&param_->charaStatus.chr00)[id];
            status.hp = {100, 1090};
            status.mp = {10, 109};
            status.atk = {20, 218};
            status.def = {30, 327};
            status.rec = {40, 436};
        }
        SetSkills(3, {0, 25, 30}, 0, {10, 20, 30});
        SetSkills(5, {8, 9, 10}, 2, {5, 15, 25});
        SetSkills(7, {31, 22, 22}, 0, {1, 2, 3});

        progress_.fill({});
        progress_[3].level = 9;
        progress_[5].level = 0;
        progress_[7].level = 98;
        for (ItemCardData& card : owned_) card.Clear();
        owned_[4] = Card(4, 3, 1, 50);
        owned_[9] = Card(9, 15, 3, 20);

        saved_ = {};
        saved_.members[0] = {3, 1, 0, {}};
        saved_.members[1] = {5, 0, 0x03, {}};
        saved_.members[2] = {7, 1, 0, {}};
        saved_.cardIds[0] = 4;
        saved_.cardIds[1] = 9;
        saved_.cardIds[2] = ItemCardData::kNoCard;
        saved_.cardIds[3] = 12;  // names an empty slot
        saved_.byte56 = 1;
    }

    void SetSkills(int id, std::array<int8_t, 3> special, int32_t autoType, std::array<int32_t, 3> up) {
        app::rfl::SkillTypeData& type = (&param_->charaAbility.chr00)[id];
        for (size_t k = 0; k < 3; ++k) {
            type.spSkill.skill[k] = special[k];
            type.autoSkill.paramUpValue[k] = up[k];
        }
        type.autoSkill.skill = autoType;
    }

    static ItemCardData Card(uint16_t id, uint8_t level, uint8_t category, uint8_t base) {
        ItemCardData card;
        card.Clear();
        card.cardId = id;
        card.level = level;
        card.categoryType = category;
        card.baseValue = base;
        card.bonusFlag = 1;
        return card;
    }

    Ability::TeamSources Sources() const { return {param_.get(), progress_, owned_}; }

    std::unique_ptr<app::rfl::AbilityParam> param_;
    std::array<CharacterSkillProgress, SaveMainBlock::kCharacterCount> progress_{};
    std::array<ItemCardData, SaveMainBlock::kItemCardCount> owned_{};
    SavedSkillBattleTeam saved_{};
};

TEST_F(TeamDataBuildTest, BuildTeamDataFillsMembersSkillsCardsAndStats) {
    TeamData team;
    Ability::BuildTeamData(team, saved_, Sources());

    EXPECT_EQ(team.heads[0].characterId, 3);
    EXPECT_EQ(team.heads[0].level, 9);
    EXPECT_EQ(team.heads[1].flags, 1) << "only the voice bit is carried";
    EXPECT_EQ(team.heads[2].level, 98);

    // Skill entries: id, strength level, slot.
    EXPECT_EQ(team.extras[0].style, 25);
    EXPECT_EQ(team.extras[0].valueA, 0xFF) << "slot 1 is locked below level 20";
    EXPECT_EQ(team.extras[1].style, 8);
    EXPECT_EQ(team.extras[1].valueA, 0);
    EXPECT_EQ(team.extras[2].style, 22);
    EXPECT_EQ(team.extras[2].valueA, 2);
    EXPECT_EQ(team.extras[2].valueD, 2) << "the slot is the last place the skill stands in the list";
    EXPECT_EQ(team.byte672, 1) << "style";

    EXPECT_EQ(team.itemCards[0].cardId, 4);
    EXPECT_EQ(team.itemCards[1].baseValue, 20);
    EXPECT_EQ(team.itemCards[2].cardId, ItemCardData::kNoCard);
    EXPECT_EQ(team.itemCards[3].cardId, ItemCardData::kNoCard) << "an id naming an empty slot gives no card";

    // Members {1370, 137, 274, 411, 548}; cards HP 50 and ATK 20 raised by the two-card set
    // bonus to 55 and 22; then HP +13% (10% + 3%) and ATK +5%, rounded down.
    const std::array<uint16_t, 5> expected{1610, 137, 310, 411, 548};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(team.values[i], expected[i]) << "stat " << i;

    TeamStats total{};
    ASSERT_TRUE(Ability::GetTeamTotalStats(team, &total));
    EXPECT_EQ(total, (TeamStats{1665, 137, 332, 411, 548})) << "stored stats plus the cards";
    EXPECT_FALSE(Ability::GetTeamTotalStats(team, nullptr));
}

TEST_F(TeamDataBuildTest, StatsWithReplacedMembersOrCards) {
    TeamStats stats{};
    const std::array<uint8_t, 3> others{5, 5, 5};
    ASSERT_TRUE(Ability::ComputeTeamStatsWith(saved_, &stats, others, {}, Sources()));
    EXPECT_EQ(stats, (TeamStats{355, 30, 94, 90, 120})) << "three minima, the saved cards, ATK +15%";

    std::array<ItemCardData, 4> noCards;
    for (ItemCardData& card : noCards) card.Clear();
    ASSERT_TRUE(Ability::ComputeTeamStatsWith(saved_, &stats, {}, noCards, Sources()));
    EXPECT_EQ(stats, (TeamStats{1548, 137, 287, 411, 548}));

    const std::array<uint8_t, 2> twoMembers{5, 5};
    EXPECT_FALSE(Ability::ComputeTeamStatsWith(saved_, &stats, twoMembers, {}, Sources()));
    EXPECT_FALSE(Ability::ComputeTeamStatsWith(saved_, &stats, {}, std::span(noCards).first(3), Sources()));
    EXPECT_FALSE(Ability::ComputeTeamStatsWith(saved_, nullptr, {}, {}, Sources()));
}

TEST_F(TeamDataBuildTest, StrengthOfSavedTeamsAndBossDifficulty) {
    // Levels 10 + 1 + 99 weigh floor(0.234 x 110) = 25, card levels 3 + 15 give 9.
    EXPECT_EQ(Ability::GetSavedTeamStrength(saved_, Sources()), 34);
    TeamData team;
    Ability::BuildTeamData(team, saved_, Sources());
    EXPECT_EQ(Ability::GetTeamStrength(team), 34);

    const std::array<SavedSkillBattleTeam, 2> teams{SavedSkillBattleTeam{}, saved_};
    EXPECT_TRUE(Ability::HasTeamForBossDifficulty(0, teams, Sources(), false));
    EXPECT_FALSE(Ability::HasTeamForBossDifficulty(1, teams, Sources(), false)) << "needs 40";
    EXPECT_TRUE(Ability::HasTeamForBossDifficulty(1, teams, Sources(), true));
}

TEST(TeamDataBuildLevels, SkillSlotsOpenAndStrengthenWithTheCharacterLevel) {
    struct Case {
        uint32_t slot;
        int32_t level;
        int32_t strength;
    };
    const std::vector<Case> cases = {{0, 1, 0},  {0, 4, 0},   {0, 5, 1},  {0, 10, 2}, {1, 19, -1}, {1, 20, 0},
                                     {1, 25, 1}, {1, 30, 2},  {2, 39, -1}, {2, 40, 0}, {2, 45, 1},  {2, 50, 2}};
    for (const Case& c : cases) EXPECT_EQ(Ability::SpecialSkillLevelAt(c.slot, c.level), c.strength) << c.slot << "/" << c.level;
    EXPECT_EQ(Ability::AutoSkillLevelAt(14), 0);
    EXPECT_EQ(Ability::AutoSkillLevelAt(15), 1);
    EXPECT_EQ(Ability::AutoSkillLevelAt(34), 1);
    EXPECT_EQ(Ability::AutoSkillLevelAt(35), 2);

    std::array<CharacterSkillProgress, 42> progress{};
    progress[41].level = 60;
    const Ability::TeamSources sources{nullptr, progress, {}};
    EXPECT_EQ(Ability::GetCharacterLevel(sources, 41), 61);
    EXPECT_EQ(Ability::GetCharacterLevel(sources, 42), 1) << "no progress entry";
}

TEST(TeamDataBuildDefaults, WithoutParametersCharactersUseTheBuiltInRecords) {
    const app::rfl::CharaPersonalStatusParam& status = Ability::GetCharaStatus(nullptr, 3);
    EXPECT_EQ(status.hp.minValue, 1);
    EXPECT_EQ(status.rec.maxValue, 999);
    const app::rfl::SkillTypeData& type = Ability::GetCharaSkillType(nullptr, 3);
    EXPECT_EQ(type.spSkill.skill[0], -1);
    EXPECT_EQ(type.spSkill.voiceType[2], 43);

    auto param = std::make_unique<app::rfl::AbilityParam>();
    param->charaAbility.unknown.autoSkill.paramUpValue[0] = 77;
    EXPECT_EQ(Ability::GetCharaSkillType(param.get(), 40).autoSkill.paramUpValue[0], 77) << "out of range reads unknown";
    EXPECT_EQ(Ability::GetCharaSkillType(param.get(), -1).autoSkill.paramUpValue[0], 77);
}

TEST(TeamDataBuildCards, TheSaveRecordAndTheSkillBattleViewAgreeByteForByte) {
    ItemCardData data;
    data.Clear();
    data.level = 7;
    data.categoryType = 4;
    data.baseValue = 99;
    data.bonusFlag = 1;
    data.isValid = 1;
    data.index = 12;
    data.cardId = 212;
    data.skills[6] = {2.5f, 24, {}};
    const Ability::OwnedItemCard owned = Ability::ToOwnedItemCard(data);
    EXPECT_EQ(owned.record.bonusFlag, 1);
    EXPECT_EQ(owned.record.contentFlag, 1);
    EXPECT_EQ(owned.record.contentItem, 12);
    EXPECT_EQ(owned.id, 212);
    EXPECT_EQ(owned.record.skills[6].type, 24);
    const ItemCardData back = Ability::ToItemCardData(owned);
    EXPECT_EQ(std::memcmp(&back, &data, sizeof(data)), 0);
}

}  // namespace
