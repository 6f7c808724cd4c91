#include "engine/core/reflection/rfl_attributes.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "engine/core/reflection/rfl_type_info.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace rk::fnd {
namespace {

constexpr RflTypeInfo kCaptionAttributeInfo{"CaptionAttribute", "CaptionAttribute", nullptr,
                                            nullptr, nullptr, sizeof(CaptionAttribute)};
constexpr RflTypeInfo kUiAttributeInfo{"UiAttribute", "UiAttribute", nullptr, nullptr, nullptr,
                                       sizeof(UiAttribute)};

#define RANGE_ATTRIBUTE_RECORD(Type)                                                        \
    constexpr RflTypeInfo k##Type##Info{#Type, #Type, nullptr, nullptr, nullptr, sizeof(Type)}; \
    const RflClassRegistration g##Type##Registration(k##Type##Record, k##Type##Info);
RANGE_ATTRIBUTE_RECORD(RangeFloat)
RANGE_ATTRIBUTE_RECORD(RangeSint32)
RANGE_ATTRIBUTE_RECORD(RangeUint32)
RANGE_ATTRIBUTE_RECORD(RangeColor8)
RANGE_ATTRIBUTE_RECORD(RangeVector3)
RANGE_ATTRIBUTE_RECORD(RangeVector4)
#undef RANGE_ATTRIBUTE_RECORD

const RflClassRegistration gCaptionRegistration(kCaptionAttributeRecord, kCaptionAttributeInfo);
const RflClassRegistration gUiRegistration(kUiAttributeRecord, kUiAttributeInfo);

}  // namespace

const RflTypeRecord& CaptionAttribute::GetRflClass() { return kCaptionAttributeRecord; }

const RflTypeRecord& UiAttribute::GetRflClass() { return kUiAttributeRecord; }

const RflTypeRecord& RangeFloat::GetRflClass() { return kRangeFloatRecord; }
const RflTypeRecord& RangeSint32::GetRflClass() { return kRangeSint32Record; }
const RflTypeRecord& RangeUint32::GetRflClass() { return kRangeUint32Record; }
const RflTypeRecord& RangeColor8::GetRflClass() { return kRangeColor8Record; }
const RflTypeRecord& RangeVector3::GetRflClass() { return kRangeVector3Record; }
const RflTypeRecord& RangeVector4::GetRflClass() { return kRangeVector4Record; }

}  // namespace rk::fnd
