// Every test of the program's test binary starts from the random state a fresh process has, so
// that a picture (and every draw of effects and menus) depends on its own test only, never on
// the tests that ran before it in the same process or shard.
#include <gtest/gtest.h>

#include "src/system/random.h"

namespace {

class FreshRandomPerTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        SetThreadRandomWord(nullptr);
        SetGlobalRandomState(kFreshProcessState);
    }

private:
    static constexpr uint32_t kFreshProcessState = 0;
};

// Installed before main runs the tests; the listener list owns it.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRandomPerTest());
    return true;
}();

}  // namespace
