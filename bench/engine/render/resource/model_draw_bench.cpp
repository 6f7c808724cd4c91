// Model instances drawn through the model instance renderer: 1,000 instances of 10 models,
// their built model data shared through the renderer's cache, submitted as one sorted cell
// per frame on a recording device (logging off). Reports instances drawn per frame and
// allocations per frame, which must stay 0.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/built_model_cache.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance_renderer.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/support/allocation_counter.h"

namespace {

using namespace rk::vadrel;

constexpr uint32_t kModelDrawModels = 10;
constexpr uint32_t kModelDrawInstances = 1000;
constexpr uint64_t kModelDrawPass = 0x51;

// Ten one-mesh models with their own buffers, and the shared model data of each.
struct ModelDrawScene {
    ModelDrawScene() {
        native = new platform::gpu::RecordingDevice();
        (void)ImplGpu::CreateRenderingDeviceGpu(native, &device, &context);
        std::vector<uint8_t> bytes(4096, 0);
        BufferDesc desc;
        desc.size = static_cast<uint32_t>(bytes.size());
        desc.initialData = reinterpret_cast<uintptr_t>(bytes.data());
        for (uint32_t m = 0; m < kModelDrawModels; ++m) {
            GeometryDrawItem& g = geometry[m];
            g.kind = DrawItem::kGeometry;
            g.topology = 3;
            g.vertexSlotCount = 1;
            g.vertexSlots[0] = {device->CreateVertexBuffer(desc), 0, 24, 0};
            g.indexBuffer = device->CreateIndexBuffer(desc);
            g.vertexSlots[0].buffer->AddRef();
            g.indexBuffer->AddRef();
            g.subDrawCount = 1;
            g.subDraws = &range;
            models[m] = MeshResource::Create(1, 1, 1, 1, 0, nullptr);
            models[m]->AddRef();
            *models[m]->GetMeshGroup(0) = {0, 1, 1, 0};
            *models[m]->GetMesh(0) = {nullptr, nullptr, 0, 1, 0, 0};
        }
        for (uint32_t m = 0; m < kModelDrawModels; ++m) {
            geometries[m] = &geometry[m];
            passes[m] = {};
            passes[m].inputsA[1] = kModelDrawPass;
            lists[m] = {&passes[m], 1, 0};
            ModelInstanceDescription d{};
            d.sourceModel = models[m];
            d.geometries = &geometries[m];
            d.materialIndices = &noMaterial;
            d.materialLists = &lists[m];
            d.materialCount = 1;
            (void)GetOrBuildModelData(*renderer.GetModelCache(), renderer, nullptr, d, &built[m]);
        }
        // Every instance draws its model's one draw item, sorted by model as a cell is.
        for (uint32_t i = 0; i < kModelDrawInstances; ++i) {
            const uint32_t m = i * kModelDrawModels / kModelDrawInstances;
            if (built[m] == nullptr) continue;
            items[i] = {built[m]->GetMesh(0), built[m]->GetDrawItem(0), nullptr, 0};
            entries[i].item = &items[i];
        }
        native->SetLogging(false);
    }
    ~ModelDrawScene() {
        for (uint32_t m = 0; m < kModelDrawModels; ++m) {
            if (built[m] != nullptr) built[m]->Release();
            models[m]->Release();
            geometry[m].vertexSlots[0].buffer->Release();
            geometry[m].indexBuffer->Release();
        }
        context->Release();
        device->Release();
        native->Release();
    }

    platform::gpu::RecordingDevice* native = nullptr;
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    ImplGpu::RenderingContextGpu* context = nullptr;
    ModelInstanceRenderer renderer;
    GeometryDrawItem::SubDraw range{0, 36};
    GeometryDrawItem geometry[kModelDrawModels] = {};
    const DrawItem* geometries[kModelDrawModels] = {};
    MeshResource* models[kModelDrawModels] = {};
    MaterialDrawItem passes[kModelDrawModels];
    MaterialDrawItemList lists[kModelDrawModels] = {};
    // Material 0 for the model's one draw item.
    uint16_t noMaterial = 0;
    ModelData* built[kModelDrawModels] = {};
    GatherDrawItem items[kModelDrawInstances];
    DrawEntry entries[kModelDrawInstances];
};

void BM_ModelInstancesDrawnPerFrame(benchmark::State& state) {
    ModelDrawScene scene;
    const uint64_t before = test_support::GlobalNewCount();
    for (auto _ : state) {
        scene.renderer.SubmitDrawEntriesUnfiltered(scene.context, kModelDrawPass, 0, scene.entries,
                                                   kModelDrawInstances);
        benchmark::ClobberMemory();
    }
    state.counters["models/frame"] = kModelDrawInstances;
    state.counters["models/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kModelDrawInstances),
                                                    benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] =
        static_cast<double>(test_support::GlobalNewCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ModelInstancesDrawnPerFrame);

}  // namespace
