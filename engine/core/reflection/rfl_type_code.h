#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/string/dynamic_string.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

// The fixed set of value kinds a reflected member can have. Records store the code in one
// byte; the table of sizes and alignments is indexed by it.
struct RflType {
    enum Code : uint8_t {
        kVoid = 0,
        kBool = 1,
        kSint8 = 2,
        kUint8 = 3,
        kSint16 = 4,
        kUint16 = 5,
        kSint32 = 6,
        kUint32 = 7,
        kSint64 = 8,
        kUint64 = 9,
        kFloat = 10,
        kVector2 = 11,
        kVector3 = 12,
        kVector4 = 13,
        kQuaternion = 14,
        kMatrix34 = 15,
        kMatrix44 = 16,
        kPointer = 17,
        kArray = 18,        // dynamic array; elements of the subtype
        kOldArray = 19,     // set of u32 values; elements of the subtype
        kSimpleArray = 20,
        kEnum = 21,         // stored as the subtype
        kStruct = 22,       // a class of its own (the member's class record)
        kFlags = 23,        // stored as the subtype
        kCString = 24,
        kString = 25,       // qel::ut::DynamicString
        kCSetObjectId = 26,
        kPosition = 27,     // three floats
        kColor8 = 28,       // four bytes
        kColorF = 29,       // four floats
    };
    static constexpr uint32_t kCount = 30;
};

// One row of the type table. Size and alignment are -1 where a kind has none of its own.
struct RflTypeCodeRow {
    uint64_t code;
    const char* name;
    int16_t size;
    int16_t alignment;
};

// The row of a type code. Codes past the table read as the "void" row, so a damaged code
// can never index outside it.
[[nodiscard]] const RflTypeCodeRow& RflTypeCodeInfo(uint32_t code);

// The wrapper kinds keep their element or storage kind in the member's subtype.
[[nodiscard]] constexpr bool RflIsWrapperType(uint32_t code) {
    return code == RflType::kArray || code == RflType::kOldArray || code == RflType::kEnum ||
           code == RflType::kFlags;
}
// The kind a value is actually stored as: the subtype for wrappers, the type otherwise.
[[nodiscard]] constexpr uint32_t RflStorageType(uint32_t type, uint32_t subtype) {
    return RflIsWrapperType(type) ? subtype : type;
}

// The header of a reflected dynamic array: the four words of qel::ut::Array, read without
// knowing the element type.
struct RflArrayHeader {
    static constexpr uint64_t kNotOwnedBit = qel::ut::Array<uint8_t>::kNotOwnedBit;
    static constexpr uint64_t kCapacityMask = qel::ut::Array<uint8_t>::kCapacityMask;

    void* data;
    uint64_t count;
    uint64_t capacity;  // element capacity, bit 31 set when the buffer is not owned
    qel::fnd::IAllocator* allocator;
};
static_assert(sizeof(RflArrayHeader) == 32);
static_assert(sizeof(RflArrayHeader) == sizeof(qel::ut::Array<uint64_t>));

// An "oldarray" value: a growable set of u32 values that grows through its own allocator.
struct RflOldArray {
    uint32_t* data;
    uint32_t count;
    uint32_t capacity;
    qel::fnd::IAllocator* allocator;
};
static_assert(sizeof(RflOldArray) == 24);

// A "color8" value. The text form lists the channels last byte first.
struct alignas(4) RflColor8 {
    uint8_t bytes[4];
};
static_assert(sizeof(RflColor8) == 4);

static_assert(sizeof(qel::ut::DynamicString) == 16);

}  // namespace rk::fnd
