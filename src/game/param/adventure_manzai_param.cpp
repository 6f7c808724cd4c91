#include "src/game/param/adventure_manzai_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace adventure_manzai_demo_data {

using Record = AdventureManzaiDemoData;

const ParamMemberAttributes kAttributes[] = {
    {"dialogue scene base type"},
    {"chapter number"},
    {"stage number"},
    {"stage type"},
    {"which parts the scene has"},
    {"display index"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("MANZAI_ID", kEnumValues_MANZAI_ID),
    ParamEnum("STAGE_TYPE", kEnumValues_STAGE_TYPE),
    ParamEnum("MANZAI_HAS_PART_TYPE", kEnumValues_MANZAI_HAS_PART_TYPE),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("manzaiId", &kEnums[0], RflType::kUint8, 0,
                   offsetof(Record, manzaiId), kAttributes[0]),
    ParamValue("capterNo", RflType::kSint32, 0, offsetof(Record, capterNo), kAttributes[1]),
    ParamValue("stageNo", RflType::kSint32, 0, offsetof(Record, stageNo), kAttributes[2]),
    ParamEnumValue("stageType", &kEnums[1], RflType::kSint32, 0,
                   offsetof(Record, stageType), kAttributes[3]),
    ParamEnumValue("hasPartType", &kEnums[2], RflType::kUint8, 0,
                   offsetof(Record, hasPartType), kAttributes[4]),
    ParamValue("displayIndex", RflType::kSint32, 0, offsetof(Record, displayIndex), kAttributes[5]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureManzaiDemoData", "AdventureManzaiDemoData",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_manzai_demo_data

namespace adventure_manzai_param {

using Record = AdventureManzaiParam;

const ParamMemberAttributes kAttributes[] = {
    {"text feed speed, characters shown per second"},
    {"dialogue scenes"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("textFeedSpeed", RflType::kFloat, 0,
               offsetof(Record, textFeedSpeed), kAttributes[0]),
    ParamStruct("manzaiDemoData", &AdventureManzaiDemoData::kRflClass, 94,
                offsetof(Record, manzaiDemoData), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"AdventureManzaiParam", "AdventureManzaiParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace adventure_manzai_param

}  // namespace

constinit const rk::fnd::RflTypeRecord AdventureManzaiDemoData::kRflClass{
    "AdventureManzaiDemoData", nullptr, sizeof(AdventureManzaiDemoData), adventure_manzai_demo_data::kEnums, 3,
    adventure_manzai_demo_data::kMembers, 6, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord AdventureManzaiParam::kRflClass{
    "AdventureManzaiParam", nullptr, sizeof(AdventureManzaiParam), nullptr, 0,
    adventure_manzai_param::kMembers, 2, nullptr, nullptr};

}  // namespace app::rfl
