#include "engine/render/vadrel/frame/shadow_caster_hook.h"

#include <cstring>
#include <iterator>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {
namespace {

// Filters 0 point, 1 linear; address 2 clamp, 3 border; anisotropy as a power of two.
constexpr SamplerDescription kShadowSamplers[] = {
    {0, 0, 0, 2, 2, 3, 0, 0.0f},  // point
    {0, 0, 0, 2, 2, 3, 0, 0.0f},  // percentage-closer
    {1, 1, 1, 2, 2, 3, 0, 0.0f},  // exponential
    {1, 1, 1, 2, 2, 3, 0, 0.0f},  // moments
    {0, 0, 0, 2, 2, 3, 0, 0.0f},  // variance, point
    {1, 1, 1, 2, 2, 3, 0, 0.0f},  // variance, linear
    {1, 1, 1, 2, 2, 3, 1, 0.0f},  // variance, 2 x anisotropic
    {1, 1, 1, 2, 2, 3, 2, 0.0f},  // variance, 4 x
    {1, 1, 1, 2, 2, 3, 3, 0.0f},  // variance, 8 x
    {1, 1, 1, 2, 2, 3, 4, 0.0f},  // variance, 16 x
};

constexpr const char* kShadowPassName = "shadowpass";
constexpr const char* kShadowPunchThroughPassName = "shadowpass_punchthrough";

bool ShadowHookIsVertexSlot(uint32_t slot) {
    return slot == ShadowCasterHook::kDepthVertex || slot == ShadowCasterHook::kPlanarVertex ||
           slot == ShadowCasterHook::kPlanarShadowMapVertex;
}

uint64_t ShadowHookWord(const void* pointer) { return reinterpret_cast<uint64_t>(pointer); }

}  // namespace

bool GetShadowSamplerDescription(int32_t shadowFilter, SamplerDescription* out) {
    if (out == nullptr || shadowFilter < 0 || shadowFilter >= static_cast<int32_t>(std::size(kShadowSamplers))) {
        return false;
    }
    *out = kShadowSamplers[shadowFilter];
    return true;
}

bool GetShadowSamplerDescription(const FxShadowSettings& shadow, SamplerDescription* out) {
    return GetShadowSamplerDescription(shadow.shadowFilter, out);
}

ShadowCasterHook::ShadowCasterHook(RenderManagerBase* manager)
    : manager_(manager),
      buffers_(manager != nullptr ? manager->GetRenderBuffers() : nullptr),
      passName_(NameSymbolTable::Intern(kShadowPassName)),
      punchThroughName_(NameSymbolTable::Intern(kShadowPunchThroughPassName)) {}

ShadowCasterHook::~ShadowCasterHook() {
    for (ImplGpu::ShaderObjectGpu*& shader : shaders_) {
        if (shader != nullptr) shader->Release();
        shader = nullptr;
    }
    if (object_ != nullptr) object_->Release();
    if (passName_ != nullptr) passName_->Release();
    if (punchThroughName_ != nullptr) punchThroughName_->Release();
}

void ShadowCasterHook::Initialize(RefCountObject* object) {
    if (object != nullptr) object->AddRef();
    if (object_ != nullptr) object_->Release();
    object_ = object;
    if (manager_ == nullptr) return;
    buffers_ = manager_->GetRenderBuffers();
    ShaderCache& cache = manager_->GetShaderCache();
    for (uint32_t slot = 0; slot < kShaderCount; ++slot) {
        const BuiltinContainer container = manager_->FindBuiltinContainer(kShaderNames[slot]);
        ImplGpu::ShaderObjectGpu* shader = nullptr;
        if (container.data != nullptr) {
            shader = ShadowHookIsVertexSlot(slot) ? cache.GetVertexShader(container.data, container.size)
                                                  : cache.GetPixelShader(container.data, container.size);
        }
        // The cache lends its shaders: the hook keeps its own reference.
        if (shader != nullptr) shader->AddRef();
        if (shaders_[slot] != nullptr) shaders_[slot]->Release();
        shaders_[slot] = shader;
    }
}

bool ShadowCasterHook::IsCustomTransform(const DrawItemMaterial& material) const {
    return keys_ != nullptr && material.referenceName != nullptr &&
           keys_->HasKey(material.referenceName, kCustomTransformKey);
}

int32_t ShadowCasterHook::ViewRenderingType() const {
    // The view being rendered has its FX set on top of the stack; without a shadow record
    // the hook draws plain depth maps.
    if (buffers_ == nullptr) return kShadowRenderingShadowMap;
    const FxParameterReader* fx = buffers_->GetFxStack().GetTop();
    FxShadowSettings shadow;
    if (fx == nullptr || !fx->GetShadowSettings(&shadow)) return kShadowRenderingShadowMap;
    return shadow.renderingType;
}

ShadowCasterHook::ShaderPair ShadowCasterHook::PairFor(int32_t renderingType, bool punchThrough) const {
    switch (renderingType) {
        case kShadowRenderingPlanarProjection:
            return {shaders_[kPlanarVertex], shaders_[kPlanarPixel]};
        case kShadowRenderingPlanarProjectionShadowMap:
            return {shaders_[kPlanarShadowMapVertex], shaders_[kPlanarShadowMapPixel]};
        default:
            // Opaque casters write depth only; punch-through ones test their alpha.
            return {shaders_[kDepthVertex], punchThrough ? shaders_[kPunchThroughDepthPixel] : nullptr};
    }
}

void ShadowCasterHook::BuildGroup(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                                  bool punchThrough, bool customTransform, MaterialDrawItemCounts* counts) const {
    BuildMaterialDrawItems(material.passes, material.passCount, material.hint, out, counts);
    if (out == nullptr) return;
    const uint32_t itemCount = counts->itemCount;
    const ShaderPair pair = PairFor(ViewRenderingType(), punchThrough);
    for (uint32_t i = 0; i < itemCount; ++i) {
        MaterialDrawItem& item = out->items[i];
        if (customTransform) {
            // The material's own vertex program places the caster; the opaque group
            // writes depth only.
            if (!punchThrough) item.inputsB[1] = 0;
            continue;
        }
        item.inputsB[0] = ShadowHookWord(pair.vertex);
        item.inputsB[1] = ShadowHookWord(pair.pixel);
    }
    const uint64_t inputsA[3] = {0, ShadowHookWord(punchThrough ? punchThroughName_ : passName_), 0};
    RenderStateKey mask;
    mask.word[0] = uint64_t{1} << kKeptKeyMarker;
    mask.word[1] = 0;
    DrawItemUpdate update;
    update.inputsA = inputsA;
    update.mask = &mask;
    UpdateDrawItems(update, out->items, itemCount);
}

uint32_t ShadowCasterHook::GatherItems(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                                       MaterialDrawItemCounts* counts) const {
    const bool customTransform = IsCustomTransform(material);
    MaterialDrawItemCounts first{};
    BuildGroup(material, out, false, customTransform, &first);
    MaterialDrawItemOutput rest{};
    const MaterialDrawItemOutput* restOut = nullptr;
    if (out != nullptr) {
        // Both groups read the same parameters: only items and index lists follow on.
        rest = *out;
        rest.items += first.itemCount;
        rest.indices += first.indexCount;
        restOut = &rest;
    }
    MaterialDrawItemCounts second{};
    BuildGroup(material, restOut, true, customTransform, &second);
    if (counts != nullptr) {
        counts->itemCount = first.itemCount + second.itemCount;
        counts->indexCount = first.indexCount + second.indexCount;
        counts->parameterCount = first.parameterCount;
    }
    return second.itemCount;
}

}  // namespace rk::vadrel
