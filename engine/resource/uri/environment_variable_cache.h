#pragma once
#include <cstdint>

#include "engine/core/string/basic_string.h"

namespace rk::fnd {

// One cached variable; both texts are cut to fit and always terminated.
struct EnvironmentVariableRecord {
    char name[64];
    char value[192];
};
static_assert(sizeof(EnvironmentVariableRecord) == 256);

// Values of environment variables read while expanding paths, so that each variable is
// read from the process environment once. The cache is process-wide, grows only, and is
// never freed. Expansions run on the loader threads as well as the main thread, so every
// access holds the cache's lock.
class EnvironmentVariableCache {
public:
    // Appends the value of the variable named by the first nameLength characters of name:
    // the cached value when a record's name equals it, otherwise the value read from the
    // environment, which is then cached. A variable that is not set appends nothing.
    // False only when the output could not grow.
    static bool AppendValue(const char* name, uint64_t nameLength, qel::ut::BasicString* output);

    [[nodiscard]] static uint64_t GetRecordCount();
};

}  // namespace rk::fnd
