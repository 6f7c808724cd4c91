#include "engine/framework/input/pointer_block.h"

#include <gtest/gtest.h>

namespace rk::fw {
namespace {

class OneTokenSource final : public PointerBlockSource {
public:
    [[nodiscard]] PointerBlockRef AcquirePointerBlock() override { return std::make_shared<PointerBlockToken>(); }
};

TEST(PointerBlockTest, TheRegisteredSourceIsAnswered) {
    OneTokenSource source;
    SetPointerBlockSource(&source);
    EXPECT_EQ(GetPointerBlockSource(), &source);
    SetPointerBlockSource(nullptr);
    EXPECT_EQ(GetPointerBlockSource(), nullptr);
}

}  // namespace
}  // namespace rk::fw
