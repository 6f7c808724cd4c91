#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/container/array.h"
#include "engine/core/math/matrix.h"
#include "engine/core/math/vector.h"
#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/string/dynamic_string.h"

// Member records taken from the record they describe. A reflected record is described once,
// as a list of its members with only what the C++ type cannot say (caption, range, flags, the
// enumeration of a member stored as a plain integer, a kind where one storage serves two);
// offset, kind, element kind and array length come from the member itself, so a record and
// its reflection cannot disagree.
namespace rk::fnd {

template <class>
inline constexpr bool kRflUnreflectedType = false;

// The element type of a dynamic array; void for anything else.
template <class T>
struct RflListElement {
    using Type = void;
};
template <class Element>
struct RflListElement<qel::ut::Array<Element>> {
    using Type = Element;
};

// The kind a value of this C++ type is reflected as.
template <class T>
constexpr uint8_t RflNaturalKind() {
    if constexpr (std::is_same_v<T, bool>) {
        return RflType::kBool;
    } else if constexpr (std::is_same_v<T, int8_t>) {
        return RflType::kSint8;
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        return RflType::kUint8;
    } else if constexpr (std::is_same_v<T, int16_t>) {
        return RflType::kSint16;
    } else if constexpr (std::is_same_v<T, uint16_t>) {
        return RflType::kUint16;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return RflType::kSint32;
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        return RflType::kUint32;
    } else if constexpr (std::is_same_v<T, float>) {
        return RflType::kFloat;
    } else if constexpr (std::is_same_v<T, qel::math::Vector4>) {
        return RflType::kVector4;
    } else if constexpr (std::is_same_v<T, qel::math::Matrix44>) {
        return RflType::kMatrix44;
    } else if constexpr (std::is_same_v<T, qel::ut::DynamicString>) {
        return RflType::kString;
    } else if constexpr (!std::is_void_v<typename RflListElement<T>::Type>) {
        return RflType::kArray;
    } else if constexpr (std::is_enum_v<T>) {
        return RflType::kEnum;
    } else if constexpr (std::is_class_v<T>) {
        return RflType::kStruct;
    } else {
        static_assert(kRflUnreflectedType<T>, "no reflected kind for this member type");
    }
}

// The kind a member of type Member (a value or a fixed array of them) is reflected as.
template <class Member>
constexpr uint8_t RflMemberKind() {
    return RflNaturalKind<std::remove_extent_t<Member>>();
}

// The kinds that share another kind's storage: a three-component vector kept in four floats,
// a colour word, an affine matrix kept in a full one.
template <class Member>
constexpr uint8_t RflStoredAs(uint8_t kind) {
    using Element = std::remove_extent_t<Member>;
    const bool stored = (kind == RflType::kVector3 && std::is_same_v<Element, qel::math::Vector4>) ||
                        (kind == RflType::kColor8 && std::is_same_v<Element, uint32_t>) ||
                        (kind == RflType::kMatrix34 && std::is_same_v<Element, qel::math::Matrix44>);
    return stored ? kind : throw "member storage does not hold this kind";
}

// The element kind of a member: the storage of an enumeration (its underlying type, or the
// plain integer it is kept in), the elements of a dynamic array; 0 for every other kind.
template <class Member>
constexpr uint8_t RflMemberSubtype(uint8_t kind) {
    using Element = std::remove_extent_t<Member>;
    if constexpr (std::is_enum_v<Element>) {
        return RflNaturalKind<std::underlying_type_t<Element>>();
    } else if constexpr (std::is_integral_v<Element>) {
        return kind == RflType::kEnum ? RflNaturalKind<Element>() : 0;
    } else if constexpr (!std::is_void_v<typename RflListElement<Element>::Type>) {
        return RflNaturalKind<typename RflListElement<Element>::Type>();
    } else {
        return 0;
    }
}

// One member's record: everything but its kind, flags, attributes and the records it points
// at taken from the member's C++ type and its offset.
template <class Member>
constexpr RflMemberRecord RflMemberOf(const char* name, uint8_t kind, uint32_t flags, std::size_t offset,
                                      const RflAttributeList* attributes, const RflTypeRecord* classRecord,
                                      const RflEnumRecord* enumRecord) {
    static_assert(std::rank_v<Member> <= 1, "only single-dimension arrays are reflected");
    return {name,
            classRecord,
            enumRecord,
            kind,
            RflMemberSubtype<Member>(kind),
            static_cast<uint32_t>(std::extent_v<Member>),
            flags,
            static_cast<uint32_t>(offset),
            attributes};
}

}  // namespace rk::fnd
