// The post effects at 1280 x 720 on the GL device (llvmpipe where there is no GPU): each
// effect alone over the chain's fixed work (downsampling, luminance, combine), the fixed
// work alone, and the switchable effects all switched off, which must cost next to nothing
// (well under 0.1 ms). Each iteration waits for the GPU by reading one texel back.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/bloom_job.h"
#include "engine/render/fx/chromatic_aberration_job.h"
#include "engine/render/fx/deferred_decal_job.h"
#include "engine/render/fx/deferred_shading_job.h"
#include "engine/render/fx/depth_of_field_job.h"
#include "engine/render/fx/directional_radial_blur_job.h"
#include "engine/render/fx/fxaa_job.h"
#include "engine/render/fx/godray_job.h"
#include "engine/render/fx/heat_haze_job.h"
#include "engine/render/fx/hi_z_job.h"
#include "engine/render/fx/occlusion_capsule_job.h"
#include "engine/render/fx/rlr_job.h"
#include "engine/render/fx/post_effect_chain_builder.h"
#include "engine/render/fx/screen_blur_job.h"
#include "engine/render/fx/screen_space_godray_job.h"
#include "engine/render/fx/smaa_job.h"
#include "engine/render/fx/ssao_job.h"
#include "engine/render/fx/taa_job.h"
#include "engine/render/fx/vignette_job.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_local_light.h"
#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"
#include "tests/platform/gpu/shared_gl_device.h"

namespace {

using namespace rk::vadrel;

constexpr uint32_t kBenchWidth = 1280;
constexpr uint32_t kBenchHeight = 720;
constexpr float kBenchNear = 0.1f;
constexpr float kBenchFar = 1000.0f;

const char* const kBenchShaders[] = {
    "simple_vs", "copy_rect", "copy_color", "downsample4", "luminance_init", "luminance_final", "adapted_luminance",
    "copy_luminance", "bloom_ps", "ghost_ps", "star_filter", "star_combine", "combine_ps", "fast_gauss2x2",
    "fast_gauss3x3", "fast_gauss4x4", "fast_gauss5x5", "fast_gauss6x6", "fast_gauss7x7", "fast_gauss8x8",
    "fast_gauss9x9", "fxaa_ps_low", "fxaa_ps", "fxaa_ps_high", "taa_ps", "taa_adaptive_sharp_filter",
    "chromatic_aberration", "vignette_alphablend", "vignette_mul", "vignette_screen", "vignette_overlay",
    "prev_surface_blur", "radial_blur", "camera_motion_blur", "tile_max_velocity_separable_1st_horizontal",
    "tile_max_velocity_separable_2nd_vertical", "tile_neighbour_max_velocity", "directional_radial_blur",
    "render_noise", "heat_haze", "compute_depth_blur", "downsample4_dof", "dof_blur", "combine_dof",
    "screen_space_godray", "screen_space_godray_dither", "screen_space_godray_off", "bilateral_weight", "godray_ps",
    "godray_shadow_ps", "bilateral_blur", "bilateral_upsampling", "ssao_ps", "hbao_sss_ps", "cloud_shadow",
    "hierarchical_z", "screen_space_reflection", "ssr_resolve", "occlusion_capsule", "tiled_occlusion_capsule",
    "deferred_decal_vs", "deferred_decal_ps", "deferred_ps", "deferred_ps_ssao", "deferred_ps_rlr",
    "deferred_ps_ssao_rlr", "tiled_deferred_rendering", "tiled_deferred_rendering_ssao",
    "tiled_deferred_rendering_rlr", "tiled_deferred_rendering_ssao_rlr"};

std::string ReadBenchShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// One manager, its buffers and a built chain, made once for the program.
struct ChainBench {
    RenderManager manager;
    DefaultPostEffectChainBuilder builder;
    std::vector<std::string> containers;
    FxParameterSet fx;
    RenderView view;
    RefPtr<PostEffectPipelineJob> chain;
    RefPtr<IRenderResource> staging;
    bool ready = false;

    ChainBench() {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        if (native == nullptr || !manager.InitializeDevice(native, nullptr)) return;
        for (const char* name : kBenchShaders) {
            containers.push_back(ReadBenchShader(name));
            if (containers.back().empty()) return;
            manager.RegisterBuiltinContainer(name, containers.back().data(), containers.back().size());
        }
        if (!manager.CreateRenderBuffers(kBenchWidth, kBenchHeight, kBenchWidth, kBenchHeight)) return;
        SetCurrentThreadContext(manager.GetImmediateContext());
        fx.SetupDefaults();
        manager.GetRenderBuffers()->GetFxStack().SetBottom(&fx);
        manager.SetPostEffectChainBuilder(&builder);
        view.manager = &manager;
        view.fx = &fx;
        for (int i = 0; i < 4; ++i) view.frame.cameras[0].view[i * 5] = view.frame.cameras[0].projection[i * 5] = 1.0f;
        view.frame.cameras[0].nearDistance = kBenchNear;
        view.frame.cameras[0].farDistance = kBenchFar;
        // A perspective of reversed depth, so that the depth-reading effects see distances.
        float* p = view.frame.cameras[0].projection;
        p[10] = kBenchNear / (kBenchFar - kBenchNear);
        p[11] = -1.0f;
        p[14] = kBenchNear * kBenchFar / (kBenchFar - kBenchNear);
        p[15] = 0.0f;
        chain = RefPtr<PostEffectPipelineJob>(new PostEffectPipelineJob());
        PipelineSetupDesc desc;
        desc.device = manager.GetRenderingDevice();
        desc.renderBuffers = manager.GetRenderBuffers();
        desc.manager = &manager;
        chain->Setup(desc);
        TextureDesc texel;
        texel.surfaceFormat = 1;
        texel.width = kBenchWidth;
        texel.height = kBenchHeight;
        texel.usage = kEngineUsageStaging;
        staging = RefPtr<IRenderResource>(manager.GetRenderingDevice()->CreateTexture(texel));
        ready = chain->GetInnerPipeline() != nullptr && staging;
    }

    template <class T>
    void Default() {
        fx.Find<T>()->value = T{};
    }

    // Every switchable effect off, with its record's defaults.
    void Reset() {
        Default<FxBloomParameter>();
        Default<FxAntiAliasing>();
        Default<FxScreenBlurParameter>();
        Default<FxDirectionalRadialBlurParameter>();
        Default<FxHeatHazeParameter>();
        Default<FxChromaticAberrationParameter>();
        Default<FxVignetteParameter>();
        Default<FxDOFParameter>();
        Default<FxGodrayParameter>();
        Default<FxScreenSpaceGodrayParameter>();
        Default<FxSSAOParameter>();
        Default<FxAtmosphereParameter>();
        Default<FxRLRParameter>();
        Default<FxOcclusionCapsuleParameter>();
        fx.Find<FxBloomParameter>()->value.enable = false;
    }

    void Frame() {
        chain->BeginFrame(view);
        chain->Execute(view);
        WaitForGpu();
    }

    // Reads one texel of the final target back, which waits for the GPU's work.
    void WaitForGpu() {
        platform::gpu::MappedSubresource mapped;
        ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
        IRenderResource* final = manager.GetRenderBuffers()->GetTable().Get(RenderTargetHandle(60u));
        if (context->CopyResource(staging.Get(), 0, final, 0) && context->Map(staging.Get(), 0, 0, &mapped, true)) {
            benchmark::DoNotOptimize(*static_cast<const uint8_t*>(mapped.data));
            context->Unmap(staging.Get(), 0);
        }
    }
};

ChainBench& Bench() {
    static ChainBench* bench = new ChainBench();
    return *bench;
}

void RunChainBench(benchmark::State& state, const std::function<void(FxParameterSet&)>& set) {
    ChainBench& bench = Bench();
    if (!bench.ready) {
        state.SkipWithError("no GL device or programs");
        return;
    }
    bench.Reset();
    set(bench.fx);
    for (int i = 0; i < 2; ++i) bench.Frame();
    for (auto _ : state) bench.Frame();
}

void BM_PostEffects_FixedWork(benchmark::State& state) {
    RunChainBench(state, [](FxParameterSet&) {});
}
BENCHMARK(BM_PostEffects_FixedWork)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostEffects_Effect(benchmark::State& state, void (*set)(FxParameterSet&)) { RunChainBench(state, set); }
BENCHMARK_CAPTURE(BM_PostEffects_Effect, Bloom, [](FxParameterSet& fx) { fx.Find<FxBloomParameter>()->value.enable = true; })
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, BloomStar, [](FxParameterSet& fx) {
    fx.Find<FxBloomParameter>()->value.enable = true;
    fx.Find<FxBloomParameter>()->value.glareType = FxBloomParameter::GLARE_FILTER_SUNNY_CROSS;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, RadialBlur, [](FxParameterSet& fx) {
    fx.Find<FxScreenBlurParameter>()->value.enable = true;
    fx.Find<FxScreenBlurParameter>()->value.blurType = FxScreenBlurParameter::BLURTYPE_RADIAL;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, Afterimage, [](FxParameterSet& fx) {
    fx.Find<FxScreenBlurParameter>()->value.enable = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, DirectionalRadialBlur, [](FxParameterSet& fx) {
    fx.Find<FxDirectionalRadialBlurParameter>()->value.enable = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, HeatHaze, [](FxParameterSet& fx) {
    fx.Find<FxHeatHazeParameter>()->value.enable = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, ChromaticAberration, [](FxParameterSet& fx) {
    fx.Find<FxChromaticAberrationParameter>()->value.enable = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, Vignette, [](FxParameterSet& fx) {
    fx.Find<FxVignetteParameter>()->value.enable = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, FXAA, [](FxParameterSet& fx) {
    fx.Find<FxAntiAliasing>()->value.aaType = FxAntiAliasing::AATYPE_FXAA;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, TAA, [](FxParameterSet& fx) {
    fx.Find<FxAntiAliasing>()->value.aaType = FxAntiAliasing::AATYPE_TAA;
})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(BM_PostEffects_Effect, DepthOfField, [](FxParameterSet& fx) {
    fx.Find<FxDOFParameter>()->value.enable = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, DepthOfFieldCircle, [](FxParameterSet& fx) {
    fx.Find<FxDOFParameter>()->value.enable = true;
    fx.Find<FxDOFParameter>()->value.enableCircleDOF = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, ScreenSpaceGodray, [](FxParameterSet& fx) {
    fx.Find<FxScreenSpaceGodrayParameter>()->value.enable = true;
    fx.Find<FxScreenSpaceGodrayParameter>()->value.enableDither = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, Godray, [](FxParameterSet& fx) {
    fx.Find<FxGodrayParameter>()->value.enable = true;
    fx.Find<FxGodrayParameter>()->value.isUseShadowmap = false;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, GodrayShadowed, [](FxParameterSet& fx) {
    fx.Find<FxGodrayParameter>()->value.enable = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostEffects_Effect, SMAA, [](FxParameterSet& fx) {
    fx.Find<FxAntiAliasing>()->value.aaType = FxAntiAliasing::AATYPE_SMAA;
})->Unit(benchmark::kMillisecond)->UseRealTime();

// One occlusion producer alone, drawing colour 31 each frame.
template <class Job>
void RunOcclusionBench(benchmark::State& state, void (*set)(FxParameterSet&)) {
    ChainBench& bench = Bench();
    if (!bench.ready) {
        state.SkipWithError("no GL device or programs");
        return;
    }
    bench.Reset();
    set(bench.fx);
    RefPtr<Job> job(new Job());
    PipelineSetupDesc desc;
    desc.device = bench.manager.GetRenderingDevice();
    desc.renderBuffers = bench.manager.GetRenderBuffers();
    desc.manager = &bench.manager;
    job->Setup(desc);
    for (auto _ : state) {
        bench.view.optionBits = 0;
        job->BeginFrame(bench.view);
        job->Execute(bench.view);
        bench.WaitForGpu();
    }
    job->Finalize();
    bench.Reset();
}
void BM_Occlusion_SSAOJob(benchmark::State& state, void (*set)(FxParameterSet&)) {
    RunOcclusionBench<SSAOJob>(state, set);
}
void BM_Occlusion_CloudShadowJob(benchmark::State& state, void (*set)(FxParameterSet&)) {
    RunOcclusionBench<CloudShadowJob>(state, set);
}
BENCHMARK_CAPTURE(BM_Occlusion_SSAOJob, SSAO, [](FxParameterSet& fx) {
    fx.Find<FxSSAOParameter>()->value.enable = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Occlusion_SSAOJob, HBAOWithContactShadows, [](FxParameterSet& fx) {
    fx.Find<FxSSAOParameter>()->value.enable = true;
    fx.Find<FxSSAOParameter>()->value.postType = FxSSAOParameter::HBAO_SSS;
})->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_Occlusion_OcclusionCapsuleJob(benchmark::State& state, void (*set)(FxParameterSet&)) {
    RunOcclusionBench<OcclusionCapsuleJob>(state, set);
}
// Two full batches of capsules in front of the camera.
BENCHMARK_CAPTURE(BM_Occlusion_OcclusionCapsuleJob, Capsules, [](FxParameterSet& fx) {
    fx.Find<FxOcclusionCapsuleParameter>()->value.enable = true;
    fx.Find<FxOcclusionCapsuleParameter>()->value.enableShadow = true;
    RenderScene* scene = Bench().manager.FindScene(nullptr);
    auto* capsules = scene != nullptr ? scene->Find<SCOcclusionCapsule>() : nullptr;
    for (uint32_t i = 0; capsules != nullptr && i < OcclusionCapsuleRecords::kMost; ++i) {
        OcclusionCapsule& c = *capsules->GetCapsule(i);
        c.centre = {static_cast<float>(i % 13) - 6.0f, static_cast<float>(i / 13) - 4.0f, -20.0f, 0.0f};
        c.radii = {0.5f, 1.0f, 0.5f, 0.0f};
        for (int k = 0; k < 4; ++k) c.orientation[k][k] = 1.0f;
        c.viewMask = 1;
    }
})->Unit(benchmark::kMillisecond)->UseRealTime();
// Sixty-four box decals of each kind in front of the camera, without maps.
void BM_Decals(benchmark::State& state) {
    RenderScene* scene = Bench().manager.FindScene(nullptr);
    auto* decals = scene != nullptr ? scene->Find<SCDecal>() : nullptr;
    for (uint32_t i = 0; decals != nullptr && i < 128; ++i) {
        SCDecal::Decal decal;
        decal.kind = i % 2;
        decal.blendMode = (i / 2) % 2;
        const float placement[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
                                       {static_cast<float>(i % 8) - 4.0f, static_cast<float>(i / 16) - 4.0f, -20.0f, 1}};
        std::memcpy(decal.transform, placement, sizeof(placement));
        decals->AddDecal(decal);
    }
    RunOcclusionBench<DeferredDecalJob>(state, [](FxParameterSet&) {});
    if (decals != nullptr) decals->ClearDecals();
}
BENCHMARK(BM_Decals)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Occlusion_CloudShadowJob, CloudShadow, [](FxParameterSet& fx) {
    fx.Find<FxAtmosphereParameter>()->value.cloudParam.enableShadow = true;
})->Unit(benchmark::kMillisecond)->UseRealTime();

// The depth pyramid and the reflections traced through it, each frame.
void BM_Reflections(benchmark::State& state) {
    ChainBench& bench = Bench();
    if (!bench.ready) {
        state.SkipWithError("no GL device or programs");
        return;
    }
    bench.Reset();
    bench.fx.Find<FxRLRParameter>()->value.enable = true;
    RefPtr<PostEffectPipeline> chain(new PostEffectPipeline());
    PipelineSetupDesc desc;
    desc.device = bench.manager.GetRenderingDevice();
    desc.renderBuffers = bench.manager.GetRenderBuffers();
    desc.manager = &bench.manager;
    RenderJobBase* jobs[] = {new HiZJob(), new RLRJob()};
    for (RenderJobBase* job : jobs) {
        job->AddRef();
        chain->AddJob(job);
        job->Release();
    }
    chain->Initialize();
    chain->SetupJobs(desc);
    for (auto _ : state) {
        chain->BeginFrameJobs(bench.view);
        chain->ExecuteJobs(bench.view);
        bench.WaitForGpu();
    }
    chain->ReleaseJobs();
    bench.Reset();
}
BENCHMARK(BM_Reflections)->Unit(benchmark::kMillisecond)->UseRealTime();

// The deferred lighting of a G-buffer that is one surface everywhere, with 64 local lights
// spread over the screen: by the pixel pass with the processor's cell lists (type 1, every
// cell listing every light) and by the tiled compute pass culling them itself (type 2).
void BM_DeferredShading(benchmark::State& state, int8_t cullingType) {
    ChainBench& bench = Bench();
    if (!bench.ready) {
        state.SkipWithError("no GL device or programs");
        return;
    }
    bench.Reset();
    constexpr uint32_t kLights = 64;
    constexpr uint32_t kCells = 16 * 8;
    ImplGpu::RenderingDeviceGpu* device = bench.manager.GetRenderingDevice();
    std::vector<float> lights(4 + kLights * 16, 0.0f);
    lights[0] = static_cast<float>(kLights);
    lights[1] = lights[2] = 1.0f;
    lights[3] = static_cast<float>(cullingType);
    for (uint32_t k = 0; k < kLights; ++k) {
        float* light = &lights[4 + k * 16];
        light[0] = light[1] = light[2] = 1.0f;
        light[4] = static_cast<float>(k % 8) / 4.0f - 0.875f;
        light[5] = static_cast<float>(k / 8) / 4.0f - 0.875f;
        light[6] = 0.5f;
        light[7] = 0.04f;  // a fifth of the screen's half-width across
    }
    std::vector<uint32_t> indices(SCLocalLight::kIndexListBytes / 4, 0u);
    std::vector<uint32_t> cells(SCLocalLight::kCellTableBytes / 4, 0u);
    for (uint32_t k = 0; k < kLights; k += 2) indices[k / 2] = k | ((k + 1) << 16);
    for (uint32_t cell = 0; cell < kCells; ++cell) cells[cell * 4 + 1] = kLights;
    const auto make = [&](const void* data, uint32_t size) {
        BufferDesc desc;
        desc.size = size;
        desc.initialData = reinterpret_cast<uint64_t>(data);
        desc.bindFlags = kEngineBindConstantBuffer;
        return RefPtr<IRenderResource>(device->CreateConstantBuffer(desc));
    };
    const RefPtr<IRenderResource> buffers[3] = {make(lights.data(), static_cast<uint32_t>(lights.size() * 4)),
                                                make(indices.data(), SCLocalLight::kIndexListBytes),
                                                make(cells.data(), SCLocalLight::kCellTableBytes)};
    RefPtr<DeferredShadingJob> job(new DeferredShadingJob(0, 0));
    job->TakeBindingsFromTable();
    PipelineSetupDesc desc;
    desc.device = device;
    desc.renderBuffers = bench.manager.GetRenderBuffers();
    desc.manager = &bench.manager;
    job->Setup(desc);
    DeferredLightingConstants constants;
    for (int i = 0; i < 4; ++i) {
        constants.invViewProj[i * 5] = constants.viewMatrix[i * 5] = constants.projMatrix[i * 5] = 1.0f;
    }
    constants.viewMatrix[10] = -1.0f;  // the camera looks along -z: the surface lies half a unit in front
    constants.lightColor[0] = constants.lightColor[1] = constants.lightColor[2] = 1.0f;
    constants.cameraPosition[2] = -2.0f;
    job->SetLightingConstants(constants);
    DeferredLocalLightBuffers local;
    for (uint32_t k = 0; k < DeferredLocalLightBuffers::kCount; ++k) local.buffers[k] = buffers[k].Get();
    job->SetLocalLightBuffers(local);
    // A grey surface facing the camera at mid depth over the whole view.
    RenderTargetTable& table = bench.manager.GetRenderBuffers()->GetTable();
    ImplGpu::RenderingContextGpu* context = bench.manager.GetImmediateContext();
    const float base[4] = {0.5f, 0.5f, 0.5f, 64.0f / 255.0f};
    const float normal[4] = {0.5f, 0.5f, 0.0f, 0.0f};
    const float lightWord[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float material[4] = {0.04f, 0.5f, 1.0f, 0.0f};
    context->ClearRenderTarget(table.Get(RenderTargetHandle(51u)), base);
    context->ClearRenderTarget(table.Get(RenderTargetHandle(52u)), normal);
    context->ClearRenderTarget(table.Get(RenderTargetHandle(53u)), lightWord);
    context->ClearRenderTarget(table.Get(RenderTargetHandle(54u)), material);
    context->ClearDepthStencil(table.GetDepthStencil(RenderTargetHandle(1u)), 1, 0.5f, 0);
    bench.fx.Find<FxRenderOption>()->value.localLightCullingType =
        static_cast<FxRenderOption::LocalLightCullingType>(cullingType);
    // The first frames link the programs.
    for (int i = 0; i < 2; ++i) {
        job->BeginFrame(bench.view);
        job->Execute(bench.view);
        bench.WaitForGpu();
    }
    for (auto _ : state) {
        job->BeginFrame(bench.view);
        job->Execute(bench.view);
        bench.WaitForGpu();
    }
    bench.fx.Find<FxRenderOption>()->value = FxRenderOption{};
    job->Finalize();
    bench.Reset();
}
BENCHMARK_CAPTURE(BM_DeferredShading, PixelPassCellLists, FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_CPU_TILE)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DeferredShading, TiledCompute, FxRenderOption::LOCAL_LIGHT_CULLING_TYPE_GPU_TILE)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The switchable effects alone, all off: their frame hooks and the skip, with no GPU work.
void BM_PostEffects_SwitchedOff(benchmark::State& state) {
    ChainBench& bench = Bench();
    if (!bench.ready) {
        state.SkipWithError("no GL device or programs");
        return;
    }
    bench.Reset();
    RefPtr<PostEffectPipeline> off(new PostEffectPipeline());
    PipelineSetupDesc desc;
    desc.device = bench.manager.GetRenderingDevice();
    desc.renderBuffers = bench.manager.GetRenderBuffers();
    desc.manager = &bench.manager;
    RenderJobBase* jobs[] = {new BloomJob(), new ScreenBlurJob(), new DirectionalRadialBlurJob(), new HeatHazeJob(),
                             new ChromaticAberrationJob(), new VignetteJob(), new FXAAJob(), new TAAJob(),
                             new DepthOfFieldJob(), new GodrayJob(), new ScreenSpaceGodrayJob(), new SMAAJob(),
                             new SSAOJob(), new CloudShadowJob(), new HiZJob(), new RLRJob(),
                             new OcclusionCapsuleJob(), new DeferredDecalJob()};
    for (RenderJobBase* job : jobs) {
        job->AddRef();
        off->AddJob(job);
        job->Release();
    }
    off->Initialize();
    off->SetupJobs(desc);
    for (auto _ : state) {
        off->BeginFrameJobs(bench.view);
        off->ExecuteJobs(bench.view);
    }
    off->ReleaseJobs();
}
BENCHMARK(BM_PostEffects_SwitchedOff)->Unit(benchmark::kMicrosecond);

}  // namespace
