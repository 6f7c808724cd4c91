// The graphics object's whole frame through the main pipeline on the GL device (llvmpipe
// where there is no GPU): an empty scene, and a scene of N primitives drawn by one
// renderable of the HUD insertion point. Reports heap allocations per frame, which must be
// none once the first frames have sized everything.
#include <benchmark/benchmark.h>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/gfx/primitive/primitive_draw_context.h"
#include "engine/render/resource/primitive_renderer.h"
#include "tests/platform/gpu/shared_gl_device.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;

constexpr uint32_t kBenchWidth = 1280;
constexpr uint32_t kBenchHeight = 720;
constexpr int kWarmFrames = 3;

// One small triangle per primitive, spread over the screen.
class BenchPrimitiveScene final : public gfnd::Renderable {
public:
    BenchPrimitiveScene(const vadrel::PrimitivePrograms* programs, int64_t count) : count_(count) {
        draw_.Initialize(nullptr, programs);
    }

    void Render(int32_t viewIndex, void* drawState) override {
        (void)viewIndex;
        const auto* info = static_cast<const gfx::RenderableDrawInfo*>(drawState);
        draw_.Begin(info->context, info->view, info->projection);
        qel::math::Matrix44 world = qel::math::IdentityMatrix();
        for (int64_t i = 0; i < count_; ++i) {
            auto* terms = reinterpret_cast<float*>(&world);
            terms[12] = static_cast<float>(i % 40) / 20.0f - 1.0f;
            terms[13] = static_cast<float>(i / 40 % 25) / 12.5f - 1.0f;
            (void)draw_.DrawIndexed(vadrel::kTopologyTriangleList, world, 0, 3, nullptr, kTriangle,
                                    0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
        }
        draw_.End();
    }

private:
    static constexpr vadrel::PrimitiveVertex kTriangle[3] = {
        {{0.0f, 0.0f, 0.5f}, 0xFFFFFFFFu}, {{0.04f, 0.0f, 0.5f}, 0xFFFFFFFFu}, {{0.02f, 0.06f, 0.5f}, 0xFFFFFFFFu}};
    gfx::PrimitiveDrawContext draw_;
    int64_t count_;
};

void BM_MainPipelineFrame(benchmark::State& state) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    if (native == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    test_support::CountingAllocator allocator(16);
    gfnd::GraphicsContext::Create(&allocator);
    gfx::Graphics* graphics = gfx::Graphics::Create(&allocator);
    auto* engine = new (&allocator) gfx::RenderingEngine(&allocator);
    graphics->SetRenderingEngine(engine);
    engine->SetNativeDevice(native);
    gfx::GraphicsSetupDesc desc;
    desc.windowWidth = kBenchWidth;
    desc.windowHeight = kBenchHeight;
    graphics->Initialize(desc);
    BenchPrimitiveScene* scene = nullptr;
    if (state.range(0) > 0) {
        scene = new (&allocator) BenchPrimitiveScene(engine->GetMainPipeline()->GetPrimitivePrograms(), state.range(0));
        scene->AddRef();
        scene->SetListIndex(7);
        (void)gfnd::GraphicsContext::GetInstance()->AddRenderable(scene);
    }
    for (int i = 0; i < kWarmFrames; ++i) graphics->Draw();

    const uint64_t allocationsBefore = test_support::GlobalNewCount();
    for (auto _ : state) graphics->Draw();
    const uint64_t allocations = test_support::GlobalNewCount() - allocationsBefore;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));

    if (scene != nullptr) {
        scene->Detach();
        scene->Release();
    }
    graphics->Shutdown();
    graphics->Destroy();
    gfnd::GraphicsContext::Destroy();
}
BENCHMARK(BM_MainPipelineFrame)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
