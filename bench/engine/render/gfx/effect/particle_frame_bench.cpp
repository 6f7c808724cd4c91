// The particle runtime's frame: effects streaming N particles in all, simulated, updated,
// prepared and published on the calling thread (the frame jobs' work without the job
// system), and the same frame drawn through the main pipeline on the GL device (llvmpipe
// where there is no GPU). Reports particles per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/effect/effect_frame_jobs.h"
#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "tests/platform/gpu/shared_gl_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace {

using namespace rk;

constexpr uint32_t kParticleBenchWidth = 1280;
constexpr uint32_t kParticleBenchHeight = 720;
constexpr float kParticleBenchStep = 1.0f / 60.0f;
constexpr uint32_t kParticlesPerEffect = 1000;
constexpr uint8_t kParticleBenchHudList = 7;
// Enough steps for every stream to reach its steady count.
constexpr int kParticleWarmSteps = 90;

// A stream that keeps kParticlesPerEffect particles alive: 1000 a second living one second.
std::vector<uint8_t> StreamEffectImage() {
    effimagewriter::EmitterDesc emitter;
    emitter.hasMotion = true;
    effimagewriter::ParticleMotionDesc& m = emitter.motion;
    m.rate = static_cast<float>(kParticlesPerEffect);
    m.life = 1.0f;
    m.speed = 0.8f;
    m.speedSpread = 0.4f;
    m.coneAngle = 1.2f;
    m.startSize = 0.01f;
    m.endSize = 0.005f;
    m.spawnRadius = 0.05f;
    m.maxParticles = kParticlesPerEffect + kParticlesPerEffect / 10;
    m.pull = {0.0f, -0.6f, 0.0f};
    m.birthColor = {1.0f, 0.8f, 0.3f, 1.0f};
    m.deathColor = {0.8f, 0.2f, 0.1f, 0.0f};
    std::vector<uint8_t> image = effimagewriter::WriteEffectImage({.emitters = {emitter}});
    (void)eff::RelocateEffectImage(image.data(), image.size());
    return image;
}

class ParticleScene {
public:
    ParticleScene(int64_t particles, bool drawn) : allocator_(16), image_(StreamEffectImage()) {
        if (drawn) {
            platform::gpu::Device* native = gpu_test::SharedGlDevice();
            if (native == nullptr) return;
            gfnd::GraphicsContext::Create(&allocator_);
            graphics_ = gfx::Graphics::Create(&allocator_);
            auto* engine = new (&allocator_) gfx::RenderingEngine(&allocator_);
            graphics_->SetRenderingEngine(engine);
            engine->SetNativeDevice(native);
            gfx::GraphicsSetupDesc desc;
            desc.windowWidth = kParticleBenchWidth;
            desc.windowHeight = kParticleBenchHeight;
            graphics_->Initialize(desc);
            runtime_.SetPrimitivePrograms(engine->GetMainPipeline()->GetPrimitivePrograms());
        }
        ready_ = true;
        jobs_ = std::make_unique<eff::EffectFrameJobs>(&runtime_);
        scales_.fill(1.0f);
        const int64_t effects = (particles + kParticlesPerEffect - 1) / kParticlesPerEffect;
        for (int64_t i = 0; i < effects; ++i) {
            eff::EffectHandle handle;
            runtime_.CreateInstance(&handle, image_.data(), eff::EffectCreateInfo{}, 0, 0xFFFFFFFFu, 0);
            const float x = static_cast<float>(i % 8) / 4.0f - 0.875f;
            handle.SetTransform(qel::math::MakeTranslationMatrix(x, -0.5f, 0.5f));
            handle.SetDrawGroup(kParticleBenchHudList);
            handle.Start();
        }
        for (int i = 0; i < kParticleWarmSteps; ++i) Frame();
    }
    ~ParticleScene() {
        jobs_.reset();
        runtime_.Shutdown(0);
        if (graphics_ == nullptr) return;
        graphics_->Shutdown();
        graphics_->Destroy();
        gfnd::GraphicsContext::Destroy();
    }
    ParticleScene(const ParticleScene&) = delete;
    ParticleScene& operator=(const ParticleScene&) = delete;

    [[nodiscard]] bool IsReady() const { return ready_; }

    void Frame() {
        game::GameStepContext step;
        step.timing.deltaTime = kParticleBenchStep;
        step.layerTimeScales = scales_.data();
        jobs_->PreStep(step);
        game::StepTiming update = step.timing;
        update.drawFrame = graphics_ != nullptr ? 1 : 0;
        jobs_->PostUpdate(update);
        if (graphics_ != nullptr) graphics_->Draw();
    }

    [[nodiscard]] size_t Published() const { return runtime_.GetPublishedSpriteCount(kParticleBenchHudList); }

private:
    test_support::CountingAllocator allocator_;
    std::vector<uint8_t> image_;
    eff::EffectRuntime runtime_;
    std::unique_ptr<eff::EffectFrameJobs> jobs_;
    std::array<float, eff::EffectRuntime::kLayerCount> scales_{};
    gfx::Graphics* graphics_ = nullptr;
    bool ready_ = false;
};

void RunParticleFrames(benchmark::State& state, bool drawn) {
    ParticleScene scene(state.range(0), drawn);
    if (!scene.IsReady()) {
        state.SkipWithError("no GL device");
        return;
    }
    for (auto _ : state) scene.Frame();
    state.counters["particles"] = static_cast<double>(scene.Published());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.Published()));
}

void BM_ParticleFrameSimulated(benchmark::State& state) { RunParticleFrames(state, false); }
void BM_ParticleFrameDrawn(benchmark::State& state) { RunParticleFrames(state, true); }

BENCHMARK(BM_ParticleFrameSimulated)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleFrameDrawn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
