#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/memory/allocator.h"

namespace rk::font::test {

inline constexpr const char* kLatinFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kJapaneseFontPath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// Counts its live blocks so that a test can see everything come back.
class CountingAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        std::lock_guard lock(mutex_);
        const uint64_t align = alignment > 16 ? static_cast<uint64_t>(alignment) : 16;
        void* block = std::aligned_alloc(align, (size + align - 1) / align * align + align);
        live_.insert(block);
        return block;
    }
    void Free(void* block) override {
        std::lock_guard lock(mutex_);
        if (block != nullptr && live_.erase(block) == 1) {
            std::free(block);
        }
    }
    uint64_t Live() {
        std::lock_guard lock(mutex_);
        return live_.size();
    }

private:
    std::mutex mutex_;
    std::set<void*> live_;
};

inline std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace rk::font::test
