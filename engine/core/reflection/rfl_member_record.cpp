#include "engine/core/reflection/rfl_member_record.h"

#include <cstring>

#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace rk::fnd {

const RflAttributeValue* RflMemberRecord::FindAttribute(const char* attributeName) const {
    if (attributes == nullptr || attributeName == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < attributes->count; ++i) {
        const RflAttribute& attribute = attributes->entries[i];
        if (attribute.name != nullptr && std::strcmp(attribute.name, attributeName) == 0) {
            return &attribute.value;
        }
    }
    return nullptr;
}

int32_t RflMemberRecord::GetSize() const {
    const int64_t elements = arrayLength == 0 ? 1 : arrayLength;
    int64_t one = -1;
    if (type == RflType::kEnum || type == RflType::kFlags) {
        one = RflTypeCodeInfo(subtype).size;
    } else if (type == RflType::kStruct) {
        one = classRecord != nullptr ? classRecord->GetSize() : -1;
    } else if (type >= RflType::kBool && type < RflType::kCount) {
        one = RflTypeCodeInfo(type).size;
    }
    if (one < 0) {
        return -1;
    }
    return static_cast<int32_t>(one * elements);
}

}  // namespace rk::fnd
