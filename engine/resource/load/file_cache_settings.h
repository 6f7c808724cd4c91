#pragma once
#include <cstdint>

namespace rk::fnd {

// How a load uses the file cache: the priority and tag of the entries it adds, and whether
// it reads from and adds to the cache at all.
struct FileCacheSettings {
    static constexpr uint32_t kDefaultPriority = 256;

    uint32_t priority = kDefaultPriority;
    uint32_t tag = 0;
    uint8_t use = 1;
};

}  // namespace rk::fnd
