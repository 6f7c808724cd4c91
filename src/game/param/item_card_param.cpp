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

using rk::fnd::RflType;

namespace item_base_max_min_param {

using Record = ItemBaseMaxMinParam;

const ParamMemberAttributes kAttributes[] = {
    {"lowest value"},
    {"highest value"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("minValue", RflType::kSint32, 0, offsetof(Record, minValue), kAttributes[0]),
    ParamValue("maxValue", RflType::kSint32, 0, offsetof(Record, maxValue), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemBaseMaxMinParam", "ItemBaseMaxMinParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_base_max_min_param

namespace item_card_personal_base_param {

using Record = ItemCardPersonalBaseParam;

const ParamMemberAttributes kAttributes[] = {
    {"unique id"},
    {"category"},
    {"level"},
    {"range of the base value"},
    {"number of level-1 skills"},
    {"number of level-2 skills"},
    {"number of level-3 skills"},
    {"id of the icon name"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("CategoryType", kEnumValues_CategoryType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("uniqueId", RflType::kSint16, 0, offsetof(Record, uniqueId), kAttributes[0]),
    ParamEnumValue("categoryType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, categoryType), kAttributes[1]),
    ParamValue("level", RflType::kUint8, 0, offsetof(Record, level), kAttributes[2]),
    ParamStruct("baseParam", &ItemBaseMaxMinParam::kRflClass, 0,
                offsetof(Record, baseParam), kAttributes[3]),
    ParamValue("skillCountLv01", RflType::kUint8, 0,
               offsetof(Record, skillCountLv01), kAttributes[4]),
    ParamValue("skillCountLv02", RflType::kUint8, 0,
               offsetof(Record, skillCountLv02), kAttributes[5]),
    ParamValue("skillCountLv03", RflType::kUint8, 0,
               offsetof(Record, skillCountLv03), kAttributes[6]),
    ParamValue("iconTypeNo", RflType::kSint16, 0, offsetof(Record, iconTypeNo), kAttributes[7]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardPersonalBaseParam", "ItemCardPersonalBaseParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_personal_base_param

namespace item_card_base_param {

using Record = ItemCardBaseParam;

const ParamMemberAttributes kAttributes[] = {
    {"HP cards, per level", "ItemCardLevelCaption"},
    {"MP cards, per level", "ItemCardLevelCaption"},
    {"attack cards, per level", "ItemCardLevelCaption"},
    {"defence cards, per level", "ItemCardLevelCaption"},
    {"recovery cards, per level", "ItemCardLevelCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("hp", &ItemCardPersonalBaseParam::kRflClass, 16,
                offsetof(Record, hp), kAttributes[0]),
    ParamStruct("mp", &ItemCardPersonalBaseParam::kRflClass, 16,
                offsetof(Record, mp), kAttributes[1]),
    ParamStruct("atk", &ItemCardPersonalBaseParam::kRflClass, 16,
                offsetof(Record, atk), kAttributes[2]),
    ParamStruct("def", &ItemCardPersonalBaseParam::kRflClass, 16,
                offsetof(Record, def), kAttributes[3]),
    ParamStruct("rec", &ItemCardPersonalBaseParam::kRflClass, 16,
                offsetof(Record, rec), kAttributes[4]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardBaseParam", "ItemCardBaseParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_base_param

namespace skill_base_max_min_param {

using Record = SkillBaseMaxMinParam;

const ParamMemberAttributes kAttributes[] = {
    {"lowest value"},
    {"highest value"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("minValue", RflType::kFloat, 0, offsetof(Record, minValue), kAttributes[0]),
    ParamValue("maxValue", RflType::kFloat, 0, offsetof(Record, maxValue), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SkillBaseMaxMinParam", "SkillBaseMaxMinParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace skill_base_max_min_param

namespace item_card_personal_skill_base_param {

using Record = ItemCardPersonalSkillBaseParam;

const ParamMemberAttributes kAttributes[] = {
    {"range of the value per skill level"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("baseParam", &SkillBaseMaxMinParam::kRflClass, 0,
                offsetof(Record, baseParam), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardPersonalSkillBaseParam", "ItemCardPersonalSkillBaseParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_personal_skill_base_param

namespace item_card_skill_param {

using Record = ItemCardSkillParam;

const ParamMemberAttributes kAttributes[] = {
    {"skill 1: HP up"},
    {"skill 2: MP up"},
    {"skill 3: attack up"},
    {"skill 4: defence up"},
    {"skill 5: recovery up"},
    {"skill 6: all values up"},
    {"skill 7: HP recovery on each landing"},
    {"skill 8: HP recovery per second"},
    {"skill 9: damage up for 2-chains (blob game)"},
    {"skill 10: damage up for 3-chains"},
    {"skill 11: damage up for 4-chains"},
    {"skill 12: damage up for 2-line clears (four-block game)"},
    {"skill 13: damage up for 3-line clears"},
    {"skill 14: damage up for 4-line clears"},
    {"skill 15: damage up for T-spin singles"},
    {"skill 16: damage up for T-spin doubles"},
    {"skill 17: damage up for T-spin triples"},
    {"skill 18: double damage up for 2-chains"},
    {"skill 19: double damage up for 3-chains"},
    {"skill 20: double damage up for 4-chains"},
    {"skill 22: longer garbage warning time"},
    {"skill 23: more HP from HP-recovery skills"},
    {"skill 24: more garbage removed from the warning"},
    {"skill 25: more garbage changed"},
    {"skill 26: attack up for all clears and perfect clears"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("hpUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, hpUp), kAttributes[0]),
    ParamStruct("mpUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, mpUp), kAttributes[1]),
    ParamStruct("atkUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, atkUp), kAttributes[2]),
    ParamStruct("defUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, defUp), kAttributes[3]),
    ParamStruct("recUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, recUp), kAttributes[4]),
    ParamStruct("allParamUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, allParamUp), kAttributes[5]),
    ParamStruct("recByPut", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, recByPut), kAttributes[6]),
    ParamStruct("recBySec", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, recBySec), kAttributes[7]),
    ParamStruct("chainTwoDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, chainTwoDamageUp), kAttributes[8]),
    ParamStruct("chainThreeDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, chainThreeDamageUp), kAttributes[9]),
    ParamStruct("chainFourDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, chainFourDamageUp), kAttributes[10]),
    ParamStruct("kloLineTwoDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, kloLineTwoDamageUp), kAttributes[11]),
    ParamStruct("kloLineThreeDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, kloLineThreeDamageUp), kAttributes[12]),
    ParamStruct("kloLineDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, kloLineDamageUp), kAttributes[13]),
    ParamStruct("kloSpinSingleDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, kloSpinSingleDamageUp), kAttributes[14]),
    ParamStruct("kloSpinDoubleDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, kloSpinDoubleDamageUp), kAttributes[15]),
    ParamStruct("kloSpinTripleDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, kloSpinTripleDamageUp), kAttributes[16]),
    ParamStruct("chainTwoDoubleDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, chainTwoDoubleDamageUp), kAttributes[17]),
    ParamStruct("chainThreeDoubleDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, chainThreeDoubleDamageUp), kAttributes[18]),
    ParamStruct("chainFourDoubleDamageUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, chainFourDoubleDamageUp), kAttributes[19]),
    ParamStruct("extendOjama", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, extendOjama), kAttributes[20]),
    ParamStruct("skillRecUp", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, skillRecUp), kAttributes[21]),
    ParamStruct("reduceOjama", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, reduceOjama), kAttributes[22]),
    ParamStruct("rateUpOjama", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, rateUpOjama), kAttributes[23]),
    ParamStruct("atkUpAllClear", &ItemCardPersonalSkillBaseParam::kRflClass, 16,
                offsetof(Record, atkUpAllClear), kAttributes[24]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardSkillParam", "ItemCardSkillParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_skill_param

namespace item_card_lottery_skill_type_param {

using Record = ItemCardLotterySkillTypeParam;

const ParamMemberAttributes kAttributes[] = {
    {"skill type"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enItemCardBaseSkillType", kEnumValues_enItemCardBaseSkillType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("skillType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, skillType), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardLotterySkillTypeParam", "ItemCardLotterySkillTypeParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_lottery_skill_type_param

namespace item_card_lottery_group_param {

using Record = ItemCardLotteryGroupParam;

const ParamMemberAttributes kAttributes[] = {
    {"card skills of the lottery group"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStructArray("cardSkillTypeParam", &ItemCardLotterySkillTypeParam::kRflClass,
                     offsetof(Record, cardSkillTypeParam), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardLotteryGroupParam", "ItemCardLotteryGroupParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_lottery_group_param

namespace item_card_content_skill_param {

using Record = ItemCardContentSkillParam;

const ParamMemberAttributes kAttributes[] = {
    {"skill type"},
    {"value"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("enItemCardBaseSkillType", kEnumValues_enItemCardBaseSkillType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("skillType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, skillType), kAttributes[0]),
    ParamValue("skillValue", RflType::kFloat, 0, offsetof(Record, skillValue), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardContentSkillParam", "ItemCardContentSkillParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_content_skill_param

namespace item_card_content_data_param {

using Record = ItemCardContentDataParam;

const ParamMemberAttributes kAttributes[] = {
    {"valid"},
    {"category"},
    {"level"},
    {"base value"},
    {"id of the icon name"},
    {"skills"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("CategoryType", kEnumValues_CategoryType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("isValid", RflType::kBool, 0, offsetof(Record, isValid), kAttributes[0]),
    ParamEnumValue("categoryType", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, categoryType), kAttributes[1]),
    ParamValue("level", RflType::kUint8, 0, offsetof(Record, level), kAttributes[2]),
    ParamValue("baseParam", RflType::kSint32, 0, offsetof(Record, baseParam), kAttributes[3]),
    ParamValue("iconTypeNo", RflType::kSint16, 0, offsetof(Record, iconTypeNo), kAttributes[4]),
    ParamStruct("skillParam", &ItemCardContentSkillParam::kRflClass, 7,
                offsetof(Record, skillParam), kAttributes[5]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardContentDataParam", "ItemCardContentDataParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_content_data_param

namespace item_card_param {

using Record = ItemCardParam;

const ParamMemberAttributes kAttributes[] = {
    {"item cards"},
    {"skills"},
    {"lottery groups"},
    {"cards of downloadable content"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("baseParam", &ItemCardBaseParam::kRflClass, 0,
                offsetof(Record, baseParam), kAttributes[0]),
    ParamStruct("skillParam", &ItemCardSkillParam::kRflClass, 0,
                offsetof(Record, skillParam), kAttributes[1]),
    ParamStruct("lotteryGroupParams", &ItemCardLotteryGroupParam::kRflClass, 3,
                offsetof(Record, lotteryGroupParams), kAttributes[2]),
    ParamStruct("contentDataParam", &ItemCardContentDataParam::kRflClass, 64,
                offsetof(Record, contentDataParam), kAttributes[3]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ItemCardParam", "ItemCardParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace item_card_param

}  // namespace

constinit const rk::fnd::RflTypeRecord ItemBaseMaxMinParam::kRflClass{
    "ItemBaseMaxMinParam", nullptr, sizeof(ItemBaseMaxMinParam), nullptr, 0,
    item_base_max_min_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardPersonalBaseParam::kRflClass{
    "ItemCardPersonalBaseParam", nullptr, sizeof(ItemCardPersonalBaseParam), item_card_personal_base_param::kEnums, 1,
    item_card_personal_base_param::kMembers, 8, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardBaseParam::kRflClass{
    "ItemCardBaseParam", nullptr, sizeof(ItemCardBaseParam), nullptr, 0,
    item_card_base_param::kMembers, 5, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord SkillBaseMaxMinParam::kRflClass{
    "SkillBaseMaxMinParam", nullptr, sizeof(SkillBaseMaxMinParam), nullptr, 0,
    skill_base_max_min_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardPersonalSkillBaseParam::kRflClass{
    "ItemCardPersonalSkillBaseParam", nullptr, sizeof(ItemCardPersonalSkillBaseParam), nullptr, 0,
    item_card_personal_skill_base_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardSkillParam::kRflClass{
    "ItemCardSkillParam", nullptr, sizeof(ItemCardSkillParam), nullptr, 0,
    item_card_skill_param::kMembers, 25, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardLotterySkillTypeParam::kRflClass{
    "ItemCardLotterySkillTypeParam", nullptr, sizeof(ItemCardLotterySkillTypeParam), item_card_lottery_skill_type_param::kEnums, 1,
    item_card_lottery_skill_type_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardLotteryGroupParam::kRflClass{
    "ItemCardLotteryGroupParam", nullptr, sizeof(ItemCardLotteryGroupParam), nullptr, 0,
    item_card_lottery_group_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardContentSkillParam::kRflClass{
    "ItemCardContentSkillParam", nullptr, sizeof(ItemCardContentSkillParam), item_card_content_skill_param::kEnums, 1,
    item_card_content_skill_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardContentDataParam::kRflClass{
    "ItemCardContentDataParam", nullptr, sizeof(ItemCardContentDataParam), item_card_content_data_param::kEnums, 1,
    item_card_content_data_param::kMembers, 6, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ItemCardParam::kRflClass{
    "ItemCardParam", nullptr, sizeof(ItemCardParam), nullptr, 0,
    item_card_param::kMembers, 4, nullptr, nullptr};

}  // namespace app::rfl
