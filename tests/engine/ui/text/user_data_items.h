#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "tools/layout_writer/layout_writer.h"

namespace rk::ui::test {

// Cast user data entries for the layout writer, one per value kind.
using Item = layout_writer::UserDataItemModel;

inline Item Text(const char* name, std::string_view value) {
    return {name, Item::kString, std::vector<uint8_t>(value.begin(), value.end())};
}

inline Item Int(const char* name, int32_t value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return {name, Item::kInt, bytes};
}

inline Item Float(const char* name, float value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return {name, Item::kFloat, bytes};
}

inline Item Bool(const char* name, bool value) { return {name, Item::kByte, {static_cast<uint8_t>(value ? 1 : 0)}}; }

}  // namespace rk::ui::test
