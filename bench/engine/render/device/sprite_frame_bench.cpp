// A 2D sprite frame of 2,000 quads in 20 batches (texture and blending change between
// batches), drawn through the rendering context: on the GL device directly, by replaying
// a recorded command list, and on a device that does nothing, which leaves the cost of
// the engine's own layer (state keys, caches, bindings) alone. The frame drawn on the GL
// device is also measured against the raw-GL replay of its own GL calls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "bench/engine/render/device/gl_frame_peer.h"
#include "platform/gpu/gl_device_factory.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
namespace gpu = platform::gpu;

constexpr uint32_t kQuads = 2000;
constexpr uint32_t kBatches = 20;
constexpr uint32_t kQuadsPerBatch = kQuads / kBatches;
constexpr uint32_t kSize = 256;

constexpr char kVertexProgram[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec2 outUv;
void main() { gl_Position = vec4(position, 0.0, 1.0); outUv = uv; }
)";
constexpr char kPixelProgram[] = R"(#version 450
layout(binding = 16) uniform sampler2D image;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;
void main() { color = texture(image, uv); }
)";

struct Vertex {
    float x, y, u, v;
};

// The objects of the frame on one device.
struct SpriteScene {
    RenderingDeviceGpu* device = nullptr;
    RenderingContextGpu* context = nullptr;
    RenderTargetGpu* target = nullptr;
    TextureViewGpu* textures[2] = {};
    BufferObjectGpu* vertices = nullptr;
    BufferObjectGpu* indices = nullptr;
    gpu::Shader* vertexShader = nullptr;
    gpu::Shader* pixelShader = nullptr;
    gpu::InputLayout* layout = nullptr;

    bool Build(gpu::Device* native) {
        if (!CreateRenderingDeviceGpu(native, &device, &context)) return false;
        TextureDesc targetDesc;
        targetDesc.surfaceFormat = 1;
        targetDesc.width = targetDesc.height = kSize;
        targetDesc.bindFlags = kEngineBindRenderTarget;
        target = device->CreateRenderTarget(targetDesc);
        const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
        const SubresourceEntry entry{reinterpret_cast<uintptr_t>(texels), 8, 0};
        TextureDesc textureDesc;
        textureDesc.surfaceFormat = 1;
        textureDesc.width = textureDesc.height = 2;
        textureDesc.bindFlags = kEngineBindShaderResource;
        textureDesc.initialData = &entry;
        for (TextureViewGpu*& texture : textures) {
            texture = device->CreateTexture(textureDesc);
            if (texture != nullptr) texture->AddRef();
        }
        std::vector<Vertex> quadVertices;
        std::vector<uint16_t> quadIndices;
        for (uint32_t q = 0; q < kQuads; ++q) {
            const float x = -1.0f + 0.02f * static_cast<float>(q % 90);
            const float y = -1.0f + 0.08f * static_cast<float>(q / 90);
            const auto base = static_cast<uint16_t>((q % kQuadsPerBatch) * 4);
            quadVertices.insert(quadVertices.end(), {{x, y, 0, 0}, {x + 0.1f, y, 1, 0}, {x, y + 0.1f, 0, 1},
                                                     {x + 0.1f, y + 0.1f, 1, 1}});
            if (q < kQuadsPerBatch) {
                quadIndices.insert(quadIndices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                                       static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                                       static_cast<uint16_t>(base + 3)});
            }
        }
        BufferDesc vertexDesc;
        vertexDesc.size = static_cast<uint32_t>(quadVertices.size() * sizeof(Vertex));
        vertexDesc.initialData = reinterpret_cast<uintptr_t>(quadVertices.data());
        vertexDesc.bindFlags = kEngineBindVertexBuffer;
        vertices = device->CreateVertexBuffer(vertexDesc);
        BufferDesc indexDesc;
        indexDesc.size = static_cast<uint32_t>(quadIndices.size() * sizeof(uint16_t));
        indexDesc.initialData = reinterpret_cast<uintptr_t>(quadIndices.data());
        indexDesc.bindFlags = kEngineBindIndexBuffer;
        indexDesc.elementFormat = 8;
        indices = device->CreateIndexBuffer(indexDesc);
        for (IRenderResource* object : {static_cast<IRenderResource*>(target), static_cast<IRenderResource*>(vertices),
                                        static_cast<IRenderResource*>(indices)}) {
            if (object != nullptr) object->AddRef();
        }
        vertexShader = device->CreateShader(gpu::ShaderStage::kVertex, kVertexProgram, sizeof(kVertexProgram) - 1);
        pixelShader = device->CreateShader(gpu::ShaderStage::kPixel, kPixelProgram, sizeof(kPixelProgram) - 1);
        const gpu::InputElementDesc elements[2] = {{"POSITION", 0, gpu::kFormatR32G32Float, 0, 0},
                                                   {"TEXCOORD", 0, gpu::kFormatR32G32Float, 0, 8}};
        layout = device->CreateVertexLayout(elements, 2);
        return target && textures[0] && textures[1] && vertices && indices && vertexShader && pixelShader && layout;
    }

    void Draw(RenderingContextGpu& on) const {
        RenderTargetSetDesc targets;
        targets.Set(target, nullptr);
        on.SetRenderTargets(targets);
        const float clear[4] = {0, 0, 0, 1};
        on.ClearRenderTarget(target, clear);
        const Viewport viewport(kSize, kSize);
        on.SetViewports(&viewport, 1);
        on.SetDepthTestEnable(false);
        const ProgramShadersBinding program{vertexShader, pixelShader, layout};
        on.BindProgramShaders(&program);
        const SamplerDescription sampler{0, 0, 0, 2, 2, 2, 0, 0.0f};
        on.SetSampler(kStagePixel, 0, &sampler, true);
        const RenderingContextGpu::VertexBufferBinding stream{vertices, sizeof(Vertex), 0};
        on.SetVertexBuffers(0, &stream, 1);
        on.SetIndexBuffer(indices, 0);
        on.SetPrimitiveTopology(3);
        for (uint32_t batch = 0; batch < kBatches; ++batch) {
            on.SetShaderResource(kStagePixel, 0, textures[batch % 2], true);
            on.SetBlend(batch % 2 == 1, 2, 4, 0);
            on.DrawIndexed(kQuadsPerBatch * 6, 0, static_cast<int32_t>(batch * kQuadsPerBatch * 4));
        }
    }
};

SpriteScene* GlScene() {
    static SpriteScene* scene = [] {
        gpu::Device* native = nullptr;
        std::string error;
        if (!gpu::IsOk(gpu::CreateHeadlessGlDevice(&native, &error))) return static_cast<SpriteScene*>(nullptr);
        auto* made = new SpriteScene();
        return made->Build(native) ? made : nullptr;
    }();
    return scene;
}

void Finish(benchmark::State& state, uint64_t allocationsBefore) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatches);
    state.counters["draws/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kBatches),
                                                   benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = static_cast<double>(test_support::GlobalNewCount() - allocationsBefore) /
                                     static_cast<double>(state.iterations());
}

void BM_SpriteFrame_Immediate(benchmark::State& state) {
    SpriteScene* scene = GlScene();
    if (scene == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    scene->Draw(*scene->context);  // the first frame makes what later frames reuse
    scene->context->Flush();
    const uint64_t before = test_support::GlobalNewCount();
    for (auto _ : state) {
        scene->Draw(*scene->context);
        scene->context->Flush();
    }
    Finish(state, before);
}

void BM_SpriteFrame_ReplayedList(benchmark::State& state) {
    SpriteScene* scene = GlScene();
    if (scene == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    RenderingContextGpu* recorder = scene->device->CreateRenderingContext(0);
    recorder->AddRef();
    (void)recorder->Begin();
    scene->Draw(*recorder);
    CommandListGpu* list = recorder->FinishCommandList();
    scene->context->ExecuteCommandList(list);
    const uint64_t before = test_support::GlobalNewCount();
    for (auto _ : state) {
        scene->context->ExecuteCommandList(list);
        scene->context->Flush();
    }
    Finish(state, before);
    list->Release();
    recorder->Release();
}

void BM_SpriteFrame_EngineLayerOnly(benchmark::State& state) {
    static SpriteScene* scene = [] {
        auto* native = new gpu::RecordingDevice();
        native->SetLogging(false);
        auto* made = new SpriteScene();
        return made->Build(native) ? made : nullptr;
    }();
    scene->Draw(*scene->context);
    const uint64_t before = test_support::GlobalNewCount();
    for (auto _ : state) scene->Draw(*scene->context);
    Finish(state, before);
}

// The frame on GL with the driver's work finished each frame, against its raw replay.
void BM_SpriteFrame(benchmark::State& state, bench_gl::Side side) {
    SpriteScene* scene = GlScene();
    if (scene == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    auto draw = [scene] {
        scene->Draw(*scene->context);
        scene->context->Flush();
    };
    draw();
    bench_gl::RunSide(state, side, draw);
}

BENCHMARK(BM_SpriteFrame_Immediate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpriteFrame, Engine, bench_gl::Side::kEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SpriteFrame, RawReplay, bench_gl::Side::kRawReplay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpriteFrame_ReplayedList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteFrame_EngineLayerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
