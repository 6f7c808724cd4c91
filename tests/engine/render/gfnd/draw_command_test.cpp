#include "engine/render/gfnd/draw_command.h"

#include <gtest/gtest.h>

#include <new>

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/heap/crt_heap.h"
#include "tests/support/counting_allocator.h"

namespace rk::gfnd {
namespace {

class CountingCommand final : public DrawCommand {
public:
    CountingCommand(void* target, int* destroyed) : DrawCommand(target), destroyed_(destroyed) {}
    ~CountingCommand() override { ++*destroyed_; }
    void Execute(platform::gpu::DeviceContext*) override {}

private:
    int* destroyed_;
};

TEST(DrawCommandTest, DeletingFreesThroughTheGlobalAllocatorOnlyWhenAsked) {
    test_support::CountingAllocator heap;
    fnd::AllocatorHolder holder = &heap;
    fnd::AllocatorHolder* previous = fnd::GetGlobalAllocatorHolder();
    fnd::SetGlobalAllocatorHolder(&holder);
    int destroyed = 0;
    int target = 0;
    void* storage = fw::GlobalAllocate(sizeof(CountingCommand), alignof(CountingCommand));
    ASSERT_NE(storage, nullptr);
    auto* owned = new (storage) CountingCommand(&target, &destroyed);
    EXPECT_EQ(owned->GetTarget(), &target);
    EXPECT_EQ(owned->GetWord(), 0u);
    owned->Delete(DrawCommand::kDeleteFree);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(heap.LiveBlocks(), 0u);

    alignas(CountingCommand) unsigned char buffer[sizeof(CountingCommand)];
    auto* inBuffer = new (buffer) CountingCommand(&target, &destroyed);
    inBuffer->Delete(0);  // destroyed in place, the buffer is its owner's
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(heap.ForeignFrees(), 0u);
    fnd::SetGlobalAllocatorHolder(previous);
}

}  // namespace
}  // namespace rk::gfnd
