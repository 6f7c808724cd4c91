#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/param_enums.h"

// The skill part of the skill battle's parameters: base skills, character skills and
// the per-skill values of the display and the computer players.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct BaseSkillData {
    int8_t element = enBaseSkillType::BS_NONE;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t costMp = 10;
    float coolTime = 3.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BaseSkillData) == 20);
static_assert(offsetof(BaseSkillData, value1) == 4);
static_assert(offsetof(BaseSkillData, value2) == 8);
static_assert(offsetof(BaseSkillData, costMp) == 12);
static_assert(offsetof(BaseSkillData, coolTime) == 16);

struct BaseSkillParam {
    BaseSkillData unknown;
    BaseSkillData gum_c_line02[3];
    BaseSkillData gum_c_line03[3];
    BaseSkillData gum_c_line04[3];
    BaseSkillData gum_c_ojama[3];
    BaseSkillData gum_c_gumo01[3];
    BaseSkillData gum_c_gumo02[3];
    BaseSkillData gum_c_pair[3];
    BaseSkillData gum_c_pair_separate[3];
    BaseSkillData klo_d_line02[3];
    BaseSkillData klo_d_line04[3];
    BaseSkillData klo_d_line06[3];
    BaseSkillData klo_d_line08[3];
    BaseSkillData klo_klotan[3];
    BaseSkillData klo_t_spine_single[3];
    BaseSkillData klo_t_spine_double[3];
    BaseSkillData klo_t_spine_triple[3];
    BaseSkillData klo_c_ordar_6[3];
    BaseSkillData klo_c_ordar_10[3];
    BaseSkillData klo_c_ordar_14[3];
    BaseSkillData klo_c_ordar_20[3];
    BaseSkillData klo_c_mino[3];
    BaseSkillData com_r_one[3];
    BaseSkillData com_r_ojama[3];
    BaseSkillData par_r_hp_1[3];
    BaseSkillData par_r_hp_2[3];
    BaseSkillData par_r_hp_3[3];
    BaseSkillData par_u_atk[3];
    BaseSkillData par_u_def[3];
    BaseSkillData par_u_rec[3];
    BaseSkillData par_d_vs_atk[3];
    BaseSkillData par_d_vs_def[3];
    BaseSkillData par_d_vs_rec[3];
    BaseSkillData par_r_status[3];
    BaseSkillData par_u_atk_u_def[3];
    BaseSkillData par_u_def_u_rec[3];
    BaseSkillData par_u_atk_d_vs_def[3];
    BaseSkillData par_u_def_d_vs_atk[3];
    BaseSkillData par_u_atk_u_def_u_rec[3];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(BaseSkillParam) == 2300);
static_assert(offsetof(BaseSkillParam, gum_c_line02) == 20);
static_assert(offsetof(BaseSkillParam, gum_c_line03) == 80);
static_assert(offsetof(BaseSkillParam, gum_c_line04) == 140);
static_assert(offsetof(BaseSkillParam, gum_c_ojama) == 200);
static_assert(offsetof(BaseSkillParam, gum_c_gumo01) == 260);
static_assert(offsetof(BaseSkillParam, gum_c_gumo02) == 320);
static_assert(offsetof(BaseSkillParam, gum_c_pair) == 380);
static_assert(offsetof(BaseSkillParam, gum_c_pair_separate) == 440);
static_assert(offsetof(BaseSkillParam, klo_d_line02) == 500);
static_assert(offsetof(BaseSkillParam, klo_d_line04) == 560);
static_assert(offsetof(BaseSkillParam, klo_d_line06) == 620);
static_assert(offsetof(BaseSkillParam, klo_d_line08) == 680);
static_assert(offsetof(BaseSkillParam, klo_klotan) == 740);
static_assert(offsetof(BaseSkillParam, klo_t_spine_single) == 800);
static_assert(offsetof(BaseSkillParam, klo_t_spine_double) == 860);
static_assert(offsetof(BaseSkillParam, klo_t_spine_triple) == 920);
static_assert(offsetof(BaseSkillParam, klo_c_ordar_6) == 980);
static_assert(offsetof(BaseSkillParam, klo_c_ordar_10) == 1040);
static_assert(offsetof(BaseSkillParam, klo_c_ordar_14) == 1100);
static_assert(offsetof(BaseSkillParam, klo_c_ordar_20) == 1160);
static_assert(offsetof(BaseSkillParam, klo_c_mino) == 1220);
static_assert(offsetof(BaseSkillParam, com_r_one) == 1280);
static_assert(offsetof(BaseSkillParam, com_r_ojama) == 1340);
static_assert(offsetof(BaseSkillParam, par_r_hp_1) == 1400);
static_assert(offsetof(BaseSkillParam, par_r_hp_2) == 1460);
static_assert(offsetof(BaseSkillParam, par_r_hp_3) == 1520);
static_assert(offsetof(BaseSkillParam, par_u_atk) == 1580);
static_assert(offsetof(BaseSkillParam, par_u_def) == 1640);
static_assert(offsetof(BaseSkillParam, par_u_rec) == 1700);
static_assert(offsetof(BaseSkillParam, par_d_vs_atk) == 1760);
static_assert(offsetof(BaseSkillParam, par_d_vs_def) == 1820);
static_assert(offsetof(BaseSkillParam, par_d_vs_rec) == 1880);
static_assert(offsetof(BaseSkillParam, par_r_status) == 1940);
static_assert(offsetof(BaseSkillParam, par_u_atk_u_def) == 2000);
static_assert(offsetof(BaseSkillParam, par_u_def_u_rec) == 2060);
static_assert(offsetof(BaseSkillParam, par_u_atk_d_vs_def) == 2120);
static_assert(offsetof(BaseSkillParam, par_u_def_d_vs_atk) == 2180);
static_assert(offsetof(BaseSkillParam, par_u_atk_u_def_u_rec) == 2240);

struct SpecialSkillData {
    int8_t skill[3] = {enBaseSkillType::BS_NONE, enBaseSkillType::BS_NONE, enBaseSkillType::BS_NONE};
    int8_t voiceType[3] = {GUMO_VOICE::VOICE_SKILL_1, GUMO_VOICE::VOICE_SKILL_2, GUMO_VOICE::VOICE_SKILL_3};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SpecialSkillData) == 6);
static_assert(offsetof(SpecialSkillData, voiceType) == 3);

struct AutoSkillData {
    int32_t skill = enAutoSkillType::AUTO_SKILL_HP_UP;
    int32_t paramUpValue[3] = {};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(AutoSkillData) == 16);
static_assert(offsetof(AutoSkillData, paramUpValue) == 4);

struct SkillTypeData {
    SpecialSkillData spSkill;
    AutoSkillData autoSkill;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SkillTypeData) == 24);
static_assert(offsetof(SkillTypeData, autoSkill) == 8);

struct CharaAbilityParam {
    SkillTypeData unknown;
    SkillTypeData chr00;
    SkillTypeData chr01;
    SkillTypeData chr02;
    SkillTypeData chr03;
    SkillTypeData chr04;
    SkillTypeData chr05;
    SkillTypeData chr06;
    SkillTypeData chr07;
    SkillTypeData chr08;
    SkillTypeData chr09;
    SkillTypeData chr10;
    SkillTypeData chr11;
    SkillTypeData chr12;
    SkillTypeData chr13;
    SkillTypeData chr14;
    SkillTypeData chr15;
    SkillTypeData chr16;
    SkillTypeData chr17;
    SkillTypeData chr18;
    SkillTypeData chr19;
    SkillTypeData chr20;
    SkillTypeData chr21;
    SkillTypeData chr22;
    SkillTypeData chr23;
    SkillTypeData chr24;
    SkillTypeData chr25;
    SkillTypeData chr26;
    SkillTypeData chr27;
    SkillTypeData chr28;
    SkillTypeData chr29;
    SkillTypeData chr30;
    SkillTypeData chr31;
    SkillTypeData chr32;
    SkillTypeData chr33;
    SkillTypeData chr34;
    SkillTypeData chr35;
    SkillTypeData chr36;
    SkillTypeData chr37;
    SkillTypeData chr38;
    SkillTypeData chr39;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(CharaAbilityParam) == 984);
static_assert(offsetof(CharaAbilityParam, chr00) == 24);
static_assert(offsetof(CharaAbilityParam, chr01) == 48);
static_assert(offsetof(CharaAbilityParam, chr02) == 72);
static_assert(offsetof(CharaAbilityParam, chr03) == 96);
static_assert(offsetof(CharaAbilityParam, chr04) == 120);
static_assert(offsetof(CharaAbilityParam, chr05) == 144);
static_assert(offsetof(CharaAbilityParam, chr06) == 168);
static_assert(offsetof(CharaAbilityParam, chr07) == 192);
static_assert(offsetof(CharaAbilityParam, chr08) == 216);
static_assert(offsetof(CharaAbilityParam, chr09) == 240);
static_assert(offsetof(CharaAbilityParam, chr10) == 264);
static_assert(offsetof(CharaAbilityParam, chr11) == 288);
static_assert(offsetof(CharaAbilityParam, chr12) == 312);
static_assert(offsetof(CharaAbilityParam, chr13) == 336);
static_assert(offsetof(CharaAbilityParam, chr14) == 360);
static_assert(offsetof(CharaAbilityParam, chr15) == 384);
static_assert(offsetof(CharaAbilityParam, chr16) == 408);
static_assert(offsetof(CharaAbilityParam, chr17) == 432);
static_assert(offsetof(CharaAbilityParam, chr18) == 456);
static_assert(offsetof(CharaAbilityParam, chr19) == 480);
static_assert(offsetof(CharaAbilityParam, chr20) == 504);
static_assert(offsetof(CharaAbilityParam, chr21) == 528);
static_assert(offsetof(CharaAbilityParam, chr22) == 552);
static_assert(offsetof(CharaAbilityParam, chr23) == 576);
static_assert(offsetof(CharaAbilityParam, chr24) == 600);
static_assert(offsetof(CharaAbilityParam, chr25) == 624);
static_assert(offsetof(CharaAbilityParam, chr26) == 648);
static_assert(offsetof(CharaAbilityParam, chr27) == 672);
static_assert(offsetof(CharaAbilityParam, chr28) == 696);
static_assert(offsetof(CharaAbilityParam, chr29) == 720);
static_assert(offsetof(CharaAbilityParam, chr30) == 744);
static_assert(offsetof(CharaAbilityParam, chr31) == 768);
static_assert(offsetof(CharaAbilityParam, chr32) == 792);
static_assert(offsetof(CharaAbilityParam, chr33) == 816);
static_assert(offsetof(CharaAbilityParam, chr34) == 840);
static_assert(offsetof(CharaAbilityParam, chr35) == 864);
static_assert(offsetof(CharaAbilityParam, chr36) == 888);
static_assert(offsetof(CharaAbilityParam, chr37) == 912);
static_assert(offsetof(CharaAbilityParam, chr38) == 936);
static_assert(offsetof(CharaAbilityParam, chr39) == 960);

struct SkillComThinkValueParam {
    float checkRate = 0.0f;
    int32_t variables[2] = {};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SkillComThinkValueParam) == 12);
static_assert(offsetof(SkillComThinkValueParam, variables) == 4);

struct SkillComThinkLevelParam {
    SkillComThinkValueParam values[6];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SkillComThinkLevelParam) == 72);

struct SkillComThinkParam {
    int32_t checkTiming = CheckTimingUseSkill::ON_GROUND;
    SkillComThinkLevelParam comLevelParam[10];
    int32_t noDependComLevelValue[8] = {};
    bool isNeedThinkRestart = false;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SkillComThinkParam) == 760);
static_assert(offsetof(SkillComThinkParam, comLevelParam) == 4);
static_assert(offsetof(SkillComThinkParam, noDependComLevelValue) == 724);
static_assert(offsetof(SkillComThinkParam, isNeedThinkRestart) == 756);

struct SkillParamOne {
    int8_t usableStyles = SkillUsableStyle::GUMO;
    uint32_t waiteActiveFrame = 0;
    SkillComThinkParam comThinkParam;
    bool disableLastOneDelte = false;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SkillParamOne) == 772);
static_assert(offsetof(SkillParamOne, waiteActiveFrame) == 4);
static_assert(offsetof(SkillParamOne, comThinkParam) == 8);
static_assert(offsetof(SkillParamOne, disableLastOneDelte) == 768);

}  // namespace app::rfl
