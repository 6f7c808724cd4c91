#include "src/ui/teamselect/skill_battle_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "src/game/match/main/skill_battle_team_hooks.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/game_config.h"
#include "src/game/param/lesson_skill_battle_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/teamselect/team_select_context.h"
#include "src/ui/teamselect/team_setup.h"
#include "tests/src/game/param/resource_fixture.h"

namespace app::ui::teamselect {
namespace {

constexpr int32_t kBoss = 5;

void ClearTable() {
    GameState::TeamTable table = *GetTeamDataTable();
    ResetTeamTable(table);
    SetTeamDataTable(&table);
}

class SkillBattleEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        ClearTable();
        SetAdventureStageTeamWriter(nullptr);
    }
    void TearDown() override {
        SetAdventureStageTeamWriter(nullptr);
        Gumo::ModeContext::Current().abilityBossParams = nullptr;
    }

    // A boss whose every field the team takes holds a value of its own.
    void MakeBoss() {
        bossParams = std::make_unique<rfl::AbilityBossParam>();
        rfl::BossData& boss = bossParams->boss.bossData[kBoss];
        boss.charaId = 17;
        boss.voiceChanged = true;
        boss.style = 1;
        boss.comLevel = 7;
        boss.hp = 4000;
        boss.mp = 70000;  // past what the team's status holds
        boss.atk = -3;    // a damaged record
        boss.def = 12;
        boss.rec = 13;
        for (uint8_t k = 0; k < 3; ++k) {
            boss.skill.baseSkills[k].skillType = static_cast<int8_t>(20 + k);
            boss.skill.baseSkills[k].level = 2 - k;
        }
        Gumo::ModeContext::Current().abilityBossParams = bossParams.get();
        GetGameState()->gameKind = Gumo::kKindSkillBattleBoss;
        GetGameState()->bossIds[0] = kBoss;
        GetGameState()->gameIndex = 0;
    }

    std::unique_ptr<rfl::AbilityBossParam> bossParams;
};

TEST_F(SkillBattleEntryTest, TheBossTeamIsTheBossAloneAtLevelNinetyNineAndItsSetupPlaysIt) {
    MakeBoss();
    SetupBossBattleTeams();
    const TeamData& team = GetTeamDataTable()->teams[kBossTeamEntry];
    EXPECT_EQ(team.heads[0].characterId, 17);
    for (uint32_t m = 0; m < 3; ++m) {
        if (m > 0) EXPECT_EQ(team.heads[m].characterId, kNoCharacterId) << "only the first member is the boss";
        EXPECT_EQ(team.heads[m].level, 99) << m;
        EXPECT_EQ(team.heads[m].flags, 1) << "the boss's second voice " << m;
        EXPECT_EQ(team.extras[m].style, 20 + m) << "skill " << m;
        EXPECT_EQ(team.extras[m].valueA, 2 - m) << "skill level " << m;
        EXPECT_EQ(team.extras[m].valueD, 0) << m;
    }
    EXPECT_EQ(team.teamLevel, 99);
    EXPECT_EQ(StyleOf(team), 1);
    const uint16_t status[] = {4000, 0xFFFF, 0, 12, 13};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(team.values[i], status[i]) << "status " << i << " held in 16 bits";
    for (const ItemCardData& card : team.itemCards) EXPECT_EQ(card.cardId, ItemCardData::kNoCard);

    const GameState::PlayerSetup& boss = *GetSpecialPlayerSetup();
    EXPECT_EQ(boss.characterId, 17);
    EXPECT_EQ(boss.teamData, &GetTeamDataTable()->teams[kBossTeamEntry]) << "the setup reads the table's entry";
    EXPECT_EQ(boss.members[1].characterId, kNoCharacterId);
    EXPECT_EQ(boss.members[2].style, 22);
    EXPECT_EQ((boss.control >> 3) & 0xF, 1) << "a computer plays the boss";
    EXPECT_EQ(boss.gumoLevel >> 2, 7) << "both levels are the boss record's";
    EXPECT_EQ(boss.klotLevel & 0x3FFF, 7);
    EXPECT_NE(boss.klotLevel & 0x4000, 0) << "a four-block boss";
    EXPECT_NE(boss.klotLevel & 0x8000, 0) << "the boss's second look";
}

TEST_F(SkillBattleEntryTest, WithoutABossRecordNeitherTheTableNorTheBossSetupChanges) {
    MakeBoss();
    GetGameState()->bossIds[0] = 500;  // no such boss
    const GameState::PlayerSetup before = *GetSpecialPlayerSetup();
    SetupBossBattleTeams();
    EXPECT_EQ(GetTeamDataTable()->teams[kBossTeamEntry].heads[0].characterId, kNoCharacterId);
    EXPECT_EQ(std::memcmp(GetSpecialPlayerSetup(), &before, sizeof before), 0);
    Gumo::ModeContext::Current().abilityBossParams = nullptr;
    SetupBossBattleTeams();
    EXPECT_EQ(GetTeamDataTable()->teams[kBossTeamEntry].heads[0].characterId, kNoCharacterId);
}

TEST_F(SkillBattleEntryTest, ASavedTeamIsMadeAgainFromTheSaveKeepingItsIndexAndControlType) {
    TeamSetup::SaveEntry(3, 1);
    TeamSetup::SetControlType(5, 1);
    // The save changes between two games of the run.
    SavedSkillBattleTeam& saved = GetSkillBattleProgress()[3];
    saved.members[0].characterId = 11;
    ApplySkillBattleEntryToTeam(1, false, false);
    TeamData& entry = GetTeamDataTable()->teams[1];
    EXPECT_EQ(entry.heads[0].characterId, 11);
    EXPECT_EQ(SavedTeamIndexOf(entry), 3);
    EXPECT_EQ(ControlTypeOf(entry), 5) << "the player's control type is no part of the saved team";
    const uint32_t one = 1;
    const GameState::PlayerSetup& setup = *GetPlayerSetup(&one);
    EXPECT_EQ(setup.characterId, 11);
    EXPECT_EQ(setup.teamData, &entry);
    EXPECT_EQ(setup.teamVoice & 0x7F, 5);
}

TEST_F(SkillBattleEntryTest, TheSingleFlagWritesTheEntryIntoPlayerZerosSetup) {
    TeamSetup::SaveEntry(2, 3);
    ApplySkillBattleEntryToTeam(3, false, true);
    const uint32_t zero = 0;
    EXPECT_EQ(GetPlayerSetup(&zero)->teamData, &GetTeamDataTable()->teams[3]);
    EXPECT_EQ(GetPlayerSetup(&zero)->characterId, GetSkillBattleProgress()[2].members[0].characterId);
}

TEST_F(SkillBattleEntryTest, ATeamFromAnotherMachineStaysAsItCame) {
    GameState::TeamTable table = *GetTeamDataTable();
    TeamData& remote = table.teams[2];
    remote.heads[0] = {30, 12, 0};
    ReceivedOf(remote) = 1;
    SetTeamDataTable(&table);
    ApplySkillBattleEntryToTeam(2, false, false);
    const TeamData& entry = GetTeamDataTable()->teams[2];
    EXPECT_EQ(entry.heads[0].characterId, 30);
    EXPECT_EQ(entry.heads[0].level, 12);
    EXPECT_EQ(ReceivedOf(entry), 1);
    const uint32_t two = 2;
    EXPECT_EQ(GetPlayerSetup(&two)->characterId, 30);
}

TEST_F(SkillBattleEntryTest, TheBossBattlesTeamSelectEndsWithTheLocalTeamAndTheBossTeam) {
    MakeBoss();
    TeamSelectContext context;
    context.Setup({3, TeamSelectKind::kOnlineBoss, 1, 2, 0, 1});
    context.ApplyTeamsToPlayers();
    const uint32_t zero = 0;
    EXPECT_EQ(GetPlayerSetup(&zero)->teamData, &GetTeamDataTable()->teams[1]) << "the local team plays as player 0";
    EXPECT_EQ(GetPlayerSetup(&zero)->characterId, GetSkillBattleProgress()[2].members[0].characterId);
    EXPECT_EQ(GetTeamDataTable()->teams[kBossTeamEntry].heads[0].characterId, 17);
    EXPECT_EQ(GetSpecialPlayerSetup()->teamData, &GetTeamDataTable()->teams[kBossTeamEntry]);
}

int g_stageWrites = 0;
void WriteTestStageTeams() {
    ++g_stageWrites;
    GameState::TeamTable table = *GetTeamDataTable();
    table.skillBattleTeams[kAdventurePlayerRecord].heads[0] = {static_cast<uint8_t>(20 + g_stageWrites), 4, 0};
    SetTeamDataTable(&table);
}

TEST_F(SkillBattleEntryTest, AStoryTeamIsTheStagesTeamWrittenAnew) {
    g_stageWrites = 0;
    GameState::TeamTable table = *GetTeamDataTable();
    table.skillBattleTeams[kAdventurePlayerRecord].heads[0] = {9, 1, 0};
    SetTeamDataTable(&table);
    // Without the story's writer the record is taken as the table holds it.
    ApplySkillBattleEntryToTeam(0, true, false);
    EXPECT_EQ(GetTeamDataTable()->teams[0].heads[0].characterId, 9);

    SetAdventureStageTeamWriter(&WriteTestStageTeams);
    ApplySkillBattleEntryToTeam(0, true, false);
    EXPECT_EQ(g_stageWrites, 1);
    EXPECT_EQ(GetTeamDataTable()->teams[0].heads[0].characterId, 21);
    EXPECT_EQ(SavedTeamIndexOf(GetTeamDataTable()->teams[0]), kNoSavedTeam);
    const uint32_t zero = 0;
    EXPECT_EQ(GetPlayerSetup(&zero)->characterId, 21);

    // A story player who took a saved team plays that team again, not the stage's.
    TeamSetup::SaveEntry(4, 0);
    ApplySkillBattleEntryToTeam(0, true, false);
    EXPECT_EQ(g_stageWrites, 1);
    EXPECT_EQ(SavedTeamIndexOf(GetTeamDataTable()->teams[0]), 4);
}

TEST_F(SkillBattleEntryTest, TheMatchSequenceReachesTheTableThroughTheRegisteredHooks) {
    RegisterSkillBattleTeamHooks();
    const Gumo::Main::SkillBattleTeamHooks* hooks = Gumo::Main::GetSkillBattleTeamHooks();
    ASSERT_NE(hooks, nullptr);
    TeamSetup::SaveEntry(6, 1);
    GetSkillBattleProgress()[6].members[0].characterId = 13;
    hooks->applySkillBattleEntryToTeam(1, false, false);
    EXPECT_EQ(GetTeamDataTable()->teams[1].heads[0].characterId, 13);
    MakeBoss();
    hooks->setupBossBattleTeams();
    EXPECT_EQ(GetTeamDataTable()->teams[kBossTeamEntry].heads[0].characterId, 17);
    Gumo::Main::SetSkillBattleTeamHooks(nullptr);
}

// The lesson's parameters come from the configuration's loaded file.
class LessonSkillBattleTest : public rfl::test::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        ClearTable();
        config = game::GameConfig::Create();
        ASSERT_NE(config, nullptr);
        game::GameConfig::GetSingletonNode().instance = config;
    }
    void TearDown() override {
        game::GameConfig::GetSingletonNode().instance = nullptr;
        game::GameConfig::Destroy(config);
        ResourceFixture::TearDown();
    }

    rfl::LessonSkillBattleParam* LoadLessonFile() {
        AddRecordFile<rfl::LessonSkillBattleParam>("lesson_skill_battle_param");
        config->LoadParameterFiles();
        auto* param = const_cast<rfl::LessonSkillBattleParam*>(config->GetLessonSkillBattleParam());
        if (param != nullptr) *param = rfl::LessonSkillBattleParam{};
        return param;
    }

    static void FillBlock(rfl::LessonSkillBattleTeamParam& block, uint8_t base, bool blobStyle) {
        rfl::LessonSkillBattleCharaParam* members[] = {&block.chara01, &block.chara02, &block.chara03};
        for (uint8_t m = 0; m < 3; ++m) {
            members[m]->charaID = static_cast<int8_t>(base + m);
            members[m]->element = static_cast<int8_t>(base + 10 + m);
        }
        block.gumoStlye = blobStyle;
        rfl::LessonSkillBattleItemParam* cards[] = {&block.itemCard01, &block.itemCard02, &block.itemCard03,
                                                    &block.itemCard04};
        for (uint8_t k = 0; k < 4; ++k) cards[k]->itemCardID = 40 + base + k;
        block.stats = {uint16_t(100 + base), uint16_t(200 + base), 3, 4, 5};
    }

    void SetSessionLevel(uint8_t level) {
        GameState::SessionValue session{};
        reinterpret_cast<uint8_t*>(&session)[0] = 3;
        reinterpret_cast<uint8_t*>(&session)[1] = level;
        SetSessionLessonState(session);
    }

    game::GameConfig* config = nullptr;
};

TEST_F(LessonSkillBattleTest, EachLessonKindBuildsItsOwnBlocksTeamWithPlainCards) {
    rfl::LessonSkillBattleParam* param = LoadLessonFile();
    ASSERT_NE(param, nullptr);
    FillBlock(param->lesson01, 1, true);
    FillBlock(param->lesson02, 5, false);
    FillBlock(param->lesson03, 9, true);
    struct Case {
        uint32_t kind;
        uint8_t base;
        uint8_t style;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 5, 1}, Case{2, 9, 0}}) {
        ClearTable();
        SetupLessonSkillBattleMatch(c.kind);
        const TeamData& team = GetTeamDataTable()->skillBattleTeams[kLessonOpponentRecord];
        for (uint32_t m = 0; m < 3; ++m) {
            EXPECT_EQ(team.heads[m].characterId, c.base + m) << "kind " << c.kind << " member " << m;
            EXPECT_EQ(team.extras[m].style, c.base + 10 + m) << "kind " << c.kind << " skill " << m;
        }
        EXPECT_EQ(StyleOf(team), c.style) << "kind " << c.kind;
        EXPECT_EQ(team.values[0], 100 + c.base);
        EXPECT_EQ(team.values[1], 200 + c.base);
        EXPECT_EQ(team.values[4], 5);
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(team.itemCards[k].level, 1) << "a lesson card is always level 1";
            EXPECT_EQ(team.itemCards[k].categoryType, 1) << "and grade 1";
            EXPECT_EQ(team.itemCards[k].cardId, 40 + c.base + k);
        }
        const uint32_t zero = 0;
        EXPECT_EQ((GetPlayerSetup(&zero)->klotLevel & 0x4000) != 0, c.style == 1) << "kind " << c.kind;
    }
}

TEST_F(LessonSkillBattleTest, WithoutTheFileOrForAnotherKindNothingIsBuilt) {
    SetupLessonSkillBattleMatch(0);
    EXPECT_EQ(GetTeamDataTable()->skillBattleTeams[kLessonOpponentRecord].heads[0].characterId, kNoCharacterId);
    EXPECT_EQ(GetLessonSkillBattleParamByte(0), kNoLessonSkill);
    rfl::LessonSkillBattleParam* param = LoadLessonFile();
    ASSERT_NE(param, nullptr);
    FillBlock(param->lesson01, 1, true);
    SetupLessonSkillBattleMatch(3);
    EXPECT_EQ(GetTeamDataTable()->skillBattleTeams[kLessonOpponentRecord].heads[0].characterId, kNoCharacterId);
}

TEST_F(LessonSkillBattleTest, TheSkillBytesFollowTheSessionsLessonLevel) {
    rfl::LessonSkillBattleParam* param = LoadLessonFile();
    ASSERT_NE(param, nullptr);
    FillBlock(param->lesson01, 1, true);
    FillBlock(param->lesson02, 5, true);
    FillBlock(param->lesson03, 9, true);
    struct Case {
        uint8_t level;
        uint8_t firstSkill;
    };
    for (const Case c : {Case{0, 11}, Case{1, 15}, Case{2, 19}, Case{7, 11}}) {
        SetSessionLevel(c.level);
        for (uint32_t m = 0; m < 3; ++m) EXPECT_EQ(GetLessonSkillBattleParamByte(m), c.firstSkill + m) << "level " << int(c.level);
        EXPECT_EQ(GetLessonSkillBattleParamByte(3), kNoLessonSkill);
    }
}

}  // namespace
}  // namespace app::ui::teamselect
