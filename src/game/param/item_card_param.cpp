#include "src/game/param/item_card_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {

ItemCardBaseParam::ItemCardBaseParam() {
    // Skill counts of the levels 0 to 15, the same in every category.
    constexpr uint8_t kLevel1Skills[16] = {0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    constexpr uint8_t kLevel2Skills[16] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    constexpr uint8_t kLevel3Skills[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    ItemCardPersonalBaseParam* const categories[] = {hp, mp, atk, def, rec};
    for (int32_t c = 0; c < 5; ++c) {
        const int32_t category = CategoryType::HP + c;
        for (int32_t level = 0; level < 16; ++level) {
            ItemCardPersonalBaseParam& card = categories[c][level];
            card.uniqueId = static_cast<int16_t>(100 * category + level);
            card.categoryType = static_cast<int8_t>(category);
            card.level = static_cast<uint8_t>(level);
            card.skillCountLv01 = kLevel1Skills[level];
            card.skillCountLv02 = kLevel2Skills[level];
            card.skillCountLv03 = kLevel3Skills[level];
        }
    }
}
namespace {

namespace item_base_max_min_param {

#define PARAM_MEMBERS_ItemBaseMaxMinParam(MEMBER, ENUM, AS) \
    MEMBER(minValue, "lowest value") \
    MEMBER(maxValue, "highest value")
PARAM_DEFINE_RECORD(ItemBaseMaxMinParam, &CleanNothing)

}  // namespace item_base_max_min_param

namespace item_card_personal_base_param {

#define PARAM_ENUMS_ItemCardPersonalBaseParam(TABLE) TABLE(CategoryType)
#define PARAM_MEMBERS_ItemCardPersonalBaseParam(MEMBER, ENUM, AS) \
    MEMBER(uniqueId, "unique id") \
    ENUM(categoryType, CategoryType, "category") \
    MEMBER(level, "level") \
    MEMBER(baseParam, "range of the base value") \
    MEMBER(skillCountLv01, "number of level-1 skills") \
    MEMBER(skillCountLv02, "number of level-2 skills") \
    MEMBER(skillCountLv03, "number of level-3 skills") \
    MEMBER(iconTypeNo, "id of the icon name")
PARAM_DEFINE_RECORD_WITH_ENUMS(ItemCardPersonalBaseParam, &CleanNothing)

}  // namespace item_card_personal_base_param

namespace item_card_base_param {

#define PARAM_MEMBERS_ItemCardBaseParam(MEMBER, ENUM, AS) \
    MEMBER(hp, "HP cards, per level", "ItemCardLevelCaption") \
    MEMBER(mp, "MP cards, per level", "ItemCardLevelCaption") \
    MEMBER(atk, "attack cards, per level", "ItemCardLevelCaption") \
    MEMBER(def, "defence cards, per level", "ItemCardLevelCaption") \
    MEMBER(rec, "recovery cards, per level", "ItemCardLevelCaption")
PARAM_DEFINE_RECORD(ItemCardBaseParam, &CleanNothing)

}  // namespace item_card_base_param

namespace skill_base_max_min_param {

#define PARAM_MEMBERS_SkillBaseMaxMinParam(MEMBER, ENUM, AS) \
    MEMBER(minValue, "lowest value") \
    MEMBER(maxValue, "highest value")
PARAM_DEFINE_RECORD(SkillBaseMaxMinParam, &CleanNothing)

}  // namespace skill_base_max_min_param

namespace item_card_personal_skill_base_param {

#define PARAM_MEMBERS_ItemCardPersonalSkillBaseParam(MEMBER, ENUM, AS) \
    MEMBER(baseParam, "range of the value per skill level")
PARAM_DEFINE_RECORD(ItemCardPersonalSkillBaseParam, &CleanNothing)

}  // namespace item_card_personal_skill_base_param

namespace item_card_skill_param {

#define PARAM_MEMBERS_ItemCardSkillParam(MEMBER, ENUM, AS) \
    MEMBER(hpUp, "skill 1: HP up") \
    MEMBER(mpUp, "skill 2: MP up") \
    MEMBER(atkUp, "skill 3: attack up") \
    MEMBER(defUp, "skill 4: defence up") \
    MEMBER(recUp, "skill 5: recovery up") \
    MEMBER(allParamUp, "skill 6: all values up") \
    MEMBER(recByPut, "skill 7: HP recovery on each landing") \
    MEMBER(recBySec, "skill 8: HP recovery per second") \
    MEMBER(chainTwoDamageUp, "skill 9: damage up for 2-chains (blob game)") \
    MEMBER(chainThreeDamageUp, "skill 10: damage up for 3-chains") \
    MEMBER(chainFourDamageUp, "skill 11: damage up for 4-chains") \
    MEMBER(kloLineTwoDamageUp, "skill 12: damage up for 2-line clears (four-block game)") \
    MEMBER(kloLineThreeDamageUp, "skill 13: damage up for 3-line clears") \
    MEMBER(kloLineDamageUp, "skill 14: damage up for 4-line clears") \
    MEMBER(kloSpinSingleDamageUp, "skill 15: damage up for T-spin singles") \
    MEMBER(kloSpinDoubleDamageUp, "skill 16: damage up for T-spin doubles") \
    MEMBER(kloSpinTripleDamageUp, "skill 17: damage up for T-spin triples") \
    MEMBER(chainTwoDoubleDamageUp, "skill 18: double damage up for 2-chains") \
    MEMBER(chainThreeDoubleDamageUp, "skill 19: double damage up for 3-chains") \
    MEMBER(chainFourDoubleDamageUp, "skill 20: double damage up for 4-chains") \
    MEMBER(extendOjama, "skill 22: longer garbage warning time") \
    MEMBER(skillRecUp, "skill 23: more HP from HP-recovery skills") \
    MEMBER(reduceOjama, "skill 24: more garbage removed from the warning") \
    MEMBER(rateUpOjama, "skill 25: more garbage changed") \
    MEMBER(atkUpAllClear, "skill 26: attack up for all clears and perfect clears")
PARAM_DEFINE_RECORD(ItemCardSkillParam, &CleanNothing)

}  // namespace item_card_skill_param

namespace item_card_lottery_skill_type_param {

#define PARAM_ENUMS_ItemCardLotterySkillTypeParam(TABLE) TABLE(enItemCardBaseSkillType)
#define PARAM_MEMBERS_ItemCardLotterySkillTypeParam(MEMBER, ENUM, AS) \
    ENUM(skillType, enItemCardBaseSkillType, "skill type")
PARAM_DEFINE_RECORD_WITH_ENUMS(ItemCardLotterySkillTypeParam, &CleanNothing)

}  // namespace item_card_lottery_skill_type_param

namespace item_card_lottery_group_param {

#define PARAM_MEMBERS_ItemCardLotteryGroupParam(MEMBER, ENUM, AS) \
    MEMBER(cardSkillTypeParam, "card skills of the lottery group")
PARAM_DEFINE_RECORD(ItemCardLotteryGroupParam, &CleanParam<ItemCardLotteryGroupParam>)

}  // namespace item_card_lottery_group_param

namespace item_card_content_skill_param {

#define PARAM_ENUMS_ItemCardContentSkillParam(TABLE) TABLE(enItemCardBaseSkillType)
#define PARAM_MEMBERS_ItemCardContentSkillParam(MEMBER, ENUM, AS) \
    ENUM(skillType, enItemCardBaseSkillType, "skill type") \
    MEMBER(skillValue, "value")
PARAM_DEFINE_RECORD_WITH_ENUMS(ItemCardContentSkillParam, &CleanNothing)

}  // namespace item_card_content_skill_param

namespace item_card_content_data_param {

#define PARAM_ENUMS_ItemCardContentDataParam(TABLE) TABLE(CategoryType)
#define PARAM_MEMBERS_ItemCardContentDataParam(MEMBER, ENUM, AS) \
    MEMBER(isValid, "valid") \
    ENUM(categoryType, CategoryType, "category") \
    MEMBER(level, "level") \
    MEMBER(baseParam, "base value") \
    MEMBER(iconTypeNo, "id of the icon name") \
    MEMBER(skillParam, "skills")
PARAM_DEFINE_RECORD_WITH_ENUMS(ItemCardContentDataParam, &CleanNothing)

}  // namespace item_card_content_data_param

namespace item_card_param {

#define PARAM_MEMBERS_ItemCardParam(MEMBER, ENUM, AS) \
    MEMBER(baseParam, "item cards") \
    MEMBER(skillParam, "skills") \
    MEMBER(lotteryGroupParams, "lottery groups") \
    MEMBER(contentDataParam, "cards of downloadable content")
PARAM_DEFINE_RECORD(ItemCardParam, &CleanParam<ItemCardParam>)

}  // namespace item_card_param

}  // namespace

PARAM_TYPE_RECORD(ItemBaseMaxMinParam, item_base_max_min_param)
PARAM_TYPE_RECORD(ItemCardPersonalBaseParam, item_card_personal_base_param)
PARAM_TYPE_RECORD(ItemCardBaseParam, item_card_base_param)
PARAM_TYPE_RECORD(SkillBaseMaxMinParam, skill_base_max_min_param)
PARAM_TYPE_RECORD(ItemCardPersonalSkillBaseParam, item_card_personal_skill_base_param)
PARAM_TYPE_RECORD(ItemCardSkillParam, item_card_skill_param)
PARAM_TYPE_RECORD(ItemCardLotterySkillTypeParam, item_card_lottery_skill_type_param)
PARAM_TYPE_RECORD(ItemCardLotteryGroupParam, item_card_lottery_group_param)
PARAM_TYPE_RECORD(ItemCardContentSkillParam, item_card_content_skill_param)
PARAM_TYPE_RECORD(ItemCardContentDataParam, item_card_content_data_param)
PARAM_TYPE_RECORD(ItemCardParam, item_card_param)

}  // namespace app::rfl
