#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <string_view>
#include <type_traits>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_enum_record.h"
#include "engine/core/reflection/rfl_member_list.h"
#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_info.h"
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

template <std::size_t N>
constexpr const rk::fnd::RflEnumRecord* ParamFindEnum(const rk::fnd::RflEnumRecord (&tables)[N],
                                                      std::string_view name) {
    for (const rk::fnd::RflEnumRecord& table : tables) {
        if (std::string_view(table.name) == name) return &table;
    }
    throw "the record has no enumeration table of this name";
}

// One member's record. Kind, element kind, length and offset come from the member itself;
// a nested record, or the record of a dynamic array's elements, is that type's own.
template <class Member>
constexpr rk::fnd::RflMemberRecord ParamMember(const char* name, uint8_t kind, std::size_t offset,
                                               const ParamMemberAttributes& attributes,
                                               const rk::fnd::RflEnumRecord* enumRecord) {
    using Element = std::remove_extent_t<Member>;
    using ListElement = typename rk::fnd::RflListElement<Element>::Type;
    const rk::fnd::RflTypeRecord* classRecord = nullptr;
    if constexpr (rk::fnd::RflNaturalKind<Element>() == rk::fnd::RflType::kStruct) {
        classRecord = &Element::kRflClass;
    } else if constexpr (std::is_class_v<ListElement>) {
        if constexpr (rk::fnd::RflNaturalKind<ListElement>() == rk::fnd::RflType::kStruct) {
            classRecord = &ListElement::kRflClass;
        }
    }
    const uint32_t flags = kind == rk::fnd::RflType::kArray ? kParamArrayFlags : 0;
    if (kind == rk::fnd::RflType::kEnum && enumRecord == nullptr) throw "an enumeration member needs its table";
    return rk::fnd::RflMemberOf<Member>(name, kind, flags, offset, &attributes.list, classRecord, enumRecord);
}

// A record's description is PARAM_MEMBERS_<Record>(MEMBER, ENUM, AS), one entry per member in
// the order of the parameter file:
//   MEMBER(name, caption[, element caption list])            reflected as its C++ type;
//   ENUM(name, Enumeration, caption[, element caption list])  an integer holding values of one
//                                                             of the record's enumerations;
//   AS(kind, name, caption[, element caption list])           storage that serves another kind.
// The record's enumeration tables, in order, are PARAM_ENUMS_<Record>(TABLE), each
// TABLE(Enumeration) naming the values array kEnumValues_<Enumeration>.
// PARAM_DEFINE_RECORD(_WITH_ENUMS)(Record, clean function) makes the tables and registers the
// record's type functions inside the record's own namespace; PARAM_TYPE_RECORD(Record,
// namespace) then defines the record's reflection record from them.
#define PARAM_MEMBER_ATTRIBUTES(name, ...) const ParamMemberAttributes name##Attributes{__VA_ARGS__};
#define PARAM_ENUM_ATTRIBUTES(name, enumeration, ...) PARAM_MEMBER_ATTRIBUTES(name, __VA_ARGS__)
#define PARAM_AS_ATTRIBUTES(kind, name, ...) PARAM_MEMBER_ATTRIBUTES(name, __VA_ARGS__)
#define PARAM_MEMBER_RECORD(name, ...)                                                             \
    ParamMember<decltype(Record::name)>(#name, rk::fnd::RflMemberKind<decltype(Record::name)>(), \
                                        offsetof(Record, name), name##Attributes, nullptr),
#define PARAM_ENUM_RECORD(name, enumeration, ...)                                                  \
    ParamMember<decltype(Record::name)>(#name, rk::fnd::RflType::kEnum, offsetof(Record, name),  \
                                        name##Attributes, ParamFindEnum(kEnums, #enumeration)),
#define PARAM_AS_RECORD(kind, name, ...)                                                                   \
    ParamMember<decltype(Record::name)>(#name, rk::fnd::RflStoredAs<decltype(Record::name)>(rk::fnd::RflType::k##kind), \
                                        offsetof(Record, name), name##Attributes, nullptr),
#define PARAM_ENUM_TABLE(enumeration) ParamEnum(#enumeration, kEnumValues_##enumeration),

#define PARAM_DEFINE_TABLES(R, clean)                                                                      \
    using Record = R;                                                                                      \
    PARAM_MEMBERS_##R(PARAM_MEMBER_ATTRIBUTES, PARAM_ENUM_ATTRIBUTES, PARAM_AS_ATTRIBUTES)                \
    constexpr rk::fnd::RflMemberRecord kMembers[] = {                                                      \
        PARAM_MEMBERS_##R(PARAM_MEMBER_RECORD, PARAM_ENUM_RECORD, PARAM_AS_RECORD)};                        \
    constexpr rk::fnd::RflTypeInfo kInfo{#R, #R, &ConstructParam<R>, &FinishParam, clean, sizeof(R)};      \
    const rk::fnd::RflClassRegistration gRegistration(R::kRflClass, kInfo);
#define PARAM_DEFINE_RECORD(R, clean)                                \
    constexpr const rk::fnd::RflEnumRecord* kEnumList = nullptr;     \
    constexpr uint32_t kEnumCount = 0;                               \
    PARAM_DEFINE_TABLES(R, clean)
#define PARAM_DEFINE_RECORD_WITH_ENUMS(R, clean)                                                 \
    constexpr rk::fnd::RflEnumRecord kEnums[] = {PARAM_ENUMS_##R(PARAM_ENUM_TABLE)};             \
    constexpr const rk::fnd::RflEnumRecord* kEnumList = kEnums;                                  \
    constexpr auto kEnumCount = static_cast<uint32_t>(std::size(kEnums));                        \
    PARAM_DEFINE_TABLES(R, clean)
#define PARAM_TYPE_RECORD(R, space)                                                                \
    constinit const rk::fnd::RflTypeRecord R::kRflClass{                                           \
        #R, nullptr, sizeof(R), space::kEnumList, space::kEnumCount, space::kMembers,              \
        static_cast<uint32_t>(std::size(space::kMembers)), nullptr, nullptr};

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
