#include "engine/framework/graphics/graphics_base.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

namespace rk::gfx {
namespace {

class TestGraphics final : public GraphicsBase {
public:
    using GraphicsBase::GraphicsBase;
    ~TestGraphics() override { SetCurrentGraphics(nullptr); }
    void Initialize() override {}
    void Shutdown() override {}
    void Draw() override {}
    void Update(fw::FrameworkContext* context) override {
        ++updates;
        lastContext = context;
    }
    int updates = 0;
    fw::FrameworkContext* lastContext = nullptr;
};

void* MakeMarker(void*) { return nullptr; }

TEST(GraphicsBaseTest, FrameHooksReachTheUpdateThroughTheListener) {
    TestGraphics graphics;
    fw::FrameworkFrameListener& listener = graphics;
    auto* context = reinterpret_cast<fw::FrameworkContext*>(&graphics);
    listener.OnFrameBegin(context);
    EXPECT_EQ(graphics.updates, 0);
    listener.OnUpdate(context);
    EXPECT_EQ(graphics.updates, 1);
    EXPECT_EQ(graphics.lastContext, context);
}

TEST(GraphicsBaseTest, RegistrationPublishesTheObjectAndKeepsTheFactories) {
    RegisterTextDrawFactories({&MakeMarker, &MakeMarker, &MakeMarker});
    {
        TestGraphics graphics;
        SetCurrentGraphics(&graphics);
        EXPECT_EQ(GetCurrentGraphics(), &graphics);
        EXPECT_EQ(GetInstalledTextDrawFactories().createTextLayout, &MakeMarker);
    }
    EXPECT_EQ(GetCurrentGraphics(), nullptr);
    EXPECT_EQ(GetInstalledTextDrawFactories().createDrawCommand, &MakeMarker);
    RegisterTextDrawFactories({});
    SetCurrentGraphics(nullptr);
}

TEST(GraphicsBaseTest, DeletingThroughTheAllocatorGivesTheStorageBack) {
    test_support::CountingAllocator allocator;
    void* storage = allocator.Alloc(sizeof(TestGraphics), 16);
    auto* graphics = new (storage) TestGraphics(&allocator);
    EXPECT_EQ(graphics->GetAllocator(), &allocator);
    graphics->DeleteObject(fnd::kDeleteFree);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_EQ(allocator.ForeignFrees(), 0u);
}

}  // namespace
}  // namespace rk::gfx
