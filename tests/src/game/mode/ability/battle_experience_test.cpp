#include "src/game/mode/ability/battle_experience.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "src/game/param/ability_battle_param.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/state/game_state.h"

namespace {

// Characters the player has: the three members, two others, and ids 40 and 41, which the
// unlock data cannot grant.
bool BattleExperienceTestHas(int32_t character) {
    switch (character) {
        case 1: case 2: case 3: case 4: case 6: case 40: case 41: return true;
        default: return false;
    }
}

class BattleExperienceTest : public ::testing::Test {
protected:
    BattleExperienceTest() {
        // Level k starts at k * 100 experience.
        for (uint32_t k = 0; k < 100; ++k) levelUp.experiencePoint[k] = k * 100;
        drop.winExp = 300;
        drop.loseExp = 100;
        for (uint8_t k = 0; k < 3; ++k) team.heads[k].characterId = static_cast<uint8_t>(1 + k);
        save->characterProgress[5].experience = 50;  // not had: keeps it
        save->characterProgress[6] = {99999990, 99, {}};
        save->characterProgress[40].experience = 7;
        sources.drop = &drop;
        sources.levelUp = &levelUp;
        sources.noEntryRate = 0.5f;
        sources.progress = save->characterProgress;
        sources.team = &team;
        sources.hasCharacter = &BattleExperienceTestHas;
    }

    const CharacterSkillProgress& Saved(uint32_t character) const { return save->characterProgress[character]; }

    std::unique_ptr<SaveMainBlock> save = std::make_unique<SaveMainBlock>();
    app::rfl::LevelUpParam levelUp;
    app::rfl::AdventureAbilityBattleDropItem drop;
    TeamData team;
    Ability::BattleExperienceSources sources;
};

TEST_F(BattleExperienceTest, EveryCharacterHadGainsItsShareInTheSaveAndOthersLevellingUpAreCounted) {
    struct Case {
        bool won;
        uint32_t memberExperience, memberLevel;
        uint32_t otherExperience, otherLevel;
        int32_t counted;
    };
    const Case cases[] = {{true, 300, 3, 150, 1, 1}, {false, 100, 1, 50, 0, 0}};
    for (const Case& c : cases) {
        std::memset(save->characterProgress, 0, sizeof(save->characterProgress));
        save->characterProgress[6] = {99999990, 99, {}};
        save->characterProgress[40].experience = 7;
        int32_t count = 2;
        ASSERT_TRUE(Ability::AddBattleExperience(&count, c.won, sources));
        for (uint32_t member : {1u, 2u, 3u}) {
            EXPECT_EQ(Saved(member).experience, c.memberExperience) << c.won;
            EXPECT_EQ(Saved(member).level, c.memberLevel) << "a member's level-up is not counted";
        }
        EXPECT_EQ(Saved(4).experience, c.otherExperience) << c.won;
        EXPECT_EQ(Saved(4).level, c.otherLevel) << c.won;
        EXPECT_EQ(count, 2 + c.counted) << "the count is added to";
        EXPECT_EQ(Saved(6).experience, 99999999u) << "the total stops at its maximum";
        EXPECT_EQ(Saved(6).level, 99);
        EXPECT_EQ(Saved(0).experience, 0u) << "a character not had gains nothing";
        EXPECT_EQ(Saved(40).experience, 7u) << "ids from 40 on are never had";
        EXPECT_EQ(Saved(41).experience, 0u);
    }
}

TEST_F(BattleExperienceTest, WithoutADropRecordOrALevelTableTheSaveIsLeftAlone) {
    const auto before = std::make_unique<SaveMainBlock>(*save);
    int32_t count = 0;
    Ability::BattleExperienceSources noDrop = sources;
    noDrop.drop = nullptr;
    EXPECT_FALSE(Ability::AddBattleExperience(&count, true, noDrop));
    Ability::BattleExperienceSources noTable = sources;
    noTable.levelUp = nullptr;
    EXPECT_FALSE(Ability::AddBattleExperience(&count, true, noTable));
    EXPECT_EQ(std::memcmp(before.get(), save.get(), sizeof(SaveMainBlock)), 0);
    EXPECT_EQ(count, 0);

    // Without a team every character had is outside it; a null count is allowed.
    sources.team = nullptr;
    EXPECT_TRUE(Ability::AddBattleExperience(nullptr, true, sources));
    EXPECT_EQ(Saved(1).experience, 150u);
}

TEST_F(BattleExperienceTest, TheCurrentSourcesAreThePrimarySaveAndPlayerZerosTeam) {
    GameState::Reset();
    const uint32_t first = 0;
    GetPlayerSetup(&first)->teamData = &team;
    const Ability::BattleExperienceSources current = Ability::CurrentBattleExperienceSources();
    EXPECT_EQ(current.progress.data(), GetPrimarySaveMain()->characterProgress);
    EXPECT_EQ(current.progress.size(), SaveMainBlock::kCharacterCount);
    EXPECT_EQ(current.team, &team);
    EXPECT_NE(current.hasCharacter, nullptr);
    GameState::Reset();
}

}  // namespace
