// The graphics object's whole frame through the main pipeline on the GL device (llvmpipe
// where there is no GPU): an empty scene, and a scene of N primitives drawn by one
// renderable of the HUD insertion point, against the same frame's GL calls replayed raw.
// Reports heap allocations per frame, which must be none once the first frames have sized
// everything.
#include <benchmark/benchmark.h>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/gfx/primitive/primitive_draw_context.h"
#include "engine/render/resource/primitive_renderer.h"
#include "bench/engine/render/device/gl_frame_peer.h"
#include "tests/platform/gpu/shared_gl_device.h"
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

// The graphics object on the shared GL device with a scene of `primitives` (none: empty),
// drawn a few frames so that everything later frames reuse exists.
class PipelineScene {
public:
    explicit PipelineScene(int64_t primitives) : allocator_(16) {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        if (native == nullptr) return;
        gfnd::GraphicsContext::Create(&allocator_);
        graphics_ = gfx::Graphics::Create(&allocator_);
        auto* engine = new (&allocator_) gfx::RenderingEngine(&allocator_);
        graphics_->SetRenderingEngine(engine);
        engine->SetNativeDevice(native);
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kBenchWidth;
        desc.windowHeight = kBenchHeight;
        graphics_->Initialize(desc);
        if (primitives > 0) {
            scene_ = new (&allocator_) BenchPrimitiveScene(engine->GetMainPipeline()->GetPrimitivePrograms(), primitives);
            scene_->AddRef();
            scene_->SetListIndex(7);
            (void)gfnd::GraphicsContext::GetInstance()->AddRenderable(scene_);
        }
        for (int i = 0; i < kWarmFrames; ++i) graphics_->Draw();
    }
    ~PipelineScene() {
        if (graphics_ == nullptr) return;
        if (scene_ != nullptr) {
            scene_->Detach();
            scene_->Release();
        }
        graphics_->Shutdown();
        graphics_->Destroy();
        gfnd::GraphicsContext::Destroy();
    }
    PipelineScene(const PipelineScene&) = delete;
    PipelineScene& operator=(const PipelineScene&) = delete;

    [[nodiscard]] bool IsReady() const { return graphics_ != nullptr; }
    void Draw() { graphics_->Draw(); }

private:
    test_support::CountingAllocator allocator_;
    gfx::Graphics* graphics_ = nullptr;
    BenchPrimitiveScene* scene_ = nullptr;
};

void BM_MainPipelineFrame(benchmark::State& state, bench_gl::Side side) {
    PipelineScene scene(state.range(0));
    if (!scene.IsReady()) {
        state.SkipWithError("no GL device");
        return;
    }
    bench_gl::RunSide(state, side, [&scene] { scene.Draw(); });
}
BENCHMARK_CAPTURE(BM_MainPipelineFrame, Engine, bench_gl::Side::kEngine)
    ->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MainPipelineFrame, RawReplay, bench_gl::Side::kRawReplay)
    ->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
