#include "src/game/param/tokoton_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace tokoton_common_param {

#define PARAM_MEMBERS_TokotonCommonParam(MEMBER, ENUM, AS) \
    MEMBER(dummy, "placeholder")
PARAM_DEFINE_RECORD(TokotonCommonParam, &CleanNothing)

}  // namespace tokoton_common_param

namespace tokoton_hud_param {

#define PARAM_MEMBERS_TokotonHudParam(MEMBER, ENUM, AS) \
    MEMBER(dangerInRemainingTime, "remaining time at which the danger display comes in") \
    MEMBER(timerShakeInterval, "interval of the timer shake effect")
PARAM_DEFINE_RECORD(TokotonHudParam, &CleanNothing)

}  // namespace tokoton_hud_param

namespace tokoton_param {

#define PARAM_MEMBERS_TokotonParam(MEMBER, ENUM, AS) \
    MEMBER(common, "common values") \
    MEMBER(hud, "display values")
PARAM_DEFINE_RECORD(TokotonParam, &CleanNothing)

}  // namespace tokoton_param

}  // namespace

PARAM_TYPE_RECORD(TokotonCommonParam, tokoton_common_param)
PARAM_TYPE_RECORD(TokotonHudParam, tokoton_hud_param)
PARAM_TYPE_RECORD(TokotonParam, tokoton_param)

}  // namespace app::rfl
