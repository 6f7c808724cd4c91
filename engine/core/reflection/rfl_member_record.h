#pragma once
#include <cstdint>

namespace rk::fnd {

class RflTypeRecord;
struct RflEnumRecord;

// The value of a member attribute and the record of the value's type.
struct RflAttributeValue {
    const void* value;
    const RflTypeRecord* type;
};

// A named attribute of a member ("Caption", "UI").
struct RflAttribute {
    const char* name;
    RflAttributeValue value;
};

struct RflAttributeList {
    const RflAttribute* entries;
    int32_t count;
};

// Describes one member of a reflected class. Records are constant data.
struct RflMemberRecord {
    static constexpr uint32_t kHiddenFromEditor = 0x800;

    const char* name;
    const RflTypeRecord* classRecord;  // struct members and arrays of structs; else null
    const RflEnumRecord* enumRecord;   // enum and flags members; else null
    uint8_t type;                      // RflType code
    uint8_t subtype;                   // element or storage type of the wrapper kinds
    uint32_t arrayLength;              // elements of a fixed array; 0 for a single value
    uint32_t flags;
    uint32_t offset;                   // byte offset inside the class
    const RflAttributeList* attributes;

    // The attribute's value part by exact name, or null.
    [[nodiscard]] const RflAttributeValue* FindAttribute(const char* attributeName) const;
    [[nodiscard]] uint32_t GetArrayLength() const { return arrayLength; }
    // Bytes the member takes (all elements of a fixed array); -1 for kinds without a size.
    [[nodiscard]] int32_t GetSize() const;
    [[nodiscard]] bool IsHiddenFromEditor() const { return (flags & kHiddenFromEditor) != 0; }
};

}  // namespace rk::fnd
