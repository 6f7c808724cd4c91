#include "src/ui/teamsetting/team_setting_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "src/game/character_info.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/param/ability_param.h"

namespace app::ui::teamsetting {
namespace {

constexpr int32_t kSkillTextLevels = 3;
constexpr int32_t kLastSkillTextType = 37;
constexpr uint32_t kSkillTextSlots = 3;
constexpr int32_t kLevelTextLimit = 999;
constexpr int32_t kAutoValueLimit = 99;
constexpr int8_t kLastItemEffectKind = 25;
constexpr int8_t kNoticeTimeKind = 21;

constexpr const char* kSkillColourKeys[] = {"skill_color_red", "skill_color_green", "skill_color_blue",
                                            "skill_color_yellow", "skill_color_purple"};
constexpr const char* kSkillColourSuffixes[] = {"_r", "_g", "_b", "_y", "_p"};
constexpr uint32_t kSkillColourCount = 5;

std::string SkillTextNumber(int32_t value) { return std::to_string(value); }

// What one special skill type writes: its first number's variable (null for none), whether the
// second number, the colour and the time follow, the time's variable, and the text key. A
// technique skill writes a key into "skill_klotan_technique" or "skill_set_gumo" instead.
struct SpecialSkillTextRow {
    const char* valueVariable;
    const char* secondVariable;
    bool colour;
    const char* timeVariable;
    const char* key;
};

constexpr const char* kCoolTime = "skill_CT";
constexpr const char* kDuration = "skill_duration";

SpecialSkillTextRow SpecialSkillTextRowOf(int32_t type) {
    switch (type) {
        case 0: case 1: case 2: return {"skill_line_num", nullptr, true, kCoolTime, "skill_Instructions_001"};
        case 3: return {"skill_garbage_gumo", nullptr, true, kCoolTime, "skill_Instructions_002"};
        case 4: case 5: return {"skill_color_num", nullptr, true, kCoolTime, "skill_Instructions_003"};
        case 6: case 7: return {nullptr, nullptr, false, kCoolTime, "skill_Instructions_004"};
        case 8: case 9: case 10: case 11: return {"skill_line_num", nullptr, false, kCoolTime, "skill_Instructions_005"};
        case 12: case 13: case 14: case 15: return {nullptr, nullptr, false, kCoolTime, "skill_Instructions_006"};
        case 16: case 17: case 18: case 37: return {"skill_line_num", nullptr, false, nullptr, "skill_Instructions_007"};
        case 19: return {nullptr, nullptr, false, kCoolTime, "skill_Instructions_008"};
        case 20: return {nullptr, nullptr, false, kCoolTime, "skill_Instructions_009"};
        case 21: return {"skill_notice_garbage", nullptr, false, nullptr, "skill_Instructions_010"};
        case 22: case 23: case 24: return {"skill_recovery_HP", nullptr, false, nullptr, "skill_Instructions_011"};
        case 25: return {"skill_support_attack", nullptr, false, kDuration, "skill_Instructions_012"};
        case 26: return {"skill_support_defense", nullptr, false, kDuration, "skill_Instructions_013"};
        case 27: return {"skill_support_recovery", nullptr, false, kDuration, "skill_Instructions_014"};
        case 28: return {"skill_enemy_attack", nullptr, false, kDuration, "skill_Instructions_015"};
        case 29: return {"skill_enemy_defense", nullptr, false, kDuration, "skill_Instructions_016"};
        case 30: return {"skill_enemy_recovery", nullptr, false, kDuration, "skill_Instructions_017"};
        case 31: return {nullptr, nullptr, false, kCoolTime, "skill_Instructions_018"};
        case 32: return {"skill_support_atk_def", nullptr, false, kDuration, "skill_Instructions_023"};
        case 33: return {"skill_support_def_rec", nullptr, false, kDuration, "skill_Instructions_024"};
        case 34: return {"skill_support_attack", "skill_enemy_defense", false, kDuration, "skill_Instructions_025"};
        case 35: return {"skill_support_defense", "skill_enemy_attack", false, kDuration, "skill_Instructions_026"};
        default: return {"skill_support_atk_def_rec", nullptr, false, kDuration, "skill_Instructions_027"};
    }
}

constexpr const char* kSkillTechniqueKeys[] = {"skill_words_000", "skill_words_001", "skill_words_002",
                                               "skill_words_003"};

// The technique a set-up or piece skill names, or null.
const char* SpecialSkillTechniqueKey(int32_t type, const char** variable) {
    switch (type) {
        case 6: *variable = "skill_set_gumo"; return "skill_words_004";
        case 7: *variable = "skill_set_gumo"; return "skill_words_005";
        case 12: case 13: case 14: case 15:
            *variable = "skill_klotan_technique";
            return kSkillTechniqueKeys[type - 12];
        default: return nullptr;
    }
}

constexpr const char* kAutoSkillVariables[] = {"skill_auto_HP", "skill_auto_MP", "skill_auto_attack",
                                               "skill_auto_defense", "skill_auto_recovery"};
constexpr int32_t kAutoSkillTypeCount = 5;

// The variable of each item effect kind from 1 to 25, in kind order.
constexpr const char* kItemEffectVariables[kLastItemEffectKind] = {
    "item_add_HP",
    "item_add_MP",
    "item_add_attack",
    // Defence up fills the attack variable, and recovery up the defence one: the texts of
    // those two keys are written for these variables.
    "item_add_attack",
    "item_add_defense",
    "item_add_all",
    "item_recovery_contact",
    "item_recovery_1sec",
    "item_gumo2chain_damageup",
    "item_gumo3chain_damageup",
    "item_gumo4chain_damageup",
    "item_klotan2line_damageup",
    "item_klotan3line_damageup",
    "item_klotan_damageup",
    "item_klotanTspin_single_damegeup",
    "item_klotanTspin_double_damegeup",
    "item_klotanTspin_triple_damegeup",
    "item_gumo2chain_doubule_damageup",
    "item_gumo3chain_doubule_damageup",
    "item_gumo4chain_doubule_damageup",
    "item_add_noticetime",
    "item_enhance_recovery_skill",
    "item_reduce_garbage",
    "item_change_garbage",
    "item_perfect_damage_up",
};
constexpr int8_t kFirstDecimalEffectKind = 7;
constexpr int8_t kDecimalFirstEffectKind = 14;

}  // namespace

std::string CharacterNameKey(uint32_t id) {
    if (id >= CharacterInfo::kCharacterCount) return {};
    char key[24];
    std::snprintf(key, sizeof key, "chara_name_%02u", id);
    return key;
}

void SetSpecialSkillText(TeamSettingView& view, const char* element, const Ability::TeamSources& sources,
                         uint8_t character, uint32_t slot, int32_t level) {
    if (element == nullptr || level < 0 || level >= kSkillTextLevels || slot >= kSkillTextSlots) return;
    const int32_t type = Ability::GetCharaSkillType(sources.param, character).spSkill.skill[slot];
    if (type < 0 || type > kLastSkillTextType) return;
    const app::rfl::BaseSkillData data =
        Ability::GetBaseSkillData(sources.param != nullptr ? &sources.param->baseSkill : nullptr, type, level);
    const SpecialSkillTextRow row = SpecialSkillTextRowOf(type);
    const char* techniqueVariable = nullptr;
    if (const char* technique = SpecialSkillTechniqueKey(type, &techniqueVariable)) {
        view.SetTextVariableKey(element, techniqueVariable, technique);
    }
    if (row.valueVariable != nullptr) view.SetTextVariable(element, row.valueVariable, SkillTextNumber(data.value1));
    if (row.secondVariable != nullptr) view.SetTextVariable(element, row.secondVariable, SkillTextNumber(data.value2));
    if (row.colour) {
        const uint32_t group = CharacterInfo::GetCharacterGroup(character) % kSkillColourCount;
        view.SetTextVariableKey(element, "skill_character_color", kSkillColourKeys[group]);
    }
    view.SetTextVariable(element, "skill_MP", SkillTextNumber(data.costMp));
    if (row.timeVariable != nullptr) {
        view.SetTextVariable(element, row.timeVariable, SkillTextNumber(static_cast<int32_t>(data.coolTime)));
    }
    view.SetText(element, row.key);
}

void SetAutoSkillText(TeamSettingView& view, const char* element, const Ability::TeamSources& sources,
                      uint8_t character, int32_t level) {
    if (element == nullptr || level < 0 || level >= kSkillTextLevels) return;
    const app::rfl::AutoSkillData& skill = Ability::GetCharaSkillType(sources.param, character).autoSkill;
    if (skill.skill < 0 || skill.skill >= kAutoSkillTypeCount) return;
    const int32_t value = std::min(skill.paramUpValue[level], kAutoValueLimit);
    view.SetTextVariable(element, kAutoSkillVariables[skill.skill], SkillTextNumber(value));
    char key[40];
    std::snprintf(key, sizeof key, "skill_auto_Instructions_%03d", skill.skill);
    view.SetText(element, key);
}

ItemEffectNumbers SplitItemEffectValue(int8_t kind, float value) {
    ItemEffectNumbers numbers;
    const float whole = std::trunc(value);
    numbers.whole = static_cast<int32_t>(whole);
    const float fraction = value - whole;
    if (kind == kNoticeTimeKind) {
        const auto thousandths = static_cast<int32_t>(std::lround(fraction * 1000.0f));
        const int32_t hundredths = thousandths / 10;
        numbers.decimal = hundredths % 10 != 0 ? hundredths : thousandths / 100;
    } else {
        numbers.decimal = static_cast<int32_t>(std::lround(fraction * 100.0f)) / 10;
    }
    return numbers;
}

void SetItemEffectText(TeamSettingView& view, const char* element, int8_t kind, float value) {
    if (element == nullptr || kind < 1 || kind > kLastItemEffectKind) return;
    const ItemEffectNumbers numbers = SplitItemEffectValue(kind, value);
    const char* variable = kItemEffectVariables[kind - 1];
    const bool decimal = kind >= kFirstDecimalEffectKind;
    if (decimal && kind == kDecimalFirstEffectKind) {
        view.SetTextVariable(element, "item_effect_decimal", SkillTextNumber(numbers.decimal));
    }
    view.SetTextVariable(element, variable, SkillTextNumber(numbers.whole));
    if (decimal && kind != kDecimalFirstEffectKind) {
        view.SetTextVariable(element, "item_effect_decimal", SkillTextNumber(numbers.decimal));
    }
    char key[24];
    std::snprintf(key, sizeof key, "item_add_%02d", kind - 1);
    view.SetText(element, key);
}

int32_t TeamEffectIconOf(int8_t kind) {
    if (kind == 6 || kind == 7) return 0;
    if (kind >= 8 && kind <= kLastItemEffectKind) return kind - 7;
    return -1;
}

SkillPicture SkillPictureOf(int32_t skillType, uint32_t colourGroup) {
    SkillPicture picture;
    if (skillType == 0) picture.number = 1;
    else if (skillType >= 1 && skillType <= 5) picture.number = skillType + 1;
    else if (skillType == 6 || skillType == 7) picture.number = 7;
    else if (skillType >= 8 && skillType <= 21) picture.number = skillType;
    else if (skillType >= 22 && skillType <= 24) picture.number = 22;
    else if (skillType >= 25 && skillType <= kLastSkillTextType) picture.number = skillType - 2;
    if (skillType >= 0 && skillType <= 5) picture.suffix = kSkillColourSuffixes[colourGroup % kSkillColourCount];
    return picture;
}

int32_t SkillPictureCrop(const SkillPicture& picture) {
    constexpr int32_t kColourPictures = 6;
    if (picture.number <= kColourPictures) {
        int32_t colour = 0;
        for (uint32_t c = 0; c < kSkillColourCount; ++c) {
            if (std::string_view(picture.suffix) == kSkillColourSuffixes[c]) colour = static_cast<int32_t>(c);
        }
        return (std::max(picture.number, 1) - 1) * static_cast<int32_t>(kSkillColourCount) + colour;
    }
    return kColourPictures * static_cast<int32_t>(kSkillColourCount) + picture.number - (kColourPictures + 1);
}

std::string FormatCharacterLevel(const Ability::TeamSources& sources, uint8_t character) {
    return std::to_string(std::min(Ability::GetCharacterLevel(sources, character), kLevelTextLimit));
}

int32_t MemberPortraitOf(uint8_t character, bool secondVoice) { return CharacterInfo::PortraitCrop(character, secondVoice); }

int32_t CardPictureOf(const ItemCardData* card) {
    constexpr uint8_t kFirstPictureCategory = 1;
    constexpr uint8_t kLastPictureCategory = 5;
    if (card == nullptr || card->cardId == ItemCardData::kNoCard) return kEmptyCardPicture;
    if (card->categoryType < kFirstPictureCategory || card->categoryType > kLastPictureCategory) return kEmptyCardPicture;
    if (card->level >= kCardPictureLevels) return kEmptyCardPicture;
    return (card->categoryType - kFirstPictureCategory) * kCardPictureLevels + card->level;
}

}  // namespace app::ui::teamsetting
