#include "engine/framework/input/pointer_block.h"

#include <gtest/gtest.h>

namespace rk::fw {
namespace {

TEST(PointerBlockTest, TheListBlocksWhileAnyTokenIsHeldElsewhere) {
    PointerBlockList list;
    EXPECT_FALSE(list.IsPointerBlocked());
    PointerBlockRef first = list.AcquirePointerBlock();
    PointerBlockRef second = list.AcquirePointerBlock();
    EXPECT_TRUE(list.IsPointerBlocked());
    first.reset();
    EXPECT_TRUE(list.IsPointerBlocked());
    EXPECT_EQ(list.GetTokenCount(), 1u);
    second.reset();
    EXPECT_FALSE(list.IsPointerBlocked());
    EXPECT_EQ(list.GetTokenCount(), 0u);

    // Taking and dropping tokens over and over keeps the list small.
    for (int i = 0; i < 100; ++i) static_cast<void>(list.AcquirePointerBlock());
    EXPECT_LE(list.GetTokenCount(), 1u);
}

TEST(PointerBlockTest, TheRegisteredSourceIsAnswered) {
    PointerBlockList list;
    SetPointerBlockSource(&list);
    EXPECT_EQ(GetPointerBlockSource(), &list);
    SetPointerBlockSource(nullptr);
    EXPECT_EQ(GetPointerBlockSource(), nullptr);
}

}  // namespace
}  // namespace rk::fw
