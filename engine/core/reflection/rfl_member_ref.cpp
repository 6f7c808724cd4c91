#include "engine/core/reflection/rfl_member_ref.h"

#include <cstring>

#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/reflection/rfl_value_access.h"

namespace rk::fnd {

void* RflMemberRef::GetElementAddress(int32_t index) const {
    return ElementAddress(index < 0 ? 0u : static_cast<uint32_t>(index));
}

void* RflMemberRef::ElementAddress(uint32_t index) const {
    if (IsNull()) {
        return nullptr;
    }
    if (index == 0 || member_->type == RflType::kArray) {
        return address_;
    }
    const uint32_t n = member_->arrayLength;
    if (n == 0) {
        return address_;
    }
    const uint32_t i = index >= n ? n - 1 : index;
    const int32_t size = member_->GetSize();
    if (size <= 0) {
        return address_;
    }
    return static_cast<char*>(address_) + static_cast<uint64_t>(i) * (size / n);
}

RflMemberRef RflMemberRef::GetArrayElement(uint32_t index) const {
    if (IsNull() || member_->type != RflType::kArray) {
        return {nullptr, member_};
    }
    const auto* header = static_cast<const RflArrayHeader*>(address_);
    if (index >= header->count || header->data == nullptr) {
        return {nullptr, member_};
    }
    return {RflGetElementAddress(header->data, member_->subtype, member_->classRecord, index),
            member_};
}

uint32_t RflMemberRef::GetArrayCount() const {
    if (IsNull() || member_->type != RflType::kArray) {
        return 0;
    }
    return static_cast<uint32_t>(static_cast<const RflArrayHeader*>(address_)->count);
}

bool RflMemberRef::ResizeArray(uint64_t count) const {
    if (IsNull() || member_->type != RflType::kArray) {
        return false;
    }
    return RflResizeArray(RflTypeInfoRegistry::GetInstance(), static_cast<RflArrayHeader*>(address_),
                          member_->subtype, member_->classRecord, count);
}

RflObjectRef RflMemberRef::GetObject(uint32_t index) const {
    if (IsNull()) {
        return {};
    }
    const uint32_t type = member_->type;
    const uint32_t subtype = member_->subtype;
    void* element = ElementAddress(index);
    if (type == RflType::kPointer || subtype == RflType::kPointer) {
        void* pointed = nullptr;
        std::memcpy(&pointed, element, sizeof(pointed));
        return {pointed, member_->classRecord};
    }
    if (type == RflType::kStruct || (type == RflType::kArray && subtype == RflType::kStruct)) {
        return {element, member_->classRecord};
    }
    return {};
}

bool RflMemberRef::GetBool(uint32_t index) const { return GetSigned(index) != 0; }

int32_t RflMemberRef::GetInt32(uint32_t index) const {
    return static_cast<int32_t>(GetSigned(index));
}

int64_t RflMemberRef::GetSigned(uint32_t index) const {
    void* element = ElementAddress(index);
    return element != nullptr ? RflReadSigned(member_->type, member_->subtype, element) : 0;
}

uint64_t RflMemberRef::GetUnsigned(uint32_t index) const {
    void* element = ElementAddress(index);
    return element != nullptr ? RflReadUnsigned(member_->type, member_->subtype, element) : 0;
}

float RflMemberRef::GetFloat(uint32_t index) const {
    void* element = ElementAddress(index);
    return element != nullptr ? RflReadFloat(member_->type, member_->subtype, element) : 0.0f;
}

void RflMemberRef::GetPair32(uint32_t out[4], uint32_t index) const {
    std::memset(out, 0, 4 * sizeof(uint32_t));
    void* element = ElementAddress(index);
    if (element == nullptr) {
        return;
    }
    const void* data = RflGetFloatData(member_->type, member_->subtype, 1, element);
    if (data == nullptr) {
        return;
    }
    // A value smaller than four floats (a float, a vector2, a position) is copied alone, so
    // that the read never runs past the member into whatever follows it.
    const uint32_t kind = member_->type == RflType::kArray ? member_->subtype : member_->type;
    int32_t components = RflGetFloatComponentCount(kind, 1);
    if (components > 4) {
        components = 4;
    }
    std::memcpy(out, data, static_cast<size_t>(components) * sizeof(float));
}

const char* RflMemberRef::GetText(uint32_t index) const {
    void* element = ElementAddress(index);
    return element != nullptr ? RflReadText(member_->type, member_->subtype, element) : nullptr;
}

void RflMemberRef::SetBool(bool value, uint32_t index) const { SetSigned(value ? 1 : 0, index); }

void RflMemberRef::SetInt32(int32_t value, uint32_t index) const { SetSigned(value, index); }

void RflMemberRef::SetSigned(int64_t value, uint32_t index) const {
    if (void* element = ElementAddress(index)) {
        RflWriteSigned(member_->type, member_->subtype, element, value);
    }
}

void RflMemberRef::SetUnsigned32(uint32_t value, uint32_t index) const {
    SetUnsigned(value, index);
}

void RflMemberRef::SetUnsigned(uint64_t value, uint32_t index) const {
    if (void* element = ElementAddress(index)) {
        RflWriteUnsigned(member_->type, member_->subtype, element, value);
    }
}

void RflMemberRef::SetFloat(float value, uint32_t index) const {
    if (void* element = ElementAddress(index)) {
        RflWriteFloat(member_->type, member_->subtype, element, value);
    }
}

void RflMemberRef::SetFloats(const float* values, uint32_t index) const {
    if (void* element = ElementAddress(index)) {
        RflWriteFloats(member_->type, member_->subtype, 1, values, element, -1);
    }
}

void RflMemberRef::SetColor8(const uint8_t* bytes, uint32_t index) const {
    if (void* element = ElementAddress(index)) {
        RflWriteColor8(member_->type, member_->subtype, 1, bytes, element, -1);
    }
}

void RflMemberRef::SetText(const char* text, uint32_t index) const {
    if (void* element = ElementAddress(index)) {
        RflWriteText(member_->type, member_->subtype, element, text);
    }
}

void RflMemberRef::SetPointer(void* pointer, uint32_t index) const {
    void* element = ElementAddress(index);
    if (element == nullptr) {
        return;
    }
    if (RflStorageType(member_->type, member_->subtype) == RflType::kPointer) {
        std::memcpy(element, &pointer, sizeof(pointer));
    }
}

}  // namespace rk::fnd
