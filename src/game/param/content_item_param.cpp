#include "src/game/param/content_item_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace release_item_card_param {

using Record = ReleaseItemCardParam;

const ParamMemberAttributes kAttributes[] = {
    {"valid"},
    {"content id"},
    {"numbers of the released cards, -1 for none"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("ContentID", kEnumValues_ContentID),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("isValid", RflType::kBool, 0, offsetof(Record, isValid), kAttributes[0]),
    ParamEnumValue("contentID", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, contentID), kAttributes[1]),
    ParamValue("contentCardIDList", RflType::kSint8, 16,
               offsetof(Record, contentCardIDList), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ReleaseItemCardParam", "ReleaseItemCardParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace release_item_card_param

namespace content_item_param {

using Record = ContentItemParam;

const ParamMemberAttributes kAttributes[] = {
    {"cards released by each downloadable content"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("releaseItemCard", &ReleaseItemCardParam::kRflClass, 16,
                offsetof(Record, releaseItemCard), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ContentItemParam", "ContentItemParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace content_item_param

}  // namespace

constinit const rk::fnd::RflTypeRecord ReleaseItemCardParam::kRflClass{
    "ReleaseItemCardParam", nullptr, sizeof(ReleaseItemCardParam), release_item_card_param::kEnums, 1,
    release_item_card_param::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ContentItemParam::kRflClass{
    "ContentItemParam", nullptr, sizeof(ContentItemParam), nullptr, 0,
    content_item_param::kMembers, 1, nullptr, nullptr};

}  // namespace app::rfl
