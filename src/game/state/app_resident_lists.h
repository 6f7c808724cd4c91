#pragma once
#include <cstdint>
#include <span>

namespace app::fnd {

// One resource of a resident group: the class name of its resource type and its name. The
// type is named rather than pointed to so that the list does not depend on every resource
// type being part of the program; the resource manager resolves it through the type registry.
struct ResidentEntry {
    const char* typeName;
    const char* name;
};

inline constexpr uint32_t kResidentGroupCount = 6;
// The group that loads the fonts.
inline constexpr uint32_t kFontResidentGroup = 1;

// The static list of a resident group; group 3 (and any group past the last) has none.
[[nodiscard]] std::span<const ResidentEntry> GetResidentList(uint32_t group);

}  // namespace app::fnd
