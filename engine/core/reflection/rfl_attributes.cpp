#include "engine/core/reflection/rfl_attributes.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_info.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace rk::fnd {
namespace {

constexpr RflTypeRecord kCaptionAttributeRecord{
    "CaptionAttribute", nullptr, sizeof(CaptionAttribute), nullptr, 0, nullptr, 0, nullptr, nullptr};
constexpr RflTypeRecord kUiAttributeRecord{
    "UiAttribute", nullptr, sizeof(UiAttribute), nullptr, 0, nullptr, 0, nullptr, nullptr};

constexpr RflTypeInfo kCaptionAttributeInfo{"CaptionAttribute", "CaptionAttribute", nullptr,
                                            nullptr, nullptr, sizeof(CaptionAttribute)};
constexpr RflTypeInfo kUiAttributeInfo{"UiAttribute", "UiAttribute", nullptr, nullptr, nullptr,
                                       sizeof(UiAttribute)};

const RflClassRegistration gCaptionRegistration(kCaptionAttributeRecord, kCaptionAttributeInfo);
const RflClassRegistration gUiRegistration(kUiAttributeRecord, kUiAttributeInfo);

}  // namespace

const RflTypeRecord& CaptionAttribute::GetRflClass() { return kCaptionAttributeRecord; }

const RflTypeRecord& UiAttribute::GetRflClass() { return kUiAttributeRecord; }

}  // namespace rk::fnd
