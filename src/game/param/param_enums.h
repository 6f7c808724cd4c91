#pragma once
#include <cstdint>

// Enumerations of the parameter records. A record stores each value in the width of the
// member that holds it; marker values (counts, first and last) are stored like any other.
namespace app::rfl {

struct CharacterID {
    enum Value : int32_t {
        CHAR_ID_NONE = -1,
        CHAR_ID_CHR00 = 0,
        CHAR_ID_CHR01 = 1,
        CHAR_ID_CHR02 = 2,
        CHAR_ID_CHR03 = 3,
        CHAR_ID_CHR04 = 4,
        CHAR_ID_CHR05 = 5,
        CHAR_ID_CHR06 = 6,
        CHAR_ID_CHR07 = 7,
        CHAR_ID_CHR08 = 8,
        CHAR_ID_CHR09 = 9,
        CHAR_ID_CHR10 = 10,
        CHAR_ID_CHR11 = 11,
        CHAR_ID_CHR12 = 12,
        CHAR_ID_CHR13 = 13,
        CHAR_ID_CHR14 = 14,
        CHAR_ID_CHR15 = 15,
        CHAR_ID_CHR16 = 16,
        CHAR_ID_CHR17 = 17,
        CHAR_ID_CHR18 = 18,
        CHAR_ID_CHR19 = 19,
        CHAR_ID_CHR20 = 20,
        CHAR_ID_CHR21 = 21,
        CHAR_ID_CHR22 = 22,
        CHAR_ID_CHR23 = 23,
        CHAR_ID_CHR24 = 24,
        CHAR_ID_CHR25 = 25,
        CHAR_ID_CHR26 = 26,
        CHAR_ID_CHR27 = 27,
        CHAR_ID_CHR28 = 28,
        CHAR_ID_CHR29 = 29,
        CHAR_ID_CHR30 = 30,
        CHAR_ID_CHR31 = 31,
        CHAR_ID_CHR32 = 32,
        CHAR_ID_CHR33 = 33,
        CHAR_ID_CHR34 = 34,
        CHAR_ID_CHR35 = 35,
        CHAR_ID_CHR36 = 36,
        CHAR_ID_CHR37 = 37,
        CHAR_ID_CHR38 = 38,
        CHAR_ID_CHR39 = 39,
        CHAR_ID_CHR40 = 40,
        CHAR_ID_CHR41 = 41,
        CHAR_ID_MAX___NEW = 42,
        CHAR_ID_PLAYABLE_MAX___NEW = 40,
        CHAR_ID_MAIN_MAX___NEW = 40,
        CHAR_ID_FLIP = 42,
        CHAR_ID_CHR00_FLIP = 42,
        CHAR_ID_CHR05_FLIP = 43,
        CHAR_ID_MAX__NEW_FLIP_ADD = 44,
        FLIP_CHAR_ID_NUM___NEW = 2,
    };
};

struct STAGE_TYPE {
    enum Value : int32_t {
        NONE = -1,
        NORMAL = 0,
        PRACTICE = 1,
        SECRET = 2,
        EXTRA = 3,
        ROUTE_A = 4,
        ROUTE_B = 5,
        ROUTE_C = 6,
        NUM_STAGE_TYPES = 7,
        STAGE_TYPE_START = 0,
        STAGE_TYPE_END = 6,
    };
};

struct TeamSkillStyle {
    enum Value : int32_t {
        GUMO = 0,
        KLOTAN = 1,
        NUM = 2,
    };
};

struct SkillUsableStyle {
    enum Value : int32_t {
        GUMO = 0,
        KLOTAN = 1,
        COMMON = 2,
        NUM = 3,
    };
};

struct CategoryType {
    enum Value : int32_t {
        NONE = 0,
        HP = 1,
        MP = 2,
        ATK = 3,
        DEF = 4,
        REC = 5,
        Count = 6,
    };
};

struct enBaseSkillType {
    enum Value : int32_t {
        BS_NONE = -1,
        GUM_C_LINE_2 = 0,
        GUM_C_LINE_3 = 1,
        GUM_C_LINE_4 = 2,
        GUM_C_OJAMA = 3,
        GUM_C_GUMO_1 = 4,
        GUM_C_GUMO_2 = 5,
        GUM_C_PAIR = 6,
        GUM_C_PAIR_SEPARATE = 7,
        KLO_D_LINE_2 = 8,
        KLO_D_LINE_4 = 9,
        KLO_D_LINE_6 = 10,
        KLO_D_LINE_8 = 11,
        KLO_KLOTAN = 12,
        KLO_T_SPIN_SINGLE = 13,
        KLO_T_SPIN_DOUBLE = 14,
        KLO_T_SPIN_TRIPLE = 15,
        KLO_C_ORDAR_6 = 16,
        KLO_C_ORDAR_10 = 17,
        KLO_C_ORDAR_14 = 18,
        KLO_C_MINO = 19,
        COM_R_ONE = 20,
        COM_R_OJAMA = 21,
        PAR_R_HP_1 = 22,
        PAR_R_HP_2 = 23,
        PAR_R_HP_3 = 24,
        PAR_U_ATK = 25,
        PAR_U_DEF = 26,
        PAR_U_REC = 27,
        PAR_D_VS_ATK = 28,
        PAR_D_VS_DEF = 29,
        PAR_D_VS_REC = 30,
        PAR_R_STATUS = 31,
        PAR_U_ATK_U_DEF = 32,
        PAR_U_DEF_U_REC = 33,
        PAR_U_ATK_D_VS_DEF = 34,
        PAR_U_DEF_D_VS_ATK = 35,
        PAR_U_ATK_U_DEF_U_REC = 36,
        KLO_C_ORDAR_20 = 37,
        BS_NUM = 38,
    };
};

struct enItemCardBaseSkillType {
    enum Value : int32_t {
        ITEM_BS_NONE = 0,
        ITEM_PAR_U_HP = 1,
        ITEM_PAR_U_MP = 2,
        ITEM_PAR_U_ATK = 3,
        ITEM_PAR_U_DEF = 4,
        ITEM_PAR_U_REC = 5,
        ITEM_PAR_U_ALL = 6,
        ITEM_R_HP_BY_PUT = 7,
        ITEM_R_HP_BY_SECOND = 8,
        ITEM_GUM_CHAIN_2_U_DAMAGE = 9,
        ITEM_GUM_CHAIN_3_U_DAMAGE = 10,
        ITEM_GUM_CHAIN_4_U_DAMAGE = 11,
        ITEM_KLO_LINE_2_U_DAMAGE = 12,
        ITEM_KLO_LINE_3_U_DAMAGE = 13,
        ITEM_KLO_LINE_U_DAMAGE = 14,
        ITEM_KLO_T_SPIN_SINGLE_U_DAMAGE = 15,
        ITEM_KLO_T_SPIN_DOUBLE_U_DAMAGE = 16,
        ITEM_KLO_T_SPIN_TRIPLE_U_DAMAGE = 17,
        ITEM_GUM_CHAIN_2_DOUBLE_U_DAMAGE = 18,
        ITEM_GUM_CHAIN_3_DOUBLE_U_DAMAGE = 19,
        ITEM_GUM_CHAIN_4_DOUBLE_U_DAMAGE = 20,
        ITEM_EXTEND_OJAMA = 21,
        ITEM_U_SKILL_HP = 22,
        ITEM_U_OJAMA_REDUCE = 23,
        ITEM_U_OJAMA_RATE = 24,
        ITEM_U_ATK_ALL_CLEAR = 25,
        ITEM_BS_NUM = 26,
        ITEM_BS_NO_STATUS_PARAM_START = 7,
        ITEM_BS_NO_STATUS_PARAM_END = 25,
        ITEM_BS_NO_STATUS_PARAM_NUM = 19,
    };
};

struct GUMO_VOICE {
    enum Value : int32_t {
        VOICE_CHAIN_01 = 0,
        VOICE_CHAIN_02 = 1,
        VOICE_CHAIN_03 = 2,
        VOICE_CHAIN_04 = 3,
        VOICE_CHAIN_05 = 4,
        VOICE_COUNTER = 5,
        VOICE_KIME_1 = 6,
        VOICE_KIME_2 = 7,
        VOICE_KIME_3 = 8,
        VOICE_KIME_4 = 9,
        VOICE_KIME_5 = 10,
        VOICE_KLOTAN = 11,
        VOICE_START = 12,
        VOICE_FEVER = 13,
        VOICE_DAMAGE_S = 14,
        VOICE_DAMAGE_L = 15,
        VOICE_WIN = 16,
        VOICE_LOSE = 17,
        VOICE_SUCCESS = 18,
        VOICE_FAIL = 19,
        VOICE_STYLEGUMO = 20,
        VOICE_STYLEKLOTAN = 21,
        VOICE_STYLECHANGE = 22,
        VOICE_STYLECHANGEP = 23,
        VOICE_BB_START = 24,
        VOICE_BB_REACT_S = 25,
        VOICE_BB_REACT_L = 26,
        VOICE_BB_BREAK = 27,
        VOICE_BB_DAMAGE = 28,
        VOICE_BB_PINCHI = 29,
        VOICE_BB_BREAKED = 30,
        VOICE_PT_SELFITEM = 31,
        VOICE_PT_DAMAGEITEM = 32,
        VOICE_PT_ITEMMIX = 33,
        VOICE_PT_REBORN = 34,
        VOICE_PT_RANK1 = 35,
        VOICE_PT_RANK2 = 36,
        VOICE_PT_RANK34 = 37,
        VOICE_MX_MIX = 38,
        VOICE_MX_TPLUS = 39,
        VOICE_MX_PPLUS = 40,
        VOICE_SKILL_1 = 41,
        VOICE_SKILL_2 = 42,
        VOICE_SKILL_3 = 43,
        VOICE_SKILL_4 = 44,
        VOICE_MAX = 45,
        VOICE_ALL_CLEAR = 13,
        VOICE_GREETING_1 = 45,
        VOICE_GREETING_2 = 46,
        VOICE_GREETING_3 = 47,
        VOICE_GREETING_4 = 48,
        VOICE_GREETING_5 = 49,
        VOICE_GREETING_NUM = 5,
        VOICE_SKILL_NUM = 4,
    };
};

struct UnlockItemType {
    enum Value : int32_t {
        UNLOCK_ITEM_TYPE_NONE = 0,
        UNLOCK_ITEM_TYPE_START = 1,
        UNLOCK_ITEM_TYPE_MAP_START = 1,
        UNLOCK_ITEM_TYPE_MAP_2_S1_S4 = 1,
        UNLOCK_ITEM_TYPE_MAP_3_S1_S4 = 2,
        UNLOCK_ITEM_TYPE_MAP_5_S1_S4 = 3,
        UNLOCK_ITEM_TYPE_MAP_6_S1_S4 = 4,
        UNLOCK_ITEM_TYPE_MAP_EX = 5,
        UNLOCK_ITEM_TYPE_MAP_END = 6,
        UNLOCK_ITEM_TYPE_CHARA_START = 6,
        UNLOCK_ITEM_TYPE_CHARA_CHR21 = 6,
        UNLOCK_ITEM_TYPE_CHARA_CHR25 = 7,
        UNLOCK_ITEM_TYPE_CHARA_CHR22 = 8,
        UNLOCK_ITEM_TYPE_CHARA_CHR23 = 9,
        UNLOCK_ITEM_TYPE_CHARA_CHR27 = 10,
        UNLOCK_ITEM_TYPE_CHARA_CHR26 = 11,
        UNLOCK_ITEM_TYPE_CHARA_END = 12,
        UNLOCK_ITEM_TYPE_BGM_START = 12,
        UNLOCK_ITEM_TYPE_BGM_MZ00_SHIP = 12,
        UNLOCK_ITEM_TYPE_BGM_MZ01_NORMAL = 13,
        UNLOCK_ITEM_TYPE_BGM_MZ02_NORMAL2 = 14,
        UNLOCK_ITEM_TYPE_BGM_MZ03_GAG = 15,
        UNLOCK_ITEM_TYPE_BGM_MZ07_BOSS = 16,
        UNLOCK_ITEM_TYPE_BGM_MZ04_GOGO = 17,
        UNLOCK_ITEM_TYPE_BGM_MZ05_HUON = 18,
        UNLOCK_ITEM_TYPE_BGM_MZ06_SAD = 19,
        UNLOCK_ITEM_TYPE_BGM_MZ08_LAST = 20,
        UNLOCK_ITEM_TYPE_BGM_MZE1_ENDING = 21,
        UNLOCK_ITEM_TYPE_BGM_MZE2_STAFF = 22,
        UNLOCK_ITEM_TYPE_BGM_END = 23,
        UNLOCK_ITEM_TYPE_BG_START = 23,
        UNLOCK_ITEM_TYPE_BG_00 = 23,
        UNLOCK_ITEM_TYPE_BG_01 = 24,
        UNLOCK_ITEM_TYPE_BG_02 = 25,
        UNLOCK_ITEM_TYPE_BG_03 = 26,
        UNLOCK_ITEM_TYPE_BG_04 = 27,
        UNLOCK_ITEM_TYPE_BG_05 = 28,
        UNLOCK_ITEM_TYPE_BG_06 = 29,
        UNLOCK_ITEM_TYPE_BG_07 = 30,
        UNLOCK_ITEM_TYPE_BG_08 = 31,
        UNLOCK_ITEM_TYPE_BG_09 = 32,
        UNLOCK_ITEM_TYPE_BG_10 = 33,
        UNLOCK_ITEM_TYPE_BG_11 = 34,
        UNLOCK_ITEM_TYPE_BG_12 = 35,
        UNLOCK_ITEM_TYPE_BG_13 = 36,
        UNLOCK_ITEM_TYPE_BG_14 = 37,
        UNLOCK_ITEM_TYPE_BG_15 = 38,
        UNLOCK_ITEM_TYPE_BG_16 = 39,
        UNLOCK_ITEM_TYPE_BG_17 = 40,
        UNLOCK_ITEM_TYPE_BG_18 = 41,
        UNLOCK_ITEM_TYPE_BG_19 = 42,
        UNLOCK_ITEM_TYPE_BG_20 = 43,
        UNLOCK_ITEM_TYPE_BG_21 = 44,
        UNLOCK_ITEM_TYPE_BG_END = 45,
        UNLOCK_ITEM_TYPE_MY_ICON_START = 45,
        UNLOCK_ITEM_TYPE_MY_ICON_CHR25 = 45,
        UNLOCK_ITEM_TYPE_MY_ICON_CHR26 = 46,
        UNLOCK_ITEM_TYPE_MY_ICON_END = 47,
        UNLOCK_ITEM_TYPE_GREETING_START = 47,
        UNLOCK_ITEM_TYPE_GREETING_00 = 47,
        UNLOCK_ITEM_TYPE_GREETING_01 = 48,
        UNLOCK_ITEM_TYPE_GREETING_02 = 49,
        UNLOCK_ITEM_TYPE_GREETING_03 = 50,
        UNLOCK_ITEM_TYPE_GREETING_04 = 51,
        UNLOCK_ITEM_TYPE_GREETING_END = 52,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_START = 52,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR13 = 52,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR12 = 53,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR15 = 54,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR11 = 55,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR07 = 56,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR09 = 57,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR22 = 58,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR18 = 59,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR05 = 60,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR04 = 61,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR20 = 62,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR08 = 63,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR10 = 64,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR19 = 65,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR21 = 66,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR25 = 67,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR23 = 68,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR26 = 69,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_CHR27 = 70,
        UNLOCK_ITEM_TYPE_SKILL_CHARA_END = 71,
        UNLOCK_ITEM_TYPE_OTHER_START = 71,
        UNLOCK_ITEM_TYPE_OTHER_NORMAL_CHR25 = 71,
        UNLOCK_ITEM_TYPE_OTHER_END = 72,
        UNLOCK_ITEM_TYPE_MAX = 72,
    };
};

struct enAutoSkillType {
    enum Value : int32_t {
        AUTO_SKILL_NONE = -1,
        AUTO_SKILL_HP_UP = 0,
        AUTO_SKILL_MP_UP = 1,
        AUTO_SKILL_ATK_UP = 2,
        AUTO_SKILL_DEF_UP = 3,
        AUTO_SKILL_REC_UP = 4,
        AUTO_SKILL_NUM = 5,
    };
};

struct CheckTimingUseSkill {
    enum Value : int32_t {
        ON_GROUND = 1,
        MOVING = 2,
        MOVING_MANY_TIMES = 4,
        RESERVE_OJAMA = 8,
        FALL_OJAMA = 16,
        ON_GROUND_RESERVE_OJAMA = 9,
        MOVING_RESERVE_OJAMA = 10,
        ON_GROUND_MOVING_RESERVE_OJAMA = 11,
    };
};

struct ConditionType {
    enum Value : int32_t {
        INVALID = 0,
        TOTAL_DAMAGE_TO_BOSS = 1,
        ONE_BIG_DAMAGE = 2,
        SURVIVAL_TIME = 3,
        NUM_TYPES = 4,
    };
};

struct BossDifficulty {
    enum Value : int32_t {
        Normal = 0,
        Hard = 1,
        VeryHard = 2,
        SuperHard = 3,
        Num = 4,
    };
};

struct conditionType {
    enum Value : int32_t {
        INVALID = 0,
        ACTION_COUNT = 1,
        HP = 2,
        NUM_TYPES = 3,
    };
};

struct ContentID {
    enum Value : int32_t {
        BONUS_DLC_JP = 1,
        BONUS_DLC_US = 2,
        BONUS_DLC_EU = 3,
        BONUS_DLC_JP_JANUARY = 4,
    };
};

struct AreaType {
    enum Value : int32_t {
        TYPE_INVALID = -1,
        TYPE_VELMORA = 0,
        TYPE_VUDOD = 1,
        TYPE_QUARN = 2,
        TYPE_DRESK = 3,
        TYPE_CONSTELLATION = 4,
        TYPE_BOSS = 5,
        NUM_AREA_TYPES = 6,
    };
};

struct BG_SET {
    enum Value : int32_t {
        BG_TEST = 0,
        BG_TEST_4PGAME = 1,
        BG_MENU_BUTTON = 2,
        BG_01 = 3,
        BG_02 = 4,
        BG_03 = 5,
        BG_04 = 6,
        BG_05 = 7,
        BG_06 = 8,
        BG_07 = 9,
        BG_08 = 10,
        BG_09 = 11,
        BG_10 = 12,
        BG_11 = 13,
        BG_12 = 14,
        BG_13 = 15,
        BG_14 = 16,
        BG_15 = 17,
        BG_16 = 18,
        BG_17 = 19,
        BG_18 = 20,
        BG_19 = 21,
        BG_20 = 22,
        BG_21 = 23,
        BG_22 = 24,
        BG_23 = 25,
        BG_24 = 26,
        BG_25 = 27,
        BG_26 = 28,
        BG_27 = 29,
        BG_28 = 30,
        BG_29 = 31,
        BG_30 = 32,
        BG_31 = 33,
        BG_32 = 34,
        BG_33 = 35,
        BG_34 = 36,
        BG_35 = 37,
        BG_36 = 38,
        BG_37 = 39,
        BG_38 = 40,
        BG_39 = 41,
        BG_40 = 42,
        BG_41 = 43,
        BG_42 = 44,
        BG_NUMBER_MAX = 45,
        BG_DLC = 45,
        BG_MAIN_START = 3,
        BG_MAIN_END = 44,
        BG_MAIN_NUM = 42,
        BG_CHROMAKEY_START = 40,
        BG_CHROMAKEY_END = 44,
        BG_ALL_NUM = 42,
        BG_SWAP_GUMO = 30,
        BG_SWAP_KLO = 5,
    };
};

struct InputDirectionType {
    enum Value : int32_t {
        INPUT_DIRECTION_TYPE_UP = 0,
        INPUT_DIRECTION_TYPE_DOWN = 1,
        INPUT_DIRECTION_TYPE_LEFT = 2,
        INPUT_DIRECTION_TYPE_RIGHT = 3,
        INPUT_DIRECTION_TYPE_MAX = 4,
    };
};

struct MANZAI_ID {
    enum Value : int32_t {
        MANZAI_ID_STAGE = 0,
        MANZAI_ID_OPENING = 1,
        MANZAI_ID_ENDING = 2,
        MANZAI_ID_TEST = 3,
    };
};

struct MANZAI_HAS_PART_TYPE {
    enum Value : int32_t {
        MANZAI_HAS_PART_TYPE_FIRST = 0,
        MANZAI_HAS_PART_TYPE_SECOND = 1,
        MANZAI_HAS_PART_TYPE_BOTH = 2,
    };
};

struct UnlockTimingKind {
    enum Value : int32_t {
        UNLOCK_TIMING_KIND_NONE = 0,
        UNLOCK_TIMING_KIND_CLEAR_OP = 1,
        UNLOCK_TIMING_KIND_CLEAR_1_4 = 2,
        UNLOCK_TIMING_KIND_CLEAR_1_6 = 3,
        UNLOCK_TIMING_KIND_CLEAR_1_8 = 4,
        UNLOCK_TIMING_KIND_CLEAR_2_2 = 5,
        UNLOCK_TIMING_KIND_CLEAR_2_3 = 6,
        UNLOCK_TIMING_KIND_CLEAR_2_5 = 7,
        UNLOCK_TIMING_KIND_CLEAR_2_8 = 8,
        UNLOCK_TIMING_KIND_CLEAR_3_2A = 9,
        UNLOCK_TIMING_KIND_CLEAR_3_2B = 10,
        UNLOCK_TIMING_KIND_CLEAR_3_2C = 11,
        UNLOCK_TIMING_KIND_CLEAR_3_3A = 12,
        UNLOCK_TIMING_KIND_CLEAR_3_3B = 13,
        UNLOCK_TIMING_KIND_CLEAR_3_3C = 14,
        UNLOCK_TIMING_KIND_CLEAR_3_4A = 15,
        UNLOCK_TIMING_KIND_CLEAR_3_4B = 16,
        UNLOCK_TIMING_KIND_CLEAR_3_4C = 17,
        UNLOCK_TIMING_KIND_CLEAR_3_5 = 18,
        UNLOCK_TIMING_KIND_CLEAR_3_8 = 19,
        UNLOCK_TIMING_KIND_CLEAR_4_1 = 20,
        UNLOCK_TIMING_KIND_CLEAR_4_4 = 21,
        UNLOCK_TIMING_KIND_CLEAR_4_5 = 22,
        UNLOCK_TIMING_KIND_CLEAR_5_2 = 23,
        UNLOCK_TIMING_KIND_CLEAR_5_5 = 24,
        UNLOCK_TIMING_KIND_CLEAR_5_8 = 25,
        UNLOCK_TIMING_KIND_CLEAR_6_1 = 26,
        UNLOCK_TIMING_KIND_CLEAR_6_2 = 27,
        UNLOCK_TIMING_KIND_CLEAR_6_7 = 28,
        UNLOCK_TIMING_KIND_CLEAR_6_8 = 29,
        UNLOCK_TIMING_KIND_CLEAR_6_S4 = 30,
        UNLOCK_TIMING_KIND_CLEAR_7_1 = 31,
        UNLOCK_TIMING_KIND_CLEAR_7_5 = 32,
        UNLOCK_TIMING_KIND_CLEAR_7_7 = 33,
        UNLOCK_TIMING_KIND_CLEAR_7_8 = 34,
        UNLOCK_TIMING_KIND_CLEAR_ED = 35,
        UNLOCK_TIMING_KIND_MAX = 36,
    };
};

struct AreaId {
    enum Value : int32_t {
        AREA_ID_KLOTGO = 0,
        AREA_ID_VELMORA = 1,
        AREA_ID_UNIVERSE = 2,
        AREA_ID_QUARNTOWN = 3,
        AREA_ID_MAX = 4,
    };
};

struct StageRuleType {
    enum Value : int32_t {
        STAGE_RULE_TYPE_CLASSIC = 0,
        STAGE_RULE_TYPE_SWAP = 1,
        STAGE_RULE_TYPE_BIG_BANG = 2,
        STAGE_RULE_TYPE_MIX = 3,
        STAGE_RULE_TYPE_PARTY = 4,
        STAGE_RULE_TYPE_SKILL = 5,
        STAGE_RULE_TYPE_NORMAL = 6,
        STAGE_RULE_TYPE_SMALL = 7,
        STAGE_RULE_TYPE_FEVER = 8,
        STAGE_RULE_TYPE_MARATHON = 9,
        STAGE_RULE_TYPE_LINE40 = 10,
        STAGE_RULE_TYPE_ULTRA = 11,
        STAGE_RULE_TYPE_MAX = 12,
    };
};

struct StageSymbolType {
    enum Value : int32_t {
        STAGE_SYMBOL_TYPE_0 = 0,
        STAGE_SYMBOL_TYPE_1 = 1,
        STAGE_SYMBOL_TYPE_2 = 2,
        STAGE_SYMBOL_TYPE_3 = 3,
        STAGE_SYMBOL_TYPE_4 = 4,
        STAGE_SYMBOL_TYPE_5 = 5,
        STAGE_SYMBOL_TYPE_6 = 6,
        STAGE_SYMBOL_TYPE_MAX = 7,
    };
};

struct StageBgType {
    enum Value : int32_t {
        STAGE_BG_TYPE_00 = 0,
        STAGE_BG_TYPE_01 = 1,
        STAGE_BG_TYPE_02 = 2,
        STAGE_BG_TYPE_03 = 3,
        STAGE_BG_TYPE_04 = 4,
        STAGE_BG_TYPE_05 = 5,
        STAGE_BG_TYPE_06 = 6,
        STAGE_BG_TYPE_07 = 7,
        STAGE_BG_TYPE_08 = 8,
        STAGE_BG_TYPE_09 = 9,
        STAGE_BG_TYPE_10 = 10,
        STAGE_BG_TYPE_11 = 11,
        STAGE_BG_TYPE_12 = 12,
        STAGE_BG_TYPE_13 = 13,
        STAGE_BG_TYPE_14 = 14,
        STAGE_BG_TYPE_15 = 15,
        STAGE_BG_TYPE_16 = 16,
        STAGE_BG_TYPE_17 = 17,
        STAGE_BG_TYPE_18 = 18,
        STAGE_BG_TYPE_19 = 19,
        STAGE_BG_TYPE_20 = 20,
        STAGE_BG_TYPE_MAX = 21,
    };
};

struct StageInGameBgType {
    enum Value : int32_t {
        STAGE_INGAME_BG_TYPE_00 = 0,
        STAGE_INGAME_BG_TYPE_01 = 1,
        STAGE_INGAME_BG_TYPE_02 = 2,
        STAGE_INGAME_BG_TYPE_03 = 3,
        STAGE_INGAME_BG_TYPE_04 = 4,
        STAGE_INGAME_BG_TYPE_05 = 5,
        STAGE_INGAME_BG_TYPE_06 = 6,
        STAGE_INGAME_BG_TYPE_07 = 7,
        STAGE_INGAME_BG_TYPE_08 = 8,
        STAGE_INGAME_BG_TYPE_09 = 9,
        STAGE_INGAME_BG_TYPE_10 = 10,
        STAGE_INGAME_BG_TYPE_11 = 11,
        STAGE_INGAME_BG_TYPE_12 = 12,
        STAGE_INGAME_BG_TYPE_13 = 13,
        STAGE_INGAME_BG_TYPE_14 = 14,
        STAGE_INGAME_BG_TYPE_15 = 15,
        STAGE_INGAME_BG_TYPE_16 = 16,
        STAGE_INGAME_BG_TYPE_17 = 17,
        STAGE_INGAME_BG_TYPE_18 = 18,
        STAGE_INGAME_BG_TYPE_19 = 19,
        STAGE_INGAME_BG_TYPE_20 = 20,
        STAGE_INGAME_BG_TYPE_21 = 21,
        STAGE_INGAME_BG_TYPE_22 = 22,
        STAGE_INGAME_BG_TYPE_23 = 23,
        STAGE_INGAME_BG_TYPE_24 = 24,
        STAGE_INGAME_BG_TYPE_25 = 25,
        STAGE_INGAME_BG_TYPE_26 = 26,
        STAGE_INGAME_BG_TYPE_27 = 27,
        STAGE_INGAME_BG_TYPE_28 = 28,
        STAGE_INGAME_BG_TYPE_29 = 29,
        STAGE_INGAME_BG_TYPE_30 = 30,
        STAGE_INGAME_BG_TYPE_31 = 31,
        STAGE_INGAME_BG_TYPE_32 = 32,
        STAGE_INGAME_BG_TYPE_33 = 33,
        STAGE_INGAME_BG_TYPE_34 = 34,
        STAGE_INGAME_BG_TYPE_35 = 35,
        STAGE_INGAME_BG_TYPE_36 = 36,
        STAGE_INGAME_BG_TYPE_37 = 37,
        STAGE_INGAME_BG_TYPE_MAX = 38,
    };
};

struct StageBgmType {
    enum Value : int32_t {
        STAGE_BGM_TYPE_BGM_BOSS_NONE = 0,
        STAGE_BGM_TYPE_BGM_BOSS_01 = 1,
        STAGE_BGM_TYPE_BGM_BOSS_02 = 2,
        STAGE_BGM_TYPE_BGM_BOSS_03 = 3,
        STAGE_BGM_TYPE_BGM_BOSS_04 = 4,
        STAGE_BGM_TYPE_BGM_BOSS_05 = 5,
        STAGE_BGM_TYPE_MAX = 6,
    };
};

struct StageBattleMode {
    enum Value : int32_t {
        STAGE_BATTLE_GUMO_MODE = 0,
        STAGE_BATTLE_KLOTAN_MODE = 1,
        STAGE_BATTLE_MODE_MAX = 2,
    };
};

struct StageTimeType {
    enum Value : int32_t {
        STAGE_TIME_TYPE_SHORT = 0,
        STAGE_TIME_TYPE_DEFAULT = 1,
        STAGE_TIME_TYPE_LONG = 2,
        STAGE_TIME_TYPE_MAX = 3,
    };
};

struct StageRankType {
    enum Value : int32_t {
        STAGE_RANK_TYPE_SCORE = 0,
        STAGE_RANK_TYPE_TIME = 1,
        STAGE_RANK_TYPE_LEVEL = 2,
        STAGE_RANK_TYPE_LINE = 3,
        STAGE_RANK_TYPE_MAX = 4,
    };
};

struct Style {
    enum Value : int32_t {
        NONE = 0,
        GUMO = 1,
        KLOTAN = 2,
        NUM = 3,
    };
};

struct CharacterResourceSuffixType {
    enum Value : int32_t {
        NONE = 0,
        DARK = 1,
        NUM_TYPES = 2,
    };
};

struct InputKeyType {
    enum Value : int32_t {
        KEY_NONE = 0,
        TRG_A = 1,
        TRG_B = 2,
        TRG_SELECT = 4,
        TRG_START = 8,
        KEY_R = 16,
        KEY_L = 32,
        KEY_U = 64,
        KEY_D = 128,
        TRG_R = 256,
        TRG_L = 512,
        TRG_X = 1024,
        TRG_Y = 2048,
        TRG_DEBUG = 4096,
        TRG_TOUCH = 8192,
        TRG_L2 = 16384,
        TRG_R2 = 32768,
        TRG_L3 = 65536,
        TRG_R3 = 131072,
        KEY_R_SUB = 1048576,
        KEY_L_SUB = 2097152,
        KEY_U_SUB = 4194304,
        KEY_D_SUB = 8388608,
        TRG_BUTTON_UP = 1024,
        TRG_BUTTON_DOWN = 2048,
        TOGGLE_REL_DBG_DISP_ON = 49920,
        TOGGLE_REL_DBG_DISP_TRG = 64,
    };
};

struct enmDirectionInputType {
    enum Value : int32_t {
        D_INPUT_NONE = 0,
        D_INPUT_KEY = 1,
        D_INPUT_STICK = 2,
        D_INPUT_SUB_STICK = 4,
        D_INPUT_NX_SUB_TRIGGER = 8,
        D_INPUT_MAX = 16,
        D_INPUT_KEY_STICK = 3,
    };
};

struct SkillNameDrawPosType {
    enum Value : int32_t {
        NONE = 0,
        BOTTOM_OWN_FIELD_1 = 1,
        BOTTOM_OWN_FIELD_2 = 2,
        ABOVE_OWN_FIELD = 3,
        ABOVE_OWN_HP_BAR = 4,
        ABOVE_OPPONENT_FIELD = 5,
        ATTACH_FALL_OBJECT = 6,
        ATTACH_LAST_PLACED_OBJECT = 7,
        BUF_OWN = 8,
        DEBUF_OWN = 9,
        BUF_OPPONENT = 10,
        DEBUF_OPPONENT = 11,
        ABOVE_OWN_OPPONENT_FIELD = 12,
        TOP_ON_FILED_OPPONENT = 13,
        NUM = 14,
    };
};

struct SkillNameDrawTextLabelType {
    enum Value : int32_t {
        EFFECT = 0,
        NAME = 1,
        BOSS_NAME = 2,
    };
};

struct ReplayMode {
    enum Value : int32_t {
        REPLAY_MODE_OFF = 0,
        REPLAY_MODE_RECORD = 1,
        REPLAY_MODE_PLAY = 2,
        REPLAY_MODE_GHOST = 3,
    };
};

}  // namespace app::rfl
