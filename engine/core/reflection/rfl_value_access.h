#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class RflTypeRecord;
class RflTypeInfoRegistry;
struct RflArrayHeader;

// Reading and writing single reflected values by type code. `type` is the member's code and
// `subtype` its element or storage code; the wrapper kinds (array, oldarray, enum, flags)
// are read and written as their subtype. Kinds an operation does not handle read as zero
// (or null) and are left unwritten.

// Signed reads extend by the read's own signedness: a "uint32" of 0xFFFFFFFF reads as
// 4294967295, a "sint8" of -1 as -1. Non-integer kinds read 0.
[[nodiscard]] int64_t RflReadSigned(uint32_t type, uint32_t subtype, const void* address);
// Only the unsigned kinds ("uint8" .. "uint64", "csetobjectid", "color8") read non-zero.
[[nodiscard]] uint64_t RflReadUnsigned(uint32_t type, uint32_t subtype, const void* address);
// "float", or an "array" of floats; 0 otherwise.
[[nodiscard]] float RflReadFloat(uint32_t type, uint32_t subtype, const void* address);
// "cstring": the stored pointer; "string": its text; the same through an "array"; else null.
[[nodiscard]] const char* RflReadText(uint32_t type, uint32_t subtype, const void* address);

// "bool" stores 1 or 0; the integer kinds (and "csetobjectid") store the low bits.
void RflWriteSigned(uint32_t type, uint32_t subtype, void* address, int64_t value);
// Only the unsigned kinds store the low bits.
void RflWriteUnsigned(uint32_t type, uint32_t subtype, void* address, uint64_t value);
void RflWriteFloat(uint32_t type, uint32_t subtype, void* address, float value);
// "cstring" stores the pointer itself (the caller keeps the text alive); "string" copies it.
void RflWriteText(uint32_t type, uint32_t subtype, void* address, const char* text);
// Copies n floats (all of the kind's components when n < 0) when n does not exceed the
// component count of `count` values of the kind; otherwise writes nothing.
void RflWriteFloats(uint32_t type, uint32_t subtype, int32_t count, const float* source,
                    void* destination, int32_t n);
// Copies n bytes (all 4 * count when n < 0) into "color8" values.
void RflWriteColor8(uint32_t type, uint32_t subtype, int32_t count, const uint8_t* source,
                    void* destination, int32_t n);

// Floats held by `count` values of the kind (count below 1 counts as 1); 0 for kinds that
// hold no floats.
[[nodiscard]] int32_t RflGetFloatComponentCount(uint32_t type, int32_t count);
// The address when the kind (or an array's subtype) holds floats, else null.
[[nodiscard]] void* RflGetFloatData(uint32_t type, uint32_t subtype, int32_t count,
                                    void* address);
// Element `index` of array data: a struct element is its class's size, others the table size.
[[nodiscard]] void* RflGetElementAddress(void* data, uint32_t type,
                                         const RflTypeRecord* classRecord, uint64_t index);

// Writes default values into `count` values of the kind placed `stride` bytes apart. Structs
// are built by their class's type-info constructor from the given (or the process-wide)
// type-info registry.
void RflConstructValues(uint32_t type, const RflTypeRecord* classRecord, void* address,
                        uint64_t count, uint64_t stride, qel::fnd::IAllocator* allocator);
void RflConstructValues(const RflTypeInfoRegistry* registry, uint32_t type,
                        const RflTypeRecord* classRecord, void* address, uint64_t count,
                        uint64_t stride, qel::fnd::IAllocator* allocator);
// Releases what `count` values own: structs run their class's destructor and strings give
// their text back. Other kinds own nothing.
void RflDestroyValues(const RflTypeInfoRegistry* registry, uint32_t type,
                      const RflTypeRecord* classRecord, void* address, uint64_t count,
                      uint64_t stride);
// Sets the element count of a reflected dynamic array of `elementType`. Removed elements
// are destroyed (the storage stays); added ones get default values (null for pointers,
// zero for kinds without a default). False, with the array unchanged, when the storage
// cannot be had (no allocator, a size beyond what the array can hold, or no memory).
[[nodiscard]] bool RflResizeArray(const RflTypeInfoRegistry* registry, RflArrayHeader* array,
                                  uint32_t elementType, const RflTypeRecord* classRecord,
                                  uint64_t count);
// A new object of the class with its default values, from the process-wide type-info
// registry; null when the class is unknown or there is no memory.
[[nodiscard]] void* RflCreateObject(const RflTypeRecord* classRecord,
                                    qel::fnd::IAllocator* allocator);

}  // namespace rk::fnd
