#pragma once
#include <cstdint>
#include <iterator>
#include <new>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_enum_record.h"
#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace qel::fnd {
class IAllocator;
}

// What the reflection tables of the parameter records are built from, and the functions the
// reflection registry makes, finishes and cleans the records with.
namespace app::rfl {

// The flags word of a dynamic-array member; every other member has 0.
inline constexpr uint32_t kParamArrayFlags = 0x100;

// The attributes of one member: its caption for the parameter editor and, for members whose
// elements have a caption list of their own, the list's name.
struct ParamMemberAttributes {
    ParamMemberAttributes(const char* captionText, const char* uiName = nullptr);
    ParamMemberAttributes(const ParamMemberAttributes&) = delete;
    ParamMemberAttributes& operator=(const ParamMemberAttributes&) = delete;

    rk::fnd::CaptionAttribute caption;
    rk::fnd::UiAttribute ui;
    rk::fnd::RflAttribute entries[2];
    rk::fnd::RflAttributeList list;
};

template <uint32_t N>
constexpr rk::fnd::RflEnumRecord ParamEnum(const char* name, const rk::fnd::RflEnumValue (&values)[N]) {
    return {name, values, N};
}

constexpr rk::fnd::RflMemberRecord ParamValue(const char* name, uint8_t type, uint32_t count,
                                              uint32_t offset, const ParamMemberAttributes& attributes) {
    return {name, nullptr, nullptr, type, 0, count, 0, offset, &attributes.list};
}

constexpr rk::fnd::RflMemberRecord ParamEnumValue(const char* name, const rk::fnd::RflEnumRecord* values,
                                                  uint8_t storage, uint32_t count, uint32_t offset,
                                                  const ParamMemberAttributes& attributes) {
    return {name, nullptr, values, rk::fnd::RflType::kEnum, storage, count, 0, offset, &attributes.list};
}

constexpr rk::fnd::RflMemberRecord ParamStruct(const char* name, const rk::fnd::RflTypeRecord* record,
                                               uint32_t count, uint32_t offset,
                                               const ParamMemberAttributes& attributes) {
    return {name, record, nullptr, rk::fnd::RflType::kStruct, 0, count, 0, offset, &attributes.list};
}

constexpr rk::fnd::RflMemberRecord ParamArray(const char* name, uint8_t elementType, uint32_t offset,
                                              const ParamMemberAttributes& attributes) {
    return {name,          nullptr, nullptr, rk::fnd::RflType::kArray, elementType, 0, kParamArrayFlags,
            offset, &attributes.list};
}

constexpr rk::fnd::RflMemberRecord ParamStructArray(const char* name, const rk::fnd::RflTypeRecord* record,
                                                    uint32_t offset,
                                                    const ParamMemberAttributes& attributes) {
    return {name,   record, nullptr, rk::fnd::RflType::kArray, rk::fnd::RflType::kStruct, 0, kParamArrayFlags,
            offset, &attributes.list};
}

// Binds every text and dynamic array of a freshly made record (nested records included) to
// the allocator; they stay empty.
void BindParamAllocator(void* record, const rk::fnd::RflTypeRecord& type, qel::fnd::IAllocator* allocator);

// Releases what a record owns, in reverse member order: the texts of its strings (those of
// array elements first) and the element buffers of its arrays, each through its own
// allocator unless the buffer is only borrowed. Every array is left empty with its capacity
// word at 0x80000000 and every string empty, so cleaning again does nothing.
void CleanParamRecord(void* record, const rk::fnd::RflTypeRecord& type);

// Writes the record's defaults into `memory`.
template <class Record>
void ConstructParam(void* memory, qel::fnd::IAllocator* allocator) {
    auto* record = new (memory) Record();
    BindParamAllocator(record, Record::kRflClass, allocator);
}

template <class Record>
void CleanParam(void* record) {
    CleanParamRecord(record, Record::kRflClass);
}

// Parameter records need no finishing, and records without texts or arrays no cleaning.
void FinishParam(void* record);
void CleanNothing(void* record);

}  // namespace app::rfl
