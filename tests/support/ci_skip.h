#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test_support {

// CI runs with CI=true in its environment.
[[nodiscard]] inline bool RunningUnderCi() {
    const char* value = std::getenv("CI");
    return value != nullptr && std::strcmp(value, "true") == 0;
}

}  // namespace test_support

// Skips a test whose facility (loopback UDP, say) this machine lacks; under CI, which is
// meant to run the test, the missing facility fails it instead, so a skip cannot pass for
// a run. Returns from the test either way.
#define SKIP_OR_FAIL_UNDER_CI(reason)                                                \
    do {                                                                             \
        if (::test_support::RunningUnderCi()) {                                      \
            FAIL() << "CI is meant to run this test, but " << (reason);              \
        }                                                                            \
        GTEST_SKIP() << (reason);                                                    \
    } while (false)
