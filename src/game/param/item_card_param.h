#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/param_enums.h"

// Item cards: per category and level, the skills' value ranges, the lottery groups
// and the fixed cards of downloadable content.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct ItemBaseMaxMinParam {
    int32_t minValue = 1;
    int32_t maxValue = 999;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemBaseMaxMinParam) == 8);
static_assert(offsetof(ItemBaseMaxMinParam, maxValue) == 4);

struct ItemCardPersonalBaseParam {
    int16_t uniqueId = -1;
    int8_t categoryType = CategoryType::HP;
    uint8_t level = 0;
    ItemBaseMaxMinParam baseParam;
    uint8_t skillCountLv01 = 0;
    uint8_t skillCountLv02 = 0;
    uint8_t skillCountLv03 = 0;
    int16_t iconTypeNo = 1;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardPersonalBaseParam) == 20);
static_assert(offsetof(ItemCardPersonalBaseParam, categoryType) == 2);
static_assert(offsetof(ItemCardPersonalBaseParam, level) == 3);
static_assert(offsetof(ItemCardPersonalBaseParam, baseParam) == 4);
static_assert(offsetof(ItemCardPersonalBaseParam, skillCountLv01) == 12);
static_assert(offsetof(ItemCardPersonalBaseParam, skillCountLv02) == 13);
static_assert(offsetof(ItemCardPersonalBaseParam, skillCountLv03) == 14);
static_assert(offsetof(ItemCardPersonalBaseParam, iconTypeNo) == 16);

struct ItemCardBaseParam {
    // Each category's cards carry their ids, category, level and skill counts.
    ItemCardBaseParam();

    ItemCardPersonalBaseParam hp[16];
    ItemCardPersonalBaseParam mp[16];
    ItemCardPersonalBaseParam atk[16];
    ItemCardPersonalBaseParam def[16];
    ItemCardPersonalBaseParam rec[16];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardBaseParam) == 1600);
static_assert(offsetof(ItemCardBaseParam, mp) == 320);
static_assert(offsetof(ItemCardBaseParam, atk) == 640);
static_assert(offsetof(ItemCardBaseParam, def) == 960);
static_assert(offsetof(ItemCardBaseParam, rec) == 1280);

struct SkillBaseMaxMinParam {
    float minValue = 0.0f;
    float maxValue = 10.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SkillBaseMaxMinParam) == 8);
static_assert(offsetof(SkillBaseMaxMinParam, maxValue) == 4);

struct ItemCardPersonalSkillBaseParam {
    SkillBaseMaxMinParam baseParam;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardPersonalSkillBaseParam) == 8);

struct ItemCardSkillParam {
    ItemCardPersonalSkillBaseParam hpUp[16];
    ItemCardPersonalSkillBaseParam mpUp[16];
    ItemCardPersonalSkillBaseParam atkUp[16];
    ItemCardPersonalSkillBaseParam defUp[16];
    ItemCardPersonalSkillBaseParam recUp[16];
    ItemCardPersonalSkillBaseParam allParamUp[16];
    ItemCardPersonalSkillBaseParam recByPut[16];
    ItemCardPersonalSkillBaseParam recBySec[16];
    ItemCardPersonalSkillBaseParam chainTwoDamageUp[16];
    ItemCardPersonalSkillBaseParam chainThreeDamageUp[16];
    ItemCardPersonalSkillBaseParam chainFourDamageUp[16];
    ItemCardPersonalSkillBaseParam kloLineTwoDamageUp[16];
    ItemCardPersonalSkillBaseParam kloLineThreeDamageUp[16];
    ItemCardPersonalSkillBaseParam kloLineDamageUp[16];
    ItemCardPersonalSkillBaseParam kloSpinSingleDamageUp[16];
    ItemCardPersonalSkillBaseParam kloSpinDoubleDamageUp[16];
    ItemCardPersonalSkillBaseParam kloSpinTripleDamageUp[16];
    ItemCardPersonalSkillBaseParam chainTwoDoubleDamageUp[16];
    ItemCardPersonalSkillBaseParam chainThreeDoubleDamageUp[16];
    ItemCardPersonalSkillBaseParam chainFourDoubleDamageUp[16];
    ItemCardPersonalSkillBaseParam extendOjama[16];
    ItemCardPersonalSkillBaseParam skillRecUp[16];
    ItemCardPersonalSkillBaseParam reduceOjama[16];
    ItemCardPersonalSkillBaseParam rateUpOjama[16];
    ItemCardPersonalSkillBaseParam atkUpAllClear[16];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardSkillParam) == 3200);
static_assert(offsetof(ItemCardSkillParam, mpUp) == 128);
static_assert(offsetof(ItemCardSkillParam, atkUp) == 256);
static_assert(offsetof(ItemCardSkillParam, defUp) == 384);
static_assert(offsetof(ItemCardSkillParam, recUp) == 512);
static_assert(offsetof(ItemCardSkillParam, allParamUp) == 640);
static_assert(offsetof(ItemCardSkillParam, recByPut) == 768);
static_assert(offsetof(ItemCardSkillParam, recBySec) == 896);
static_assert(offsetof(ItemCardSkillParam, chainTwoDamageUp) == 1024);
static_assert(offsetof(ItemCardSkillParam, chainThreeDamageUp) == 1152);
static_assert(offsetof(ItemCardSkillParam, chainFourDamageUp) == 1280);
static_assert(offsetof(ItemCardSkillParam, kloLineTwoDamageUp) == 1408);
static_assert(offsetof(ItemCardSkillParam, kloLineThreeDamageUp) == 1536);
static_assert(offsetof(ItemCardSkillParam, kloLineDamageUp) == 1664);
static_assert(offsetof(ItemCardSkillParam, kloSpinSingleDamageUp) == 1792);
static_assert(offsetof(ItemCardSkillParam, kloSpinDoubleDamageUp) == 1920);
static_assert(offsetof(ItemCardSkillParam, kloSpinTripleDamageUp) == 2048);
static_assert(offsetof(ItemCardSkillParam, chainTwoDoubleDamageUp) == 2176);
static_assert(offsetof(ItemCardSkillParam, chainThreeDoubleDamageUp) == 2304);
static_assert(offsetof(ItemCardSkillParam, chainFourDoubleDamageUp) == 2432);
static_assert(offsetof(ItemCardSkillParam, extendOjama) == 2560);
static_assert(offsetof(ItemCardSkillParam, skillRecUp) == 2688);
static_assert(offsetof(ItemCardSkillParam, reduceOjama) == 2816);
static_assert(offsetof(ItemCardSkillParam, rateUpOjama) == 2944);
static_assert(offsetof(ItemCardSkillParam, atkUpAllClear) == 3072);

struct ItemCardLotterySkillTypeParam {
    int8_t skillType = enItemCardBaseSkillType::ITEM_BS_NONE;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardLotterySkillTypeParam) == 1);

struct ItemCardLotteryGroupParam {
    qel::ut::Array<ItemCardLotterySkillTypeParam> cardSkillTypeParam;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardLotteryGroupParam) == 32);

struct ItemCardContentSkillParam {
    int8_t skillType = enItemCardBaseSkillType::ITEM_BS_NONE;
    float skillValue = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardContentSkillParam) == 8);
static_assert(offsetof(ItemCardContentSkillParam, skillValue) == 4);

struct ItemCardContentDataParam {
    bool isValid = false;
    int8_t categoryType = CategoryType::HP;
    uint8_t level = 0;
    int32_t baseParam = 0;
    int16_t iconTypeNo = 0;
    ItemCardContentSkillParam skillParam[7];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardContentDataParam) == 68);
static_assert(offsetof(ItemCardContentDataParam, categoryType) == 1);
static_assert(offsetof(ItemCardContentDataParam, level) == 2);
static_assert(offsetof(ItemCardContentDataParam, baseParam) == 4);
static_assert(offsetof(ItemCardContentDataParam, iconTypeNo) == 8);
static_assert(offsetof(ItemCardContentDataParam, skillParam) == 12);

struct ItemCardParam {
    ItemCardBaseParam baseParam;
    ItemCardSkillParam skillParam;
    ItemCardLotteryGroupParam lotteryGroupParams[3];
    ItemCardContentDataParam contentDataParam[64];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ItemCardParam) == 9248);
static_assert(offsetof(ItemCardParam, skillParam) == 1600);
static_assert(offsetof(ItemCardParam, lotteryGroupParams) == 4800);
static_assert(offsetof(ItemCardParam, contentDataParam) == 4896);

}  // namespace app::rfl
