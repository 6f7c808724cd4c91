#include "engine/render/vadrel/scene/sc_local_light.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/math/frustum.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kLocalLightCentre = 4;
constexpr uint32_t kLocalLightRangeSquared = 7;
constexpr uint32_t kLocalLightFallbackBytes = 16;
// The grid's cells: four rows and eight columns per half of the near plane.
constexpr float kLocalLightRowsPerHalf = 4.0f;
constexpr float kLocalLightColumnsPerHalf = 8.0f;

void ReleaseLocalLightName(NameSymbolEntry*& name) {
    if (name != nullptr) name->Release();
    name = nullptr;
}

IRenderResource* MakeLocalLightBuffer(ImplGpu::RenderingDeviceGpu* device, const void* data, uint32_t size) {
    if (device == nullptr) return nullptr;
    BufferDesc desc;
    desc.size = size;
    desc.initialData = reinterpret_cast<uint64_t>(data);
    desc.bindFlags = kEngineBindConstantBuffer;
    return device->CreateConstantBuffer(desc);
}

// Buffer slots are matched by name; a layout without the name keeps nothing.
void SetLocalLightBuffer(ParameterValueSet& set, const char* name, IRenderResource* buffer) {
    for (uint32_t i = 0; i < set.GetCount(kParameterBufferObject); ++i) {
        const NameSymbolEntry* entry = set.GetName(kParameterBufferObject, i);
        if (entry != nullptr && std::strcmp(entry->GetText(), name) == 0) set.SetBufferObject(i, buffer);
    }
}

// A new buffer handed to the bindings, which hold it from then on.
void BindNewLocalLightBuffer(ParameterValueSet& set, const char* name, IRenderResource* buffer) {
    if (buffer == nullptr) return;
    buffer->AddRef();
    SetLocalLightBuffer(set, name, buffer);
    buffer->Release();
}

}  // namespace

SCLocalLight::SCLocalLight() = default;

SCLocalLight::~SCLocalLight() {
    for (HandleEntry& entry : handles_) ReleaseLocalLightName(entry.name);
}

void SCLocalLight::Initialize(const SceneComponentContext& context) {
    (void)context;
    RenderScene* scene = GetScene();
    if (scene == nullptr) return;
    auto* hook = new LocalLightViewHook(this);
    if (hook != nullptr) scene->AddHook(hook);
}

bool SCLocalLight::ClaimLightIndex(uint32_t* index) {
    uint32_t count = count_.load(std::memory_order_acquire);
    do {
        if (count >= kCapacity) return false;
    } while (!count_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel));
    *index = count;
    return true;
}

uint32_t SCLocalLight::ClaimHandle(uint32_t from, uint32_t to) {
    for (uint32_t h = from; h < to; ++h) {
        uint32_t expected = kFreeEntry;
        if (handles_[h].lightIndex.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) return h;
    }
    return kNoHandle;
}

uint32_t SCLocalLight::AddLight(const LocalLightRecord& light, const char* name) {
    uint32_t index = 0;
    if (!ClaimLightIndex(&index)) return kNoHandle;
    // Every claimed light index has a free handle entry to go with it: the entries number
    // as many as the lights. The hint only skips taken entries; should it ever pass a free
    // one, the search starts over from the first rather than leave a light without handle.
    const uint32_t hint = std::min(hint_.load(std::memory_order_relaxed), kCapacity);
    uint32_t handle = ClaimHandle(hint, kCapacity);
    if (handle == kNoHandle) handle = ClaimHandle(0, hint);
    if (handle == kNoHandle) return kNoHandle;
    lights_[index] = light;
    hint_.store(handle + 1, std::memory_order_relaxed);
    handles_[handle].name = name != nullptr ? NameSymbolTable::Intern(name) : nullptr;
    handles_[handle].lightIndex.store(index, std::memory_order_release);
    return handle;
}

void SCLocalLight::RemoveLight(uint32_t handle) {
    const uint32_t n = count_.load(std::memory_order_acquire);
    if (handle >= kCapacity || n == 0) return;
    HandleEntry& entry = handles_[handle];
    const uint32_t i = entry.lightIndex.load(std::memory_order_acquire);
    if (i == kFreeEntry || i >= n) return;
    const uint32_t last = n - 1;
    if (i < last) {
        lights_[i] = lights_[last];
        lights_[last] = LocalLightRecord{};
        for (HandleEntry& other : handles_) {
            if (&other != &entry && other.lightIndex.load(std::memory_order_relaxed) == last) {
                other.lightIndex.store(i, std::memory_order_relaxed);
                break;
            }
        }
    }
    entry.lightIndex.store(kFreeEntry, std::memory_order_release);
    ReleaseLocalLightName(entry.name);
    hint_.store(std::min(hint_.load(std::memory_order_relaxed), handle), std::memory_order_relaxed);
    count_.store(last, std::memory_order_release);
}

void SCLocalLight::ClearLights() {
    for (uint32_t k = 0; k < kCapacity; ++k) {
        lights_[k] = LocalLightRecord{};
        handles_[k].lightIndex.store(kFreeEntry, std::memory_order_relaxed);
        ReleaseLocalLightName(handles_[k].name);
    }
    hint_.store(0, std::memory_order_relaxed);
    count_.store(0, std::memory_order_release);
}

uint32_t SCLocalLight::FindNamedEntry(const char* name) const {
    if (name == nullptr) return kNoHandle;
    NameSymbolEntry* wanted = NameSymbolTable::Intern(name);
    if (wanted == nullptr) return kNoHandle;
    uint32_t found = kNoHandle;
    for (uint32_t h = 0; h < kCapacity && found == kNoHandle; ++h) {
        if (handles_[h].name == wanted) found = h;
    }
    wanted->Release();
    return found;
}

uint32_t SCLocalLight::FindLightHandle(const char* name) const { return FindNamedEntry(name); }

LocalLightRecord* SCLocalLight::FindLight(const char* name) {
    const uint32_t handle = FindNamedEntry(name);
    if (handle == kNoHandle) return nullptr;
    const uint32_t index = handles_[handle].lightIndex.load(std::memory_order_acquire);
    return index < kCapacity ? &lights_[index] : nullptr;
}

uint32_t SCLocalLight::GetLightIndex(uint32_t handle) const {
    return handle < kCapacity ? handles_[handle].lightIndex.load(std::memory_order_acquire) : kFreeEntry;
}

bool SCLocalLight::IsAreaLight(const LocalLightRecord& light) {
    const float* v = light.values;
    if (v[12] + v[13] > 0.0f) return v[11] > 0.0f;
    return std::fabs(v[8]) + std::fabs(v[9]) + std::fabs(v[10]) + v[11] > 0.0f;
}

void SCLocalLight::BuildLightGrid(const float projection[16], const float view[16], float nearDistance,
                                  float farDistance, uint16_t* indexList, LocalLightCell* cells) const {
    std::memset(indexList, 0, kIndexListBytes);
    std::memset(cells, 0, kCellTableBytes);
    const uint32_t count = std::min(GetCount(), kCapacity);
    if (count == 0 || projection[0] == 0.0f || projection[5] == 0.0f) return;
    const float halfWidth = nearDistance / projection[0];
    const float halfHeight = nearDistance / projection[5];
    qel::math::Matrix44 viewMatrix;
    std::memcpy(viewMatrix.m, view, sizeof(viewMatrix.m));
    const uint32_t maxPositions = kIndexListBytes / sizeof(uint16_t);
    uint32_t position = 0;
    for (uint32_t r = 0; r < kGridRows; ++r) {
        for (uint32_t c = 0; c < kGridColumns; ++c) {
            const float top = halfHeight - static_cast<float>(r) * (halfHeight / kLocalLightRowsPerHalf);
            const float bottom = std::max(top - halfHeight / kLocalLightRowsPerHalf, -halfHeight);
            const float left = static_cast<float>(c) * (halfWidth / kLocalLightColumnsPerHalf) - halfWidth;
            const float right = std::min(left + halfWidth / kLocalLightColumnsPerHalf, halfWidth);
            qel::math::Frustum frustum;
            frustum.SetFromBounds(top, bottom, left, right, nearDistance, farDistance, viewMatrix);
            LocalLightCell& cell = cells[c * kGridRows + r];
            cell.first = position;
            cell.count = 0;
            for (uint32_t k = 0; k < count && cell.count < kMaxCellLights && position < maxPositions; ++k) {
                const float* v = lights_[k].values;
                const qel::math::Sphere sphere{{v[kLocalLightCentre], v[kLocalLightCentre + 1],
                                                v[kLocalLightCentre + 2], 1.0f},
                                               std::sqrt(std::max(v[kLocalLightRangeSquared], 0.0f))};
                if (!frustum.ContainsSphere(sphere)) continue;
                // Two positions a word: even ones in the low half, as the words are little-endian.
                indexList[position++] = static_cast<uint16_t>(k);
                ++cell.count;
            }
        }
    }
}

LocalLightViewHook::~LocalLightViewHook() {
    if (fallback_ != nullptr) fallback_->Release();
}

void LocalLightViewHook::ApplyToView(void* bindings, void* viewContext) {
    if (bindings == nullptr || viewContext == nullptr) return;
    Apply(*static_cast<ParameterValueSet*>(bindings), *static_cast<const RenderView*>(viewContext));
}

void LocalLightViewHook::Apply(ParameterValueSet& bindings, const RenderView& view) {
    auto* lights = static_cast<SCLocalLight*>(GetComponent());
    RenderManagerBase* manager = view.manager;
    ImplGpu::RenderingDeviceGpu* device = manager != nullptr ? manager->GetRenderingDevice() : nullptr;
    if (lights == nullptr || view.scratch == nullptr) return;
    if (fallback_ == nullptr) {
        const uint8_t zeros[kLocalLightFallbackBytes] = {};
        fallback_ = MakeLocalLightBuffer(device, zeros, kLocalLightFallbackBytes);
        if (fallback_ != nullptr) fallback_->AddRef();
    }
    constexpr uint32_t kContextBytes = SCLocalLight::kHeaderBytes + SCLocalLight::kCapacity * sizeof(LocalLightRecord);
    auto* context = static_cast<float*>(view.scratch->Allocate(kContextBytes));
    if (context == nullptr) return;
    const FxRenderOptionValues switches = view.fx != nullptr ? view.fx->GetRenderOptionValues() : FxRenderOptionValues{};
    const uint32_t live = std::min(lights->GetCount(), SCLocalLight::kCapacity);
    const uint32_t n = switches.enablePointLight ? live : 0;
    RenderBufferSet* buffers = manager != nullptr ? manager->GetRenderBuffers() : nullptr;
    const float scale = buffers != nullptr ? buffers->GetRenderScale() : 1.0f;
    context[0] = static_cast<float>(n);
    context[1] = scale;
    context[2] = scale != 0.0f ? 1.0f / (scale * scale) : 0.0f;
    context[3] = static_cast<float>(switches.localLightCullingType);
    for (uint32_t k = 0; k < n; ++k) {
        std::memcpy(context + 4 + k * 16, lights->GetRecord(k).values, sizeof(LocalLightRecord));
    }
    if (n > 0) {
        BindNewLocalLightBuffer(bindings, SCLocalLight::kContextBuffer,
                                MakeLocalLightBuffer(device, context, SCLocalLight::kHeaderBytes + 64 * n));
    } else if (fallback_ != nullptr) {
        SetLocalLightBuffer(bindings, SCLocalLight::kContextBuffer, fallback_);
    }
    bool area = false;
    for (uint32_t k = 0; k < live && !area; ++k) area = SCLocalLight::IsAreaLight(lights->GetRecord(k));
    (void)bindings.SetBoolByName(SCLocalLight::kAreaLightSwitch, area ? 1 : 0);
    if (context[3] <= 0.0f || view.frame.cameraCount == 0) return;
    constexpr uint32_t kGridBytes = SCLocalLight::kIndexListBytes + SCLocalLight::kCellTableBytes;
    auto* grid = static_cast<uint8_t*>(view.scratch->Allocate(kGridBytes));
    if (grid == nullptr) return;
    const uint32_t cameraIndex = view.cameraIndex < view.frame.cameraCount ? view.cameraIndex : 0;
    const FrameCamera& camera = view.frame.cameras[cameraIndex];
    auto* indexList = reinterpret_cast<uint16_t*>(grid);
    auto* cells = reinterpret_cast<LocalLightCell*>(grid + SCLocalLight::kIndexListBytes);
    lights->BuildLightGrid(camera.projection, camera.view, camera.nearDistance, camera.farDistance, indexList, cells);
    BindNewLocalLightBuffer(bindings, SCLocalLight::kIndexBuffer,
                            MakeLocalLightBuffer(device, indexList, SCLocalLight::kIndexListBytes));
    BindNewLocalLightBuffer(bindings, SCLocalLight::kTileBuffer,
                            MakeLocalLightBuffer(device, cells, SCLocalLight::kCellTableBytes));
}

}  // namespace rk::vadrel
