#include "src/game/param/dev_config_parameters.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace dev_config_parameters {

using Record = DevConfigParameters;

const ParamMemberAttributes kAttributes[] = {
    {"developer gizmos on"},
    {"developer report on"},
    {"replay mode"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("ReplayMode", kEnumValues_ReplayMode),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("gismoEnabled", RflType::kBool, 0, offsetof(Record, gismoEnabled), kAttributes[0]),
    ParamValue("reportEnabled", RflType::kBool, 0, offsetof(Record, reportEnabled), kAttributes[1]),
    ParamEnumValue("replayMode", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, replayMode), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"DevConfigParameters", "DevConfigParameters",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace dev_config_parameters

}  // namespace

constinit const rk::fnd::RflTypeRecord DevConfigParameters::kRflClass{
    "DevConfigParameters", nullptr, sizeof(DevConfigParameters), dev_config_parameters::kEnums, 1,
    dev_config_parameters::kMembers, 3, nullptr, nullptr};

}  // namespace app::rfl
