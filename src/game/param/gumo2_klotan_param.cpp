#include "src/game/param/gumo2_klotan_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace same_time_erase_count_bonus_param {

using Record = SameTimeEraseCountBonusParam;

const ParamMemberAttributes kAttributes[] = {
    {"simultaneous-erase count from which the bonus applies"},
    {"garbage count"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("borderEraseCount", RflType::kUint32, 0,
               offsetof(Record, borderEraseCount), kAttributes[0]),
    ParamValue("ojamaCount", RflType::kUint32, 0, offsetof(Record, ojamaCount), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"SameTimeEraseCountBonusParam", "SameTimeEraseCountBonusParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace same_time_erase_count_bonus_param

namespace gumo2_klotan_param {

using Record = Gumo2KlotanParam;

const ParamMemberAttributes kAttributes[] = {
    {"delay, in seconds, before garbage from a four-block attack falls on a blob player"},
    {"simultaneous-erase bonus table"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("attackDelayFrameKlo2Gumo", RflType::kFloat, 0,
               offsetof(Record, attackDelayFrameKlo2Gumo), kAttributes[0]),
    ParamStruct("sameTimeEraseCountBonusTable", &SameTimeEraseCountBonusParam::kRflClass, 20,
                offsetof(Record, sameTimeEraseCountBonusTable), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"Gumo2KlotanParam", "Gumo2KlotanParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace gumo2_klotan_param

}  // namespace

constinit const rk::fnd::RflTypeRecord SameTimeEraseCountBonusParam::kRflClass{
    "SameTimeEraseCountBonusParam", nullptr, sizeof(SameTimeEraseCountBonusParam), nullptr, 0,
    same_time_erase_count_bonus_param::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord Gumo2KlotanParam::kRflClass{
    "Gumo2KlotanParam", nullptr, sizeof(Gumo2KlotanParam), nullptr, 0,
    gumo2_klotan_param::kMembers, 2, nullptr, nullptr};

}  // namespace app::rfl
