#include "src/game/param/disconnected_device_notice_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace disconnected_device_notice_param {

#define PARAM_MEMBERS_DisconnectedDeviceNoticeParam(MEMBER, ENUM, AS) \
    MEMBER(numReps, "number of repeats of the looping animation of the disconnection notice")
PARAM_DEFINE_RECORD(DisconnectedDeviceNoticeParam, &CleanNothing)

}  // namespace disconnected_device_notice_param

}  // namespace

PARAM_TYPE_RECORD(DisconnectedDeviceNoticeParam, disconnected_device_notice_param)

}  // namespace app::rfl
