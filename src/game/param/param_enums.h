#pragma once
#include <cstdint>

#include "src/game/param/param_enum_list.h"

// Enumerations of the parameter records. A record stores each value in the width of the
// member that holds it; marker values (counts, first and last) are stored like any other.
namespace app::rfl {

#define PARAM_ENUM_MEMBER(name, value) name = value,

struct CharacterID {
    enum Value : int32_t { PARAM_ENUM_CharacterID(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct STAGE_TYPE {
    enum Value : int32_t { PARAM_ENUM_STAGE_TYPE(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct TeamSkillStyle {
    enum Value : int32_t { PARAM_ENUM_TeamSkillStyle(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct SkillUsableStyle {
    enum Value : int32_t { PARAM_ENUM_SkillUsableStyle(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct CategoryType {
    enum Value : int32_t { PARAM_ENUM_CategoryType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct enBaseSkillType {
    enum Value : int32_t { PARAM_ENUM_enBaseSkillType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct enItemCardBaseSkillType {
    enum Value : int32_t { PARAM_ENUM_enItemCardBaseSkillType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct GUMO_VOICE {
    enum Value : int32_t { PARAM_ENUM_GUMO_VOICE(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct UnlockItemType {
    enum Value : int32_t { PARAM_ENUM_UnlockItemType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct enAutoSkillType {
    enum Value : int32_t { PARAM_ENUM_enAutoSkillType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct CheckTimingUseSkill {
    enum Value : int32_t { PARAM_ENUM_CheckTimingUseSkill(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct ConditionType {
    enum Value : int32_t { PARAM_ENUM_ConditionType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct BossDifficulty {
    enum Value : int32_t { PARAM_ENUM_BossDifficulty(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct conditionType {
    enum Value : int32_t { PARAM_ENUM_conditionType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct ContentID {
    enum Value : int32_t { PARAM_ENUM_ContentID(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct AreaType {
    enum Value : int32_t { PARAM_ENUM_AreaType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct BG_SET {
    enum Value : int32_t { PARAM_ENUM_BG_SET(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct InputDirectionType {
    enum Value : int32_t { PARAM_ENUM_InputDirectionType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct MANZAI_ID {
    enum Value : int32_t { PARAM_ENUM_MANZAI_ID(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct MANZAI_HAS_PART_TYPE {
    enum Value : int32_t { PARAM_ENUM_MANZAI_HAS_PART_TYPE(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct UnlockTimingKind {
    enum Value : int32_t { PARAM_ENUM_UnlockTimingKind(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct AreaId {
    enum Value : int32_t { PARAM_ENUM_AreaId(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct StageRuleType {
    enum Value : int32_t { PARAM_ENUM_StageRuleType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct StageSymbolType {
    enum Value : int32_t { PARAM_ENUM_StageSymbolType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct StageBgType {
    enum Value : int32_t { PARAM_ENUM_StageBgType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct StageInGameBgType {
    enum Value : int32_t { PARAM_ENUM_StageInGameBgType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct StageBgmType {
    enum Value : int32_t { PARAM_ENUM_StageBgmType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct StageBattleMode {
    enum Value : int32_t { PARAM_ENUM_StageBattleMode(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct StageTimeType {
    enum Value : int32_t { PARAM_ENUM_StageTimeType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct StageRankType {
    enum Value : int32_t { PARAM_ENUM_StageRankType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct Style {
    enum Value : int32_t { PARAM_ENUM_Style(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct CharacterResourceSuffixType {
    enum Value : int32_t { PARAM_ENUM_CharacterResourceSuffixType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct InputKeyType {
    enum Value : int32_t { PARAM_ENUM_InputKeyType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct enmDirectionInputType {
    enum Value : int32_t { PARAM_ENUM_enmDirectionInputType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct SkillNameDrawPosType {
    enum Value : int32_t { PARAM_ENUM_SkillNameDrawPosType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct SkillNameDrawTextLabelType {
    enum Value : int32_t { PARAM_ENUM_SkillNameDrawTextLabelType(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

struct ReplayMode {
    enum Value : int32_t { PARAM_ENUM_ReplayMode(PARAM_ENUM_MEMBER, PARAM_ENUM_MEMBER) };
};

#undef PARAM_ENUM_MEMBER

}  // namespace app::rfl
