#pragma once
#include "engine/core/reflection/rfl_enum_record.h"
#include "src/game/param/param_enum_list.h"

// The reflected forms of the parameter enumerations: every value with its name and
// caption; counts, first and last markers are hidden from the parameter editor.
namespace app::rfl {

inline constexpr uint32_t kParamEnumMarker = rk::fnd::RflEnumValue::kHiddenFromEditor;

#define PARAM_ENUM_VALUE(name, value) {value, #name, #name, 0},
#define PARAM_ENUM_MARK(name, value) {value, #name, #name, kParamEnumMarker},

inline constexpr rk::fnd::RflEnumValue kEnumValues_CharacterID[] = {PARAM_ENUM_CharacterID(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_STAGE_TYPE[] = {PARAM_ENUM_STAGE_TYPE(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_TeamSkillStyle[] = {PARAM_ENUM_TeamSkillStyle(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_SkillUsableStyle[] = {PARAM_ENUM_SkillUsableStyle(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_CategoryType[] = {PARAM_ENUM_CategoryType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_enBaseSkillType[] = {PARAM_ENUM_enBaseSkillType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_enItemCardBaseSkillType[] = {PARAM_ENUM_enItemCardBaseSkillType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_GUMO_VOICE[] = {PARAM_ENUM_GUMO_VOICE(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_UnlockItemType[] = {PARAM_ENUM_UnlockItemType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_enAutoSkillType[] = {PARAM_ENUM_enAutoSkillType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_CheckTimingUseSkill[] = {PARAM_ENUM_CheckTimingUseSkill(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_ConditionType[] = {PARAM_ENUM_ConditionType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_BossDifficulty[] = {PARAM_ENUM_BossDifficulty(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_conditionType[] = {PARAM_ENUM_conditionType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_ContentID[] = {PARAM_ENUM_ContentID(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_AreaType[] = {PARAM_ENUM_AreaType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_BG_SET[] = {PARAM_ENUM_BG_SET(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_InputDirectionType[] = {PARAM_ENUM_InputDirectionType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_MANZAI_ID[] = {PARAM_ENUM_MANZAI_ID(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_MANZAI_HAS_PART_TYPE[] = {PARAM_ENUM_MANZAI_HAS_PART_TYPE(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_UnlockTimingKind[] = {PARAM_ENUM_UnlockTimingKind(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_AreaId[] = {PARAM_ENUM_AreaId(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_StageRuleType[] = {PARAM_ENUM_StageRuleType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_StageSymbolType[] = {PARAM_ENUM_StageSymbolType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_StageBgType[] = {PARAM_ENUM_StageBgType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_StageInGameBgType[] = {PARAM_ENUM_StageInGameBgType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_StageBgmType[] = {PARAM_ENUM_StageBgmType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_StageBattleMode[] = {PARAM_ENUM_StageBattleMode(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_StageTimeType[] = {PARAM_ENUM_StageTimeType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_StageRankType[] = {PARAM_ENUM_StageRankType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_Style[] = {PARAM_ENUM_Style(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_CharacterResourceSuffixType[] = {PARAM_ENUM_CharacterResourceSuffixType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_InputKeyType[] = {PARAM_ENUM_InputKeyType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_enmDirectionInputType[] = {PARAM_ENUM_enmDirectionInputType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_SkillNameDrawPosType[] = {PARAM_ENUM_SkillNameDrawPosType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_SkillNameDrawTextLabelType[] = {PARAM_ENUM_SkillNameDrawTextLabelType(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};
inline constexpr rk::fnd::RflEnumValue kEnumValues_ReplayMode[] = {PARAM_ENUM_ReplayMode(PARAM_ENUM_VALUE, PARAM_ENUM_MARK)};

#undef PARAM_ENUM_VALUE
#undef PARAM_ENUM_MARK

}  // namespace app::rfl
