#pragma once
#include <cstdint>

#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/string/basic_string.h"
#include "engine/resource/uri/path_util.h"

namespace rk::fnd {

// The file stem of a resource name in a stack buffer of 128 bytes; longer stems move to the
// calling thread's temporary allocator (or the fallback when the thread has none).
class ResourceStem {
public:
    static constexpr uint32_t kInlineSize = 128;

    ResourceStem(const char* name, qel::fnd::IAllocator* fallback)
        : text_(buffer_, kInlineSize, nullptr, 0,
                GetTempAllocator() != nullptr ? GetTempAllocator() : fallback) {
        ok_ = name != nullptr && GetFileStem(name, &text_);
    }
    ResourceStem(const ResourceStem&) = delete;
    ResourceStem& operator=(const ResourceStem&) = delete;

    // Null when the stem could not be made.
    [[nodiscard]] const char* Get() const { return ok_ ? text_.GetCString() : nullptr; }

private:
    char buffer_[kInlineSize];
    qel::ut::BasicString text_;
    bool ok_ = false;
};

}  // namespace rk::fnd
