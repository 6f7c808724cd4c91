#include "src/game/param/tokoton_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace tokoton_common_param {

using Record = TokotonCommonParam;

const ParamMemberAttributes kAttributes[] = {
    {"placeholder"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("dummy", RflType::kFloat, 0, offsetof(Record, dummy), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"TokotonCommonParam", "TokotonCommonParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace tokoton_common_param

namespace tokoton_hud_param {

using Record = TokotonHudParam;

const ParamMemberAttributes kAttributes[] = {
    {"remaining time at which the danger display comes in"},
    {"interval of the timer shake effect"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("dangerInRemainingTime", RflType::kFloat, 0,
               offsetof(Record, dangerInRemainingTime), kAttributes[0]),
    ParamValue("timerShakeInterval", RflType::kFloat, 0,
               offsetof(Record, timerShakeInterval), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"TokotonHudParam", "TokotonHudParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace tokoton_hud_param

namespace tokoton_param {

using Record = TokotonParam;

const ParamMemberAttributes kAttributes[] = {
    {"common values"},
    {"display values"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("common", &TokotonCommonParam::kRflClass, 0,
                offsetof(Record, common), kAttributes[0]),
    ParamStruct("hud", &TokotonHudParam::kRflClass, 0, offsetof(Record, hud), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"TokotonParam", "TokotonParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace tokoton_param

}  // namespace

constinit const rk::fnd::RflTypeRecord TokotonCommonParam::kRflClass{
    "TokotonCommonParam", nullptr, sizeof(TokotonCommonParam), nullptr, 0,
    tokoton_common_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord TokotonHudParam::kRflClass{
    "TokotonHudParam", nullptr, sizeof(TokotonHudParam), nullptr, 0,
    tokoton_hud_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord TokotonParam::kRflClass{
    "TokotonParam", nullptr, sizeof(TokotonParam), nullptr, 0,
    tokoton_param::kMembers, 2, nullptr, nullptr};

}  // namespace app::rfl
