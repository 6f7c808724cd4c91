#pragma once
#include <cstdint>

namespace rk::fnd {

// One named value of a reflected enumeration.
struct RflEnumValue {
    static constexpr uint32_t kHiddenFromEditor = 0x800;

    int32_t value;
    const char* name;
    const char* caption;  // label shown by the parameter editor
    uint32_t flags;
};

// A reflected enumeration: its name and its values in declaration order.
struct RflEnumRecord {
    const char* name;
    const RflEnumValue* values;
    uint32_t count;

    // Finds a value by exact name; stores it in `value` and answers true when found.
    [[nodiscard]] bool FindValue(const char* valueName, int32_t* value) const;
    [[nodiscard]] static bool IsValueHidden(const RflEnumValue& entry) {
        return (entry.flags & RflEnumValue::kHiddenFromEditor) != 0;
    }
};

}  // namespace rk::fnd
