// The rendering engine's debug drawing on the GL device: what it calls of the registered
// factories and of the context they make, frame by frame, and when its renderable is in
// the overlay place.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/debug/debug_pipeline_set.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;
using qel::math::Matrix44;
using qel::math::Vector4;

// What the recording context was asked, in order, across its lives.
std::vector<std::string>* gRegistryCalls = nullptr;

void NoteRegistryCall(const std::string& call) {
    if (gRegistryCalls != nullptr) gRegistryCalls->push_back(call);
}

class RecordingContext final : public gfx::IDebugDrawContext {
public:
    ~RecordingContext() override { NoteRegistryCall("end"); }
    void SetPipelineSet(const gfx::DebugPipelineSet* set) override {
        NoteRegistryCall(set != nullptr ? "set" : "no set");
    }
    void Attach(vadrel::ImplGpu::RenderingContextGpu* context) override {
        NoteRegistryCall(context != nullptr ? "attach" : "attach nothing");
    }
    void Detach() override { NoteRegistryCall("detach"); }
    void BeginWorld(const Matrix44&, const Matrix44&) override { NoteRegistryCall("world"); }
    void BeginScreen(uint32_t, uint32_t) override { NoteRegistryCall("screen"); }
    void Flush() override { NoteRegistryCall("flush"); }
    bool DrawVertices(uint32_t, vadrel::IRenderResource*, const gfx::DebugTexturedVertex*, uint32_t) override {
        return false;
    }
    void DrawCapsule(const Matrix44&, float, float, uint32_t) override {}
    void DrawCapsuleCross(const Matrix44&, float, float, uint32_t) override {}
    void DrawBoxMinMax(const Vector4&, const Vector4&, uint32_t) override { NoteRegistryCall("box"); }
    void DrawBox(const Matrix44&, const Vector4&, uint32_t) override {}
    void DrawDisc(const Matrix44&, float, uint32_t) override {}
    void DrawCylinder(const Matrix44&, float, float, uint32_t) override {}
    void DrawShapeThreeWays(const Matrix44&, uint32_t, uint32_t) override {}
    void DrawShape(const Matrix44&, uint32_t, uint32_t) override {}
    void SetState(uint32_t, uint32_t, uint32_t) override {}
};

gfx::IDebugDrawContext* PlaceRecordingContext(void* memory, vadrel::PrimitiveRenderer* renderer) {
    NoteRegistryCall(renderer != nullptr ? "make" : "make without renderer");
    return new (memory) RecordingContext();
}

gfx::DebugPipelineSet* MakeTestPipelineSet(gfx::RenderingEngine& engine) {
    return gfx::DebugPipelineSet::Create(engine);
}

// Draws a box, and leaves the registry while drawing when asked to.
class NamedClient final : public gfx::DebugDrawClient {
public:
    NamedClient(std::string name, gfx::DebugDrawRegistry* leaveFrom = nullptr)
        : name_(std::move(name)), leaveFrom_(leaveFrom) {}
    void DrawDebug(gfx::IDebugDrawContext& context, int32_t viewIndex) override {
        NoteRegistryCall(name_ + " view " + std::to_string(viewIndex));
        context.DrawBoxMinMax({0, 0, 0, 1}, {1, 1, 1, 1}, 0xFFFFFFFFu);
        if (leaveFrom_ != nullptr) leaveFrom_->RemoveClient(this);
    }

private:
    std::string name_;
    gfx::DebugDrawRegistry* leaveFrom_;
};

class DebugDrawRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        gRegistryCalls = &calls_;
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = gfx::Graphics::Create(&allocator_);
        ASSERT_NE(graphics_, nullptr);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        ASSERT_NE(engine_, nullptr);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = 32;
        desc.windowHeight = 32;
        graphics_->Initialize(desc);
    }

    void TearDown() override {
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        gfnd::GraphicsContext::Destroy();
        gRegistryCalls = nullptr;
    }

    gfx::DebugDrawRegistry& Registry() { return engine_->GetDebugDraw(); }

    static gfx::DebugDrawFactories RecordingFactories(bool withPipelineSet) {
        gfx::DebugDrawFactories factories;
        factories.makeContext = &PlaceRecordingContext;
        factories.contextSize = sizeof(RecordingContext);
        factories.makePipelineSet = withPipelineSet ? &MakeTestPipelineSet : nullptr;
        return factories;
    }

    // The overlay render list the registry's renderable joins.
    size_t OverlayCount() const {
        const gfnd::RenderableGroup* list =
            gfnd::GraphicsContext::GetInstance()->GetRenderList(gfx::DebugDrawRegistry::kRenderList);
        return list != nullptr ? list->GetCount() : 0;
    }

    std::vector<std::string> calls_;
    test_support::CountingAllocator allocator_{16};
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
};

// A frame makes one context on the primitive renderer, hands it the pipeline set, attaches
// it to the frame's rendering context, begins it on the camera, lets every client draw in
// the order they came, then flushes, detaches and ends it.
TEST_F(DebugDrawRegistryTest, AFrameDrivesTheContextAroundItsClients) {
    Registry().SetFactories(RecordingFactories(true));
    NamedClient first("first");
    NamedClient second("second");
    ASSERT_TRUE(Registry().AddClient(&first));
    ASSERT_TRUE(Registry().AddClient(&second));
    graphics_->Draw();
    const std::vector<std::string> expected = {"make",           "set",   "attach", "world", "first view 0", "box",
                                               "second view 0", "box",   "flush",  "detach", "end"};
    EXPECT_EQ(calls_, expected);
}

// What the factories and clients leave out, the frame leaves out: without a context factory
// or clients nothing is made; without a pipeline set factory the context is given none.
TEST_F(DebugDrawRegistryTest, MissingFactoriesOrClientsMakeNothing) {
    NamedClient client("client");
    ASSERT_TRUE(Registry().AddClient(&client));
    graphics_->Draw();
    EXPECT_TRUE(calls_.empty()) << "no factories registered";
    EXPECT_EQ(Registry().CreateMesh(&allocator_), nullptr);
    EXPECT_EQ(Registry().GetPipelineSet(), nullptr);

    Registry().SetFactories(RecordingFactories(false));
    graphics_->Draw();
    ASSERT_GE(calls_.size(), 2u);
    EXPECT_EQ(calls_[1], "no set");

    calls_.clear();
    Registry().RemoveClient(&client);
    graphics_->Draw();
    EXPECT_TRUE(calls_.empty()) << "no clients";
}

// The renderable is in the overlay list only while a client is registered; a null client or
// one already there is refused. A client may leave while it draws: the list being drawn is
// left as it is, and the renderable draws nothing until a client leaves outside a frame.
TEST_F(DebugDrawRegistryTest, TheRenderableIsInTheOverlayListOnlyWhileClientsAre) {
    Registry().SetFactories(RecordingFactories(true));
    const size_t overlays = OverlayCount();
    NamedClient staying("staying");
    EXPECT_FALSE(Registry().AddClient(nullptr));
    ASSERT_TRUE(Registry().AddClient(&staying));
    EXPECT_FALSE(Registry().AddClient(&staying));
    EXPECT_EQ(Registry().GetClientCount(), 1u);
    EXPECT_EQ(OverlayCount(), overlays + 1);
    Registry().RemoveClient(&staying);
    EXPECT_EQ(OverlayCount(), overlays);

    NamedClient leaving("leaving", &Registry());
    ASSERT_TRUE(Registry().AddClient(&leaving));
    graphics_->Draw();
    EXPECT_EQ(Registry().GetClientCount(), 0u);
    EXPECT_EQ(calls_.back(), "end") << "the frame's context still ends";
    calls_.clear();
    graphics_->Draw();
    EXPECT_TRUE(calls_.empty());
    ASSERT_TRUE(Registry().AddClient(&staying));
    EXPECT_EQ(OverlayCount(), overlays + 1) << "in the list once";
    Registry().RemoveClient(&staying);
    EXPECT_EQ(OverlayCount(), overlays);
}

}  // namespace
