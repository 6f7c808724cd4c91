#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/reflection/rfl_type_record.h"

// The status part of the skill battle's parameters: status ranges per character, the
// level-up table and the battle's base values.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct StatusMaxMinParam {
    int32_t minValue = 1;
    int32_t maxValue = 999;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(StatusMaxMinParam) == 8);
static_assert(offsetof(StatusMaxMinParam, maxValue) == 4);

struct CharaPersonalStatusParam {
    StatusMaxMinParam hp;
    StatusMaxMinParam mp;
    StatusMaxMinParam atk;
    StatusMaxMinParam def;
    StatusMaxMinParam rec;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(CharaPersonalStatusParam) == 40);
static_assert(offsetof(CharaPersonalStatusParam, mp) == 8);
static_assert(offsetof(CharaPersonalStatusParam, atk) == 16);
static_assert(offsetof(CharaPersonalStatusParam, def) == 24);
static_assert(offsetof(CharaPersonalStatusParam, rec) == 32);

struct CharaCommonStatusParam {
    CharaPersonalStatusParam unknown;
    CharaPersonalStatusParam chr00;
    CharaPersonalStatusParam chr01;
    CharaPersonalStatusParam chr02;
    CharaPersonalStatusParam chr03;
    CharaPersonalStatusParam chr04;
    CharaPersonalStatusParam chr05;
    CharaPersonalStatusParam chr06;
    CharaPersonalStatusParam chr07;
    CharaPersonalStatusParam chr08;
    CharaPersonalStatusParam chr09;
    CharaPersonalStatusParam chr10;
    CharaPersonalStatusParam chr11;
    CharaPersonalStatusParam chr12;
    CharaPersonalStatusParam chr13;
    CharaPersonalStatusParam chr14;
    CharaPersonalStatusParam chr15;
    CharaPersonalStatusParam chr16;
    CharaPersonalStatusParam chr17;
    CharaPersonalStatusParam chr18;
    CharaPersonalStatusParam chr19;
    CharaPersonalStatusParam chr20;
    CharaPersonalStatusParam chr21;
    CharaPersonalStatusParam chr22;
    CharaPersonalStatusParam chr23;
    CharaPersonalStatusParam chr24;
    CharaPersonalStatusParam chr25;
    CharaPersonalStatusParam chr26;
    CharaPersonalStatusParam chr27;
    CharaPersonalStatusParam chr28;
    CharaPersonalStatusParam chr29;
    CharaPersonalStatusParam chr30;
    CharaPersonalStatusParam chr31;
    CharaPersonalStatusParam chr32;
    CharaPersonalStatusParam chr33;
    CharaPersonalStatusParam chr34;
    CharaPersonalStatusParam chr35;
    CharaPersonalStatusParam chr36;
    CharaPersonalStatusParam chr37;
    CharaPersonalStatusParam chr38;
    CharaPersonalStatusParam chr39;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(CharaCommonStatusParam) == 1640);
static_assert(offsetof(CharaCommonStatusParam, chr00) == 40);
static_assert(offsetof(CharaCommonStatusParam, chr01) == 80);
static_assert(offsetof(CharaCommonStatusParam, chr02) == 120);
static_assert(offsetof(CharaCommonStatusParam, chr03) == 160);
static_assert(offsetof(CharaCommonStatusParam, chr04) == 200);
static_assert(offsetof(CharaCommonStatusParam, chr05) == 240);
static_assert(offsetof(CharaCommonStatusParam, chr06) == 280);
static_assert(offsetof(CharaCommonStatusParam, chr07) == 320);
static_assert(offsetof(CharaCommonStatusParam, chr08) == 360);
static_assert(offsetof(CharaCommonStatusParam, chr09) == 400);
static_assert(offsetof(CharaCommonStatusParam, chr10) == 440);
static_assert(offsetof(CharaCommonStatusParam, chr11) == 480);
static_assert(offsetof(CharaCommonStatusParam, chr12) == 520);
static_assert(offsetof(CharaCommonStatusParam, chr13) == 560);
static_assert(offsetof(CharaCommonStatusParam, chr14) == 600);
static_assert(offsetof(CharaCommonStatusParam, chr15) == 640);
static_assert(offsetof(CharaCommonStatusParam, chr16) == 680);
static_assert(offsetof(CharaCommonStatusParam, chr17) == 720);
static_assert(offsetof(CharaCommonStatusParam, chr18) == 760);
static_assert(offsetof(CharaCommonStatusParam, chr19) == 800);
static_assert(offsetof(CharaCommonStatusParam, chr20) == 840);
static_assert(offsetof(CharaCommonStatusParam, chr21) == 880);
static_assert(offsetof(CharaCommonStatusParam, chr22) == 920);
static_assert(offsetof(CharaCommonStatusParam, chr23) == 960);
static_assert(offsetof(CharaCommonStatusParam, chr24) == 1000);
static_assert(offsetof(CharaCommonStatusParam, chr25) == 1040);
static_assert(offsetof(CharaCommonStatusParam, chr26) == 1080);
static_assert(offsetof(CharaCommonStatusParam, chr27) == 1120);
static_assert(offsetof(CharaCommonStatusParam, chr28) == 1160);
static_assert(offsetof(CharaCommonStatusParam, chr29) == 1200);
static_assert(offsetof(CharaCommonStatusParam, chr30) == 1240);
static_assert(offsetof(CharaCommonStatusParam, chr31) == 1280);
static_assert(offsetof(CharaCommonStatusParam, chr32) == 1320);
static_assert(offsetof(CharaCommonStatusParam, chr33) == 1360);
static_assert(offsetof(CharaCommonStatusParam, chr34) == 1400);
static_assert(offsetof(CharaCommonStatusParam, chr35) == 1440);
static_assert(offsetof(CharaCommonStatusParam, chr36) == 1480);
static_assert(offsetof(CharaCommonStatusParam, chr37) == 1520);
static_assert(offsetof(CharaCommonStatusParam, chr38) == 1560);
static_assert(offsetof(CharaCommonStatusParam, chr39) == 1600);

struct LevelUpParam {
    uint32_t experiencePoint[100] = {};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(LevelUpParam) == 400);

struct HandiParam {
    float deathPenaltyHpReductionRate = 0.25f;
    float autoHealMpSpeedRate = 1.0f;
    float prohibitedUseSkillSec = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(HandiParam) == 12);
static_assert(offsetof(HandiParam, autoHealMpSpeedRate) == 4);
static_assert(offsetof(HandiParam, prohibitedUseSkillSec) == 8);

struct AllClearBonusParam {
    int32_t ojamaCount = 0;
    int32_t score = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AllClearBonusParam) == 8);
static_assert(offsetof(AllClearBonusParam, score) == 4);

struct EraseCountBonusParam {
    int32_t borderEraseCount = 0;
    int32_t ojamaCount = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(EraseCountBonusParam) == 8);
static_assert(offsetof(EraseCountBonusParam, ojamaCount) == 4);

struct KlotanAttackLineParam {
    int8_t tSpinSingle = 2;
    int8_t tSpinDouble = 3;
    int8_t tSpinTriple = 4;
    int8_t klotan = 4;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(KlotanAttackLineParam) == 4);
static_assert(offsetof(KlotanAttackLineParam, tSpinDouble) == 1);
static_assert(offsetof(KlotanAttackLineParam, tSpinTriple) == 2);
static_assert(offsetof(KlotanAttackLineParam, klotan) == 3);

struct MarginTimeOjamaRateParam {
    uint16_t ojamaRates[27] = {};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(MarginTimeOjamaRateParam) == 54);

struct MarginTimeDamageRateParam {
    float damageRates[20] = {};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(MarginTimeDamageRateParam) == 80);

struct MarginTimeParam {
    MarginTimeOjamaRateParam ojamaRateGumo;
    MarginTimeOjamaRateParam ojamaRateKlo;
    MarginTimeDamageRateParam damageRateFromGumo;
    MarginTimeDamageRateParam damageRateFromKlotan;
    MarginTimeOjamaRateParam ojamaRateGumo_1_3_0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(MarginTimeParam) == 324);
static_assert(offsetof(MarginTimeParam, ojamaRateKlo) == 54);
static_assert(offsetof(MarginTimeParam, damageRateFromGumo) == 108);
static_assert(offsetof(MarginTimeParam, damageRateFromKlotan) == 188);
static_assert(offsetof(MarginTimeParam, ojamaRateGumo_1_3_0) == 268);

struct DeathPenaltyHpCorrectionParam {
    float table[10] = {};
    float maxRate = 0.5f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(DeathPenaltyHpCorrectionParam) == 44);
static_assert(offsetof(DeathPenaltyHpCorrectionParam, maxRate) == 40);

struct BattleBaseParam {
    float autoHealIntervalTime = 1.0f;
    float autoHealHpValue01 = 600.0f;
    float autoHealHpValue02 = 300.0f;
    int32_t autoHealMpValue = 1;
    float autoHealMpValue01 = 3000.0f;
    float autoHealMpValue02 = 600.0f;
    float damageAdjustRateFromGumo = 1.0f;
    float damageAdjustRateFromKlotan = 1.25f;
    HandiParam handiParams[5];
    qel::ut::Array<AllClearBonusParam> allClearBonusTable;
    qel::ut::Array<EraseCountBonusParam> eraseCountBonusTable;
    KlotanAttackLineParam klotanAttackLineParam;
    MarginTimeParam marginTimeParam;
    int32_t orderLineComThinkMax = 15;
    DeathPenaltyHpCorrectionParam deathPenaltyHpCorrectionTable;
    DeathPenaltyHpCorrectionParam deathPenaltyHpCorrectionTable_1_3_0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BattleBaseParam) == 584);
static_assert(offsetof(BattleBaseParam, autoHealHpValue01) == 4);
static_assert(offsetof(BattleBaseParam, autoHealHpValue02) == 8);
static_assert(offsetof(BattleBaseParam, autoHealMpValue) == 12);
static_assert(offsetof(BattleBaseParam, autoHealMpValue01) == 16);
static_assert(offsetof(BattleBaseParam, autoHealMpValue02) == 20);
static_assert(offsetof(BattleBaseParam, damageAdjustRateFromGumo) == 24);
static_assert(offsetof(BattleBaseParam, damageAdjustRateFromKlotan) == 28);
static_assert(offsetof(BattleBaseParam, handiParams) == 32);
static_assert(offsetof(BattleBaseParam, allClearBonusTable) == 96);
static_assert(offsetof(BattleBaseParam, eraseCountBonusTable) == 128);
static_assert(offsetof(BattleBaseParam, klotanAttackLineParam) == 160);
static_assert(offsetof(BattleBaseParam, marginTimeParam) == 164);
static_assert(offsetof(BattleBaseParam, orderLineComThinkMax) == 488);
static_assert(offsetof(BattleBaseParam, deathPenaltyHpCorrectionTable) == 492);
static_assert(offsetof(BattleBaseParam, deathPenaltyHpCorrectionTable_1_3_0) == 536);

}  // namespace app::rfl
