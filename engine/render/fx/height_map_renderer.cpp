#include "engine/render/fx/height_map_renderer.h"

#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/resource/material_draw_items.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"

namespace rk::vadrel {
namespace {

constexpr float kHeightMapClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
// The default camera: 10 units from the origin along -y looking at it, the map's up along -z, an
// orthographic box of 200 x 200 from 0.1 to 11 units below it.
constexpr qel::math::Vector4 kHeightMapEye = {0.0f, -10.0f, 0.0f, 0.0f};
constexpr qel::math::Vector4 kHeightMapUp = {0.0f, 0.0f, -1.0f, 0.0f};
constexpr qel::math::Vector4 kHeightMapTarget = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kHeightMapHalfExtent = 100.0f;
constexpr float kHeightMapNear = 0.1f;
constexpr float kHeightMapFar = 11.0f;
// Rendering-context codes of the reactor state.
constexpr uint32_t kHeightMapDepthLessEqual = 3;
constexpr uint32_t kHeightMapCullNone = 0;
constexpr uint32_t kHeightMapBlendOne = 1;
constexpr uint32_t kHeightMapBlendZero = 0;
constexpr uint32_t kHeightMapBlendAdd = 0;

uint64_t HeightMapShaderWord(const ImplGpu::ShaderObjectGpu* shader) { return reinterpret_cast<uint64_t>(shader); }

template <class T>
void ReleaseHeightMapObject(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

ImplGpu::ShaderObjectGpu* HoldHeightMapShader(ImplGpu::ShaderObjectGpu* shader) {
    if (shader != nullptr) shader->AddRef();
    return shader;
}

}  // namespace

HeightMapRenderer::HeightMapRenderer(RenderManagerBase* owner)
    : owner_(owner),
      view_(qel::math::MakeLookAtMatrix(kHeightMapEye, kHeightMapUp, kHeightMapTarget)),
      projection_(qel::math::MakeOrthographicMatrix(kHeightMapHalfExtent, -kHeightMapHalfExtent,
                                                    -kHeightMapHalfExtent, kHeightMapHalfExtent, kHeightMapNear,
                                                    kHeightMapFar)) {}

HeightMapRenderer::~HeightMapRenderer() { ReleaseShaders(); }

void HeightMapRenderer::ReleaseShaders() {
    ReleaseHeightMapObject(reactorPixel_);
    ReleaseHeightMapObject(reactorVertex_);
    for (uint32_t i = kProgramCount; i-- > 0;) ReleaseHeightMapObject(programs_[i]);
    for (uint32_t i = kPassCount; i-- > 0;) ReleaseHeightMapObject(passes_[i]);
}

PostEffectDrawPass* HeightMapRenderer::MakePass(ImplGpu::RenderingDeviceGpu* device, const char* pixel) const {
    auto* pass = new PostEffectDrawPass();
    pass->AddRef();
    const BuiltinContainer vs = owner_->FindBuiltinContainer(kVertexShader);
    const BuiltinContainer ps = owner_->FindBuiltinContainer(pixel);
    ShaderCache& cache = owner_->GetShaderCache();
    ImplGpu::ShaderObjectGpu* vertexShader = vs.data != nullptr ? cache.GetVertexShader(vs.data, vs.size) : nullptr;
    ImplGpu::ShaderObjectGpu* pixelShader = ps.data != nullptr ? cache.GetPixelShader(ps.data, ps.size) : nullptr;
    // A pass without its shaders stays as it is, not set up; its users check before drawing.
    (void)pass->Setup(device, vertexShader, pixelShader);
    return pass;
}

void HeightMapRenderer::Load(ImplGpu::RenderingDeviceGpu* device) {
    ReleaseShaders();
    if (owner_ == nullptr) return;
    const BuiltinContainer reactorVs = owner_->FindBuiltinContainer(kReactorVertexShader);
    const BuiltinContainer reactorPs = owner_->FindBuiltinContainer(kReactorPixelShader);
    ShaderCache& cache = owner_->GetShaderCache();
    if (reactorVs.data != nullptr) reactorVertex_ = HoldHeightMapShader(cache.GetVertexShader(reactorVs.data, reactorVs.size));
    if (reactorPs.data != nullptr) reactorPixel_ = HoldHeightMapShader(cache.GetPixelShader(reactorPs.data, reactorPs.size));
    for (uint32_t i = 0; i < kPassCount; ++i) passes_[i] = MakePass(device, kPassPixelShaders[i]);
    for (uint32_t i = 0; i < kProgramCount; ++i) programs_[i] = MakePass(device, kProgramPixelShaders[i]);
    RenderBufferSet* buffers = owner_->GetRenderBuffers();
    if (buffers == nullptr) return;
    const RenderTargetTable& table = buffers->GetTable();
    const RenderTargetHandle first(kFirstTarget);
    const uint32_t width = table.GetWidth(first);
    const uint32_t height = table.GetHeight(first);
    inverseWidth_ = width != 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    inverseHeight_ = height != 0 ? 1.0f / static_cast<float>(height) : 0.0f;
    ClearTargets();
}

void HeightMapRenderer::ClearTargets() const {
    RenderTargetTable& table = owner_->GetRenderBuffers()->GetTable();
    for (uint32_t target = kFirstTarget; target <= kLastTarget; ++target) {
        table.ClearTarget(RenderTargetHandle(target), kHeightMapClear);
    }
    table.ClearTargetDefault(RenderTargetHandle(kStoreTarget));
}

}  // namespace rk::vadrel

namespace rk::vadrel {

RenderStateKey HeightMapRenderer::ReactorStateKey() {
    RenderStateKey key;
    key.SetBlendEnable(false, kHeightMapBlendOne, kHeightMapBlendZero, kHeightMapBlendAdd);
    (void)key.Set(RenderStateKey::kDepthTest, 1);
    (void)key.Set(RenderStateKey::kDepthWrite, 1);
    (void)key.Set(RenderStateKey::kDepthFunc, kHeightMapDepthLessEqual);
    (void)key.Set(RenderStateKey::kColorWrite, 1);
    (void)key.Set(RenderStateKey::kCull, kHeightMapCullNone);
    (void)key.Set(RenderStateKey::kFill, 1);
    return key;
}

uint32_t HeightMapRenderer::Apply(MaterialDrawItem* items, uint32_t listCount, uint32_t first, uint32_t count) const {
    // Without the reactor vertex program the items keep their material's: an item without
    // programs would draw nothing useful at all.
    if (items == nullptr || first >= listCount || reactorVertex_ == nullptr) return 0;
    const uint32_t changed = count < listCount - first ? count : listCount - first;
    const RenderStateKey key = ReactorStateKey();
    for (uint32_t i = 0; i < changed; ++i) {
        // The third word is the item's own (its input layout); only the programs change.
        MaterialDrawItem& item = items[first + i];
        item.inputsB[0] = HeightMapShaderWord(reactorVertex_);
        item.inputsB[1] = HeightMapShaderWord(reactorPixel_);
    }
    DrawItemUpdate update;
    update.key = &key;
    UpdateDrawItems(update, items + first, changed);
    return changed;
}

}  // namespace rk::vadrel
