#include "src/ui/teamselect/skill_battle_entry.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "src/game/match/main/skill_battle_team_hooks.h"
#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/game_config.h"
#include "src/game/param/lesson_skill_battle_param.h"
#include "src/game/state/game_state.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

AdventureStageTeamWriter g_adventureStageTeamWriter = nullptr;

constexpr uint8_t kFirstMemberFlag = 1;
constexpr int32_t kStatusMax = 0xFFFF;
constexpr uint16_t kGumoLevelKeptBits = 0x3;
constexpr uint16_t kGumoLevelShift = 2;
constexpr uint16_t kKlotLevelMask = 0x3FFF;
constexpr uint16_t kKlotStyleBit = 0x4000;
constexpr uint8_t kLessonCardLevel = 1;
constexpr uint8_t kLessonCardGrade = 1;
// The lesson's session value: its second byte is the lesson level, which names the block.
constexpr uint32_t kSessionLevelByte = 1;

// The lesson block's members and cards in their order.
constexpr const rfl::LessonSkillBattleCharaParam rfl::LessonSkillBattleTeamParam::* kLessonMembers[] = {
    &rfl::LessonSkillBattleTeamParam::chara01, &rfl::LessonSkillBattleTeamParam::chara02,
    &rfl::LessonSkillBattleTeamParam::chara03};
constexpr const rfl::LessonSkillBattleItemParam rfl::LessonSkillBattleTeamParam::* kLessonCards[] = {
    &rfl::LessonSkillBattleTeamParam::itemCard01, &rfl::LessonSkillBattleTeamParam::itemCard02,
    &rfl::LessonSkillBattleTeamParam::itemCard03, &rfl::LessonSkillBattleTeamParam::itemCard04};
static_assert(std::size(kLessonMembers) == TeamData::kMemberCount);
// The block as the parameter file lays it out, 292 bytes a lesson: members of 12 bytes from 0
// (character, level, skill at +8), the style flag at 36, cards of 60 bytes from 40 (the card's
// id first) and the five status values from 280.
static_assert(sizeof(rfl::LessonSkillBattleTeamParam) == 292);
static_assert(offsetof(rfl::LessonSkillBattleTeamParam, chara01) == 0);
static_assert(offsetof(rfl::LessonSkillBattleTeamParam, chara02) == 12);
static_assert(offsetof(rfl::LessonSkillBattleTeamParam, chara03) == 24);
static_assert(offsetof(rfl::LessonSkillBattleCharaParam, element) == 8);
static_assert(offsetof(rfl::LessonSkillBattleTeamParam, gumoStlye) == 36);
static_assert(offsetof(rfl::LessonSkillBattleTeamParam, itemCard01) == 40);
static_assert(offsetof(rfl::LessonSkillBattleTeamParam, itemCard02) == 40 + 60);
static_assert(offsetof(rfl::LessonSkillBattleItemParam, itemCardID) == 0);
static_assert(offsetof(rfl::LessonSkillBattleTeamParam, stats) == 280);
static_assert(sizeof(rfl::LessonSkillBattleParam) == 3 * 292);
static_assert(std::size(kLessonCards) == TeamData::kItemCardCount);

uint16_t StatusOf(int32_t value) { return static_cast<uint16_t>(std::clamp(value, 0, kStatusMax)); }

const rfl::LessonSkillBattleTeamParam* LessonBlock(uint32_t lessonKind) {
    const game::GameConfig* config = game::GameConfig::GetInstance();
    const rfl::LessonSkillBattleParam* param = config != nullptr ? config->GetLessonSkillBattleParam() : nullptr;
    if (param == nullptr) return nullptr;
    switch (lessonKind) {
        case 0: return &param->lesson01;
        case 1: return &param->lesson02;
        case 2: return &param->lesson03;
        default: return nullptr;
    }
}

// The boss's team: the boss alone as the first member, every level 99, the boss's status, its
// three base skills and its style.
TeamData MakeBossTeam(const rfl::BossData& boss) {
    TeamData team;
    ClearTeamRecord(team);
    const uint8_t flag = boss.voiceChanged ? kFirstMemberFlag : 0;
    team.heads[0] = {static_cast<uint8_t>(boss.charaId), kBossTeamLevel, flag};
    for (uint32_t m = 1; m < TeamData::kMemberCount; ++m) team.heads[m] = {kNoCharacterId, kBossTeamLevel, flag};
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        const rfl::BossBaseSkillDataOne& skill = boss.skill.baseSkills[m];
        team.extras[m] = {static_cast<uint8_t>(skill.skillType), static_cast<uint8_t>(skill.level), 0};
    }
    const int32_t status[] = {boss.hp, boss.mp, boss.atk, boss.def, boss.rec};
    for (uint32_t i = 0; i < std::size(status); ++i) team.values[i] = StatusOf(status[i]);
    StyleOf(team) = static_cast<uint8_t>(boss.style);
    team.teamLevel = kBossTeamLevel;
    return team;
}

void ApplyEntryToPlayer(uint32_t player, bool adventure, bool single) {
    ApplyTeamToPlayerSetup(&GetTeamDataTable()->teams[player], single ? 0 : player, adventure, single);
}

void SetupBossBattleTeamsHook() { SetupBossBattleTeams(); }

void ApplySkillBattleEntryHook(uint32_t player, bool adventure, bool single) {
    ApplySkillBattleEntryToTeam(player, adventure, single);
}

constexpr Gumo::Main::SkillBattleTeamHooks kSkillBattleTeamHooks{&SetupBossBattleTeamsHook, &ApplySkillBattleEntryHook};

}  // namespace

void SetAdventureStageTeamWriter(AdventureStageTeamWriter writer) { g_adventureStageTeamWriter = writer; }

AdventureStageTeamWriter GetAdventureStageTeamWriter() { return g_adventureStageTeamWriter; }

void ApplySkillBattleEntryToTeam(uint32_t player, bool adventure, bool single) {
    if (player >= GameState::kTeamCount) return;
    const int8_t savedTeam = SavedTeamIndexOf(GetTeamDataTable()->teams[player]);
    if (adventure && savedTeam < 0) {
        if (g_adventureStageTeamWriter != nullptr) g_adventureStageTeamWriter();
        GameState::TeamTable table = *GetTeamDataTable();
        table.teams[player] = table.skillBattleTeams[kAdventurePlayerRecord];
        SetSavedTeamIndex(table.teams[player], savedTeam);
        SetTeamDataTable(&table);
    } else {
        TeamData team;
        // A team from another machine names no saved team: it stays as it came.
        if (savedTeam >= 0 && ConvertSavedTeam(static_cast<uint32_t>(savedTeam), &team)) {
            GameState::TeamTable table = *GetTeamDataTable();
            // The player's control type is the player's, not the saved team's.
            ControlTypeOf(team) = ControlTypeOf(table.teams[player]);
            table.teams[player] = team;
            SetTeamDataTable(&table);
        }
    }
    ApplyEntryToPlayer(player, adventure, single);
}

void SetupBossBattleTeams() {
    const rfl::AbilityBossParam* params = ability::CurrentBossParams();
    const rfl::BossData* boss = ability::GetBossParam(params, *GetGameState());
    if (boss == nullptr) return;
    GameState::PlayerSetup setup = *GetSpecialPlayerSetup();
    ability::SetupBossPlayer(params, *GetGameState(), setup);
    GameState::TeamTable table = *GetTeamDataTable();
    table.teams[kBossTeamEntry] = MakeBossTeam(*boss);
    SetTeamDataTable(&table);
    WriteTeamIntoSetup(setup, &GetTeamDataTable()->teams[kBossTeamEntry], false, false);
    const uint16_t level = boss->comLevel;
    setup.gumoLevel = static_cast<uint16_t>((setup.gumoLevel & kGumoLevelKeptBits) | (level << kGumoLevelShift));
    setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~kKlotLevelMask) | (level & kKlotLevelMask));
    SetSpecialPlayerSetup(&setup);
}

void SetupLessonSkillBattleMatch(uint32_t lessonKind) {
    const rfl::LessonSkillBattleTeamParam* block = LessonBlock(lessonKind);
    if (block == nullptr) return;
    const Ability::TeamSources sources = Ability::CurrentTeamSources();
    TeamData team;
    ClearTeamRecord(team);
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        const rfl::LessonSkillBattleCharaParam& member = block->*kLessonMembers[m];
        const auto character = static_cast<uint8_t>(member.charaID);
        team.heads[m].characterId = character;
        Ability::MakeSkillEntry(&team.extras[m], sources, character, static_cast<uint8_t>(member.element));
    }
    const uint8_t style = block->gumoStlye ? 0 : 1;
    StyleOf(team) = style;
    const rfl::LessonSkillBattleBaseStats& stats = block->stats;
    const uint16_t values[] = {stats.hp, stats.mp, stats.atk, stats.def, stats.rec};
    std::copy(std::begin(values), std::end(values), team.values);
    for (uint32_t k = 0; k < TeamData::kItemCardCount; ++k) {
        ItemCardData& card = team.itemCards[k];
        card.level = kLessonCardLevel;
        card.categoryType = kLessonCardGrade;
        card.cardId = static_cast<uint16_t>((block->*kLessonCards[k]).itemCardID);
    }
    GameState::TeamTable table = *GetTeamDataTable();
    table.skillBattleTeams[kLessonOpponentRecord] = team;
    SetTeamDataTable(&table);
    const uint32_t first = 0;
    GameState::PlayerSetup player = *GetPlayerSetup(&first);
    player.klotLevel = static_cast<uint16_t>((player.klotLevel & ~kKlotStyleBit) | (style != 0 ? kKlotStyleBit : 0));
    SetPlayerSetup(&first, &player);
}

uint8_t GetLessonSkillBattleParamByte(uint32_t member) {
    if (member >= TeamData::kMemberCount) return kNoLessonSkill;
    uint32_t lessonKind = 0;
    if (const GameState::SessionValue* session = GetSessionLessonState()) {
        const uint8_t level = reinterpret_cast<const uint8_t*>(session)[kSessionLevelByte];
        if (level < kLessonSkillBattleKinds) lessonKind = level;
    }
    const rfl::LessonSkillBattleTeamParam* block = LessonBlock(lessonKind);
    if (block == nullptr) return kNoLessonSkill;
    return static_cast<uint8_t>((block->*kLessonMembers[member]).element);
}

void RegisterSkillBattleTeamHooks() { Gumo::Main::SetSkillBattleTeamHooks(&kSkillBattleTeamHooks); }

}  // namespace app::ui::teamselect
