#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/string/basic_string.h"

namespace rk::ut {

// A string built on the stack: 128 inline bytes, overflowing into the calling thread's
// temporary allocator. Used for short-lived names and paths so that they cost no heap.
class TempString : public qel::ut::BasicString {
public:
    static constexpr uint32_t kInlineSize = 128;

    TempString() : BasicString(inline_, kInlineSize, nullptr, 0, fnd::GetTempAllocator()) {}
    explicit TempString(const char* text)
        : BasicString(inline_, kInlineSize, text, text != nullptr ? std::strlen(text) : 0,
                      fnd::GetTempAllocator()) {}
    TempString(const char* text, uint64_t length)
        : BasicString(inline_, kInlineSize, text, length, fnd::GetTempAllocator()) {}

private:
    char inline_[kInlineSize];
};

}  // namespace rk::ut
