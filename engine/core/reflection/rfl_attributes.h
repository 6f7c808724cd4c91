#pragma once
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"

namespace rk::fnd {


// The value of a member's "Caption" attribute: the label the parameter editor shows.
struct CaptionAttribute {
    const char* caption;

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(CaptionAttribute) == 8);

// The value of a member's "UI" attribute: how the parameter editor presents it.
struct UiAttribute {
    const char* ui;

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(UiAttribute) == 8);

// The values of a member's range attribute: the limits the parameter editor allows and the
// step its controls move by. One record per value type; the attribute's name is the record's.
struct RangeFloat {
    float min;
    float max;
    float step;

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(RangeFloat) == 12);

struct RangeSint32 {
    int32_t min;
    int32_t max;
    int32_t step;

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(RangeSint32) == 12);

struct RangeUint32 {
    uint32_t min;
    uint32_t max;
    uint32_t step;

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(RangeUint32) == 12);

// Colours as 32-bit words 0xRRGGBBAA.
struct RangeColor8 {
    uint32_t min;
    uint32_t max;
    uint32_t step;

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(RangeColor8) == 12);

// Vectors are four 16-byte aligned floats, as vector members are stored.
struct RangeVector3 {
    alignas(16) float min[4];
    alignas(16) float max[4];
    alignas(16) float step[4];

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(RangeVector3) == 48);

struct RangeVector4 {
    alignas(16) float min[4];
    alignas(16) float max[4];
    alignas(16) float step[4];

    [[nodiscard]] static const RflTypeRecord& GetRflClass();
};
static_assert(sizeof(RangeVector4) == 48);

// The attribute value records, constant so that records of members can point at them from
// constant data.
inline constexpr RflTypeRecord kCaptionAttributeRecord{"CaptionAttribute", nullptr, sizeof(CaptionAttribute), nullptr, 0, nullptr, 0, nullptr, nullptr};
inline constexpr RflTypeRecord kUiAttributeRecord{"UiAttribute", nullptr, sizeof(UiAttribute), nullptr, 0, nullptr, 0, nullptr, nullptr};
inline constexpr RflTypeRecord kRangeFloatRecord{"RangeFloat", nullptr, sizeof(RangeFloat), nullptr, 0, nullptr, 0, nullptr, nullptr};
inline constexpr RflTypeRecord kRangeSint32Record{"RangeSint32", nullptr, sizeof(RangeSint32), nullptr, 0, nullptr, 0, nullptr, nullptr};
inline constexpr RflTypeRecord kRangeUint32Record{"RangeUint32", nullptr, sizeof(RangeUint32), nullptr, 0, nullptr, 0, nullptr, nullptr};
inline constexpr RflTypeRecord kRangeColor8Record{"RangeColor8", nullptr, sizeof(RangeColor8), nullptr, 0, nullptr, 0, nullptr, nullptr};
inline constexpr RflTypeRecord kRangeVector3Record{"RangeVector3", nullptr, sizeof(RangeVector3), nullptr, 0, nullptr, 0, nullptr, nullptr};
inline constexpr RflTypeRecord kRangeVector4Record{"RangeVector4", nullptr, sizeof(RangeVector4), nullptr, 0, nullptr, 0, nullptr, nullptr};

}  // namespace rk::fnd
