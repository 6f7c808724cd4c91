#include "engine/core/string/temp_string.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/memory/thread_temp_allocator.h"
#include "tests/engine/core/string/string_test_allocator.h"

namespace rk::ut {
namespace {

// Runs body on a fresh thread, which starts without a temporary allocator.
template <typename Body>
void OnFreshThread(Body body) {
    std::thread thread(body);
    thread.join();
}

TEST(TempStringTest, StartsInlineAndOverflowsIntoTheThreadsTemporaryAllocator) {
    OnFreshThread([] {
        string_test::TestAllocator heap;
        fnd::AllocatorHolder holder = &heap;
        ASSERT_TRUE(fnd::CreateThreadTempAllocatorFrom(&holder, 4096));
        auto* temp = static_cast<fnd::ThreadTempAllocator*>(fnd::GetTempAllocator());
        {
            TempString name;
            EXPECT_EQ(name.GetCapacityWord(), 0x8000007Fu);
            EXPECT_STREQ(name.GetCString(), "");
            const std::string inlineText(127, 'a');
            ASSERT_TRUE(name.Assign(inlineText.c_str()));
            EXPECT_EQ(temp->GetTop(), 0u);  // 127 characters and the terminator fit inline

            ASSERT_TRUE(name.Append('b'));
            EXPECT_GT(temp->GetTop(), 0u);
            EXPECT_TRUE(name.OwnsBuffer());
            EXPECT_EQ(std::string(name.GetCString()), inlineText + "b");
        }
        EXPECT_EQ(temp->GetTop(), 0u);  // the overflow block went back to the stack
        fnd::DestroyThreadTempAllocator();
        EXPECT_EQ(heap.LiveBlocks(), 0u);
    });
}

TEST(TempStringTest, WithoutATemporaryAllocatorOnlyTheInlineBufferIsUsed) {
    OnFreshThread([] {
        const std::string longText(200, 'x');
        TempString name("short");
        EXPECT_STREQ(name.GetCString(), "short");
        EXPECT_FALSE(name.Assign(longText.c_str()));
        EXPECT_STREQ(name.GetCString(), "short");
        TempString cut(longText.c_str());  // cannot hold it: starts empty instead
        EXPECT_STREQ(cut.GetCString(), "");
    });
}

}  // namespace
}  // namespace rk::ut
