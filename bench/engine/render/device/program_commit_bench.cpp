// The engine's share of drawing through shader programs, on the recording device (no
// driver): a draw's commit choosing the variant and filling, uploading and binding the
// stage's constant buffer, and building command blocks ahead for a frame of draws with
// per-draw constant buffers filled once per distinct input.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/parameter_builder.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "platform/gpu/recording/recording_device.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
namespace gpu = platform::gpu;

NameSymbol gCommitBenchColor("pcb_color");
constexpr uint32_t kCommitBenchDraws = 2000;

// A pixel program reading one float4 of a per-draw set from constant buffer 0.
struct CommitBenchScene {
    NameSymbolEntry* constantNames[1] = {gCommitBenchColor.GetEntry()};
    float color[4] = {1, 0, 0, 1};
    Float4ArraySlot constants[1] = {{color, 1, 0}};
    NameSymbolEntry* const* names[kParameterKindCount] = {nullptr, nullptr, constantNames};
    const void* defaults[kParameterKindCount] = {nullptr, nullptr, constants};
    uint32_t counts[kParameterKindCount] = {0, 0, 1, 0, 0, 0, 0};

    RenderingDeviceGpu* device = nullptr;
    RenderingContextGpu* context = nullptr;
    ShaderObjectGpu* pixel = nullptr;
    ShaderProgramGpu* program = nullptr;
    std::vector<ParameterValueSetObject*> sets;

    bool Build() {
        auto* native = new gpu::RecordingDevice();
        native->SetLogging(false);
        if (!CreateRenderingDeviceGpu(native, &device, &context)) return false;
        native->Release();
        const std::vector<tools::chunk::ShaderReflection> reflections = {
            {{2, 10, 0xFF, 0, 0, 16, "pcb_frame"}, {3, 11, 0, 0, 0, 16, "pcb_color"}}};
        const std::vector<uint8_t> bytes = tools::chunk::WriteShaderContainer("", {}, {"ps"}, &reflections);
        pixel = device->CreatePixelShader(bytes.data(), bytes.size());
        if (pixel == nullptr) return false;
        pixel->AddRef();
        // Eight distinct per-draw sets, as draws of a few materials would have.
        for (int i = 0; i < 8; ++i) {
            ParameterValueSetObject* set = ParameterValueSet::Create({names, defaults, counts}, 0);
            if (set == nullptr) return false;
            set->AddRef();
            const float value[4] = {static_cast<float>(i), 0, 0, 1};
            set->Set().SetFloat4Array(0, value, 1);
            sets.push_back(set);
        }
        const uint16_t order[1] = {0};
        ProgramPassDesc pass;
        pass.stages[kStagePixel] = pixel;
        pass.sets = order;
        pass.setCount = 1;
        ParameterValueSet* programSets[1] = {&sets[0]->Set()};
        const uint32_t flags[1] = {kSetPerDraw};
        ShaderProgramDesc desc;
        desc.passes = &pass;
        desc.passCount = 1;
        desc.sets = programSets;
        desc.setFlags = flags;
        desc.setCount = 1;
        program = BuildShaderProgram(*device, desc);
        if (program == nullptr) return false;
        program->AddRef();
        return true;
    }
};

CommitBenchScene* SharedCommitBenchScene() {
    static CommitBenchScene* scene = [] {
        auto* made = new CommitBenchScene();
        return made->Build() ? made : nullptr;
    }();
    return scene;
}

void BM_ProgramCommitPerDraw(benchmark::State& state) {
    CommitBenchScene* scene = SharedCommitBenchScene();
    if (scene == nullptr) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    const float own[4] = {0, 1, 0, 1};
    for (auto _ : state) {
        for (uint32_t d = 0; d < kCommitBenchDraws; ++d) {
            const ParameterValueSet* perDraw[1] = {&scene->sets[d % scene->sets.size()]->Set()};
            if (d % 64 == 0) (void)scene->context->SetShaderProgram(scene->program, perDraw, 1, 0);
            if (d % 4 == 0) (void)scene->context->SetParameterVectors(gCommitBenchColor.GetEntry(), own, 1);
            scene->context->Draw(6, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCommitBenchDraws);
}
BENCHMARK(BM_ProgramCommitPerDraw)->Unit(benchmark::kMillisecond);

void BM_BuildCommandBlocksForAFrame(benchmark::State& state) {
    CommitBenchScene* scene = SharedCommitBenchScene();
    if (scene == nullptr) {
        state.SkipWithError("the scene could not be made");
        return;
    }
    DeviceObjectGpu& object = *scene->device->GetDeviceObject();
    std::vector<ParameterBuildInstance> instances(kBuildMaxInstances);
    for (size_t i = 0; i < instances.size(); ++i) instances[i].perDrawSets[0] = &scene->sets[i % 8]->Set();
    for (auto _ : state) {
        ParameterBuildContext build(object);
        UploadList uploads;
        ParameterBuildJob job{&build, instances.data(), static_cast<uint32_t>(instances.size()), &uploads};
        for (uint32_t batch = 0; batch < kCommitBenchDraws / kBuildMaxInstances; ++batch) {
            ParameterBuilder builder(job);
            builder.BeginBuild(*scene->program);
            for (uint32_t i = 0; i < kBuildMaxInstances; ++i) {
                builder.SelectPass(i);
                benchmark::DoNotOptimize(builder.GetPassCommand(0));
            }
        }
        FlushParameterBuild(build, uploads, 0, 1);
        scene->context->FlushUploads(uploads);
        object.Uploads().ReturnUploads(uploads);
        object.Uploads().AdvanceUploadFrame();
    }
    state.SetItemsProcessed(state.iterations() * (kCommitBenchDraws / kBuildMaxInstances) * kBuildMaxInstances);
}
BENCHMARK(BM_BuildCommandBlocksForAFrame)->Unit(benchmark::kMillisecond);

}  // namespace
