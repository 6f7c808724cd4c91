#include "src/game/param/gumo2_klotan_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace same_time_erase_count_bonus_param {

#define PARAM_MEMBERS_SameTimeEraseCountBonusParam(MEMBER, ENUM, AS) \
    MEMBER(borderEraseCount, "simultaneous-erase count from which the bonus applies") \
    MEMBER(ojamaCount, "garbage count")
PARAM_DEFINE_RECORD(SameTimeEraseCountBonusParam, &CleanNothing)

}  // namespace same_time_erase_count_bonus_param

namespace gumo2_klotan_param {

#define PARAM_MEMBERS_Gumo2KlotanParam(MEMBER, ENUM, AS) \
    MEMBER(attackDelayFrameKlo2Gumo, "delay, in seconds, before garbage from a four-block attack falls on a blob player") \
    MEMBER(sameTimeEraseCountBonusTable, "simultaneous-erase bonus table")
PARAM_DEFINE_RECORD(Gumo2KlotanParam, &CleanNothing)

}  // namespace gumo2_klotan_param

}  // namespace

PARAM_TYPE_RECORD(SameTimeEraseCountBonusParam, same_time_erase_count_bonus_param)
PARAM_TYPE_RECORD(Gumo2KlotanParam, gumo2_klotan_param)

}  // namespace app::rfl
