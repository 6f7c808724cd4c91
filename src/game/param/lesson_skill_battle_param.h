#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/param_enums.h"

// The team set-ups of the lesson mode's skill battles.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct LessonSkillBattleCharaParam {
    int8_t charaID = CharacterID::CHAR_ID_NONE;
    int32_t level = 1;
    int8_t element = enBaseSkillType::BS_NONE;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(LessonSkillBattleCharaParam) == 12);
static_assert(offsetof(LessonSkillBattleCharaParam, level) == 4);
static_assert(offsetof(LessonSkillBattleCharaParam, element) == 8);

struct LessonSkillBattleItemSkillParam {
    int8_t element = enItemCardBaseSkillType::ITEM_BS_NONE;
    float skillValue = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(LessonSkillBattleItemSkillParam) == 8);
static_assert(offsetof(LessonSkillBattleItemSkillParam, skillValue) == 4);

struct LessonSkillBattleItemParam {
    int32_t itemCardID = 0;
    LessonSkillBattleItemSkillParam skill01;
    LessonSkillBattleItemSkillParam skill02;
    LessonSkillBattleItemSkillParam skill03;
    LessonSkillBattleItemSkillParam skill04;
    LessonSkillBattleItemSkillParam skill05;
    LessonSkillBattleItemSkillParam skill06;
    LessonSkillBattleItemSkillParam skill07;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(LessonSkillBattleItemParam) == 60);
static_assert(offsetof(LessonSkillBattleItemParam, skill01) == 4);
static_assert(offsetof(LessonSkillBattleItemParam, skill02) == 12);
static_assert(offsetof(LessonSkillBattleItemParam, skill03) == 20);
static_assert(offsetof(LessonSkillBattleItemParam, skill04) == 28);
static_assert(offsetof(LessonSkillBattleItemParam, skill05) == 36);
static_assert(offsetof(LessonSkillBattleItemParam, skill06) == 44);
static_assert(offsetof(LessonSkillBattleItemParam, skill07) == 52);

struct LessonSkillBattleBaseStats {
    uint16_t hp = 999;
    uint16_t mp = 999;
    uint16_t atk = 999;
    uint16_t def = 999;
    uint16_t rec = 999;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(LessonSkillBattleBaseStats) == 10);
static_assert(offsetof(LessonSkillBattleBaseStats, mp) == 2);
static_assert(offsetof(LessonSkillBattleBaseStats, atk) == 4);
static_assert(offsetof(LessonSkillBattleBaseStats, def) == 6);
static_assert(offsetof(LessonSkillBattleBaseStats, rec) == 8);

struct LessonSkillBattleTeamParam {
    LessonSkillBattleCharaParam chara01;
    LessonSkillBattleCharaParam chara02;
    LessonSkillBattleCharaParam chara03;
    bool gumoStlye = true;
    LessonSkillBattleItemParam itemCard01;
    LessonSkillBattleItemParam itemCard02;
    LessonSkillBattleItemParam itemCard03;
    LessonSkillBattleItemParam itemCard04;
    LessonSkillBattleBaseStats stats;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(LessonSkillBattleTeamParam) == 292);
static_assert(offsetof(LessonSkillBattleTeamParam, chara02) == 12);
static_assert(offsetof(LessonSkillBattleTeamParam, chara03) == 24);
static_assert(offsetof(LessonSkillBattleTeamParam, gumoStlye) == 36);
static_assert(offsetof(LessonSkillBattleTeamParam, itemCard01) == 40);
static_assert(offsetof(LessonSkillBattleTeamParam, itemCard02) == 100);
static_assert(offsetof(LessonSkillBattleTeamParam, itemCard03) == 160);
static_assert(offsetof(LessonSkillBattleTeamParam, itemCard04) == 220);
static_assert(offsetof(LessonSkillBattleTeamParam, stats) == 280);

struct LessonSkillBattleParam {
    LessonSkillBattleTeamParam lesson01;
    LessonSkillBattleTeamParam lesson02;
    LessonSkillBattleTeamParam lesson03;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(LessonSkillBattleParam) == 876);
static_assert(offsetof(LessonSkillBattleParam, lesson02) == 292);
static_assert(offsetof(LessonSkillBattleParam, lesson03) == 584);

}  // namespace app::rfl
