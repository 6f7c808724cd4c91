#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/counting_allocator.h"

namespace rk::font::test {

inline constexpr const char* kLatinFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kJapaneseFontPath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// Counts its live blocks so that a test can see everything come back.
using CountingAllocator = test_support::CountingAllocator;

inline std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace rk::font::test
