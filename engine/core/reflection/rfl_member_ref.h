#pragma once
#include <cstdint>

#include "engine/core/reflection/rfl_object_ref.h"

namespace rk::fnd {

struct RflMemberRecord;

// One member of a reflected object: its address and its record. For a fixed array the
// address is that of element 0; for a dynamic array it is the array header, whose elements
// are reached through GetArrayElement. Every getter and setter works on the element that
// GetElementAddress(index) gives; a reference without an address reads zero and writes
// nothing.
class RflMemberRef {
public:
    RflMemberRef() = default;
    RflMemberRef(void* address, const RflMemberRecord* member)
        : address_(address), member_(member) {}

    [[nodiscard]] void* GetAddress() const { return address_; }
    [[nodiscard]] const RflMemberRecord* GetRecord() const { return member_; }
    [[nodiscard]] bool IsNull() const { return address_ == nullptr || member_ == nullptr; }
    [[nodiscard]] RflMemberRef Copy() const { return *this; }

    // Element `index` of a fixed array, clamped to the last element; index 0, a single value
    // and a dynamic array give the member address itself.
    [[nodiscard]] void* GetElementAddress(int32_t index) const;

    // Dynamic arrays: element `index` with the same member record (a null address past the
    // element count), the element count, and a change of the count.
    [[nodiscard]] RflMemberRef GetArrayElement(uint32_t index) const;
    [[nodiscard]] uint32_t GetArrayCount() const;
    [[nodiscard]] bool ResizeArray(uint64_t count) const;

    // Pointer members: the object pointed to; struct members: the element itself; both with
    // the member's class record. Other kinds give a null reference.
    [[nodiscard]] RflObjectRef GetObject(uint32_t index) const;

    [[nodiscard]] bool GetBool(uint32_t index = 0) const;
    [[nodiscard]] int32_t GetInt32(uint32_t index = 0) const;
    [[nodiscard]] int64_t GetSigned(uint32_t index = 0) const;
    [[nodiscard]] uint64_t GetUnsigned(uint32_t index = 0) const;
    [[nodiscard]] float GetFloat(uint32_t index = 0) const;
    // The float components of a vector, quaternion or colour; words past the value's own
    // components read 0.
    void GetPair32(uint32_t out[4], uint32_t index = 0) const;
    [[nodiscard]] const char* GetText(uint32_t index = 0) const;

    void SetBool(bool value, uint32_t index = 0) const;
    void SetInt32(int32_t value, uint32_t index = 0) const;
    void SetSigned(int64_t value, uint32_t index = 0) const;
    void SetUnsigned32(uint32_t value, uint32_t index = 0) const;
    void SetUnsigned(uint64_t value, uint32_t index = 0) const;
    void SetFloat(float value, uint32_t index = 0) const;
    // All components of one value of the member's kind.
    void SetFloats(const float* values, uint32_t index = 0) const;
    // The four bytes of one "color8" value.
    void SetColor8(const uint8_t* bytes, uint32_t index = 0) const;
    // "cstring" stores the caller's pointer; "string" copies the text.
    void SetText(const char* text, uint32_t index = 0) const;
    // Stores the pointer when the member (or a wrapper's subtype) is a "pointer".
    void SetPointer(void* pointer, uint32_t index = 0) const;

private:
    void* ElementAddress(uint32_t index) const;

    void* address_ = nullptr;
    const RflMemberRecord* member_ = nullptr;
};

}  // namespace rk::fnd
