#include <gtest/gtest.h>

#include <memory>

#include "src/game/mode/ability/ability_skill_voice.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/state/team_data.h"

namespace {

// Member 0 is character 4, member 1 character 9 with its other voice and its third special
// skill, member 2 is empty.
TeamData SkillVoiceTeam() {
    TeamData team;
    team.heads[0] = {4, 10, 0};
    team.heads[1] = {9, 30, 1};
    team.extras[0] = {25, 0, 0};
    team.extras[1] = {22, 2, 2};
    return team;
}

TEST(AbilitySkillVoiceTest, TheUserOfTheSlotCallsOutItsSpecialSkillsVoice) {
    auto params = std::make_unique<app::rfl::AbilityParam>();
    params->charaAbility.chr04.spSkill.voiceType[0] = 44;
    params->charaAbility.chr09.spSkill.voiceType[2] = 43;
    const TeamData team = SkillVoiceTeam();

    Ability::SkillVoice voice = Ability::ChooseSkillVoice(&team, 1, params.get(), nullptr);
    EXPECT_EQ(voice.character, 9);
    EXPECT_EQ(voice.voice, 43u);
    EXPECT_TRUE(voice.variant);

    voice = Ability::ChooseSkillVoice(&team, 2, params.get(), nullptr);
    EXPECT_EQ(voice.character, 4) << "an empty member's slot is used by member 0";
    EXPECT_EQ(voice.voice, 44u);
    EXPECT_FALSE(voice.variant);
    EXPECT_EQ(Ability::ChooseSkillVoice(&team, 7, params.get(), nullptr).character, 4) << "slots past the team";
    EXPECT_EQ(Ability::ChooseSkillVoice(&team, -3, params.get(), nullptr).voice, 44u);

    params->charaAbility.chr04.spSkill.voiceType[0] = -1;
    EXPECT_EQ(Ability::ChooseSkillVoice(&team, 0, params.get(), nullptr).voice, 41u) << "an unset cue";
    TeamData outOfRange = team;
    outOfRange.extras[1].valueD = 3;
    EXPECT_EQ(Ability::ChooseSkillVoice(&outOfRange, 1, params.get(), nullptr).voice, 41u) << "no such special slot";
    EXPECT_EQ(Ability::ChooseSkillVoice(nullptr, 1, params.get(), nullptr).voice, 41u) << "no team record";
}

TEST(AbilitySkillVoiceTest, ABossCallsOutTheVoiceOfItsOwnSkillEntry) {
    app::rfl::BossData boss;
    boss.skill.baseSkills[1].voiceType = 60;
    const TeamData team = SkillVoiceTeam();
    EXPECT_EQ(Ability::ChooseSkillVoice(&team, 1, nullptr, &boss).voice, 60u);
    const Ability::SkillVoice noTeam = Ability::ChooseSkillVoice(nullptr, 1, nullptr, &boss);
    EXPECT_EQ(noTeam.voice, 60u);
    EXPECT_EQ(noTeam.character, 0xFF) << "the seat's own character then speaks";
}

}  // namespace
