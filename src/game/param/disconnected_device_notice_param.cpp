#include "src/game/param/disconnected_device_notice_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace disconnected_device_notice_param {

using Record = DisconnectedDeviceNoticeParam;

const ParamMemberAttributes kAttributes[] = {
    {"number of repeats of the looping animation of the disconnection notice"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("numReps", RflType::kUint8, 0, offsetof(Record, numReps), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"DisconnectedDeviceNoticeParam", "DisconnectedDeviceNoticeParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace disconnected_device_notice_param

}  // namespace

constinit const rk::fnd::RflTypeRecord DisconnectedDeviceNoticeParam::kRflClass{
    "DisconnectedDeviceNoticeParam", nullptr, sizeof(DisconnectedDeviceNoticeParam), nullptr, 0,
    disconnected_device_notice_param::kMembers, 1, nullptr, nullptr};

}  // namespace app::rfl
