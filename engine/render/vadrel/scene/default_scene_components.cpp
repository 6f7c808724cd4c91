#include "engine/render/vadrel/scene/default_scene_components.h"

#include "engine/render/vadrel/scene/sh_light_field.h"

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "engine/render/vadrel/scene/debug_primitive_drawer.h"
#include "engine/render/vadrel/scene/density_renderer.h"
#include "engine/render/vadrel/scene/post_effect_binder.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"

namespace rk::vadrel {

void SCGlobalLight::Initialize(const SceneComponentContext& context) {
    (void)context;
    RegisterViewHook(*this);
}

void SCGlobalLight::GetLightParameters(Float4 (&out)[kParameterCount]) const {
    for (uint32_t i = 0; i < kParameterCount; ++i) out[i] = parameters_[i];
}

void SCGlobalLight::SetLightParameters(const Float4 (&parameters)[kParameterCount]) {
    for (uint32_t i = 0; i < kParameterCount; ++i) parameters_[i] = parameters[i];
}

void SCGlobalLight::SetDirectionAndColor(const Float4& direction, const Float4& color) {
    parameters_[kColor] = {color.x, color.y, color.z, 0.0f};
    parameters_[kSecond] = {};
    parameters_[kDirection] = {direction.x, direction.y, direction.z, 0.0f};
    parameters_[kFourth] = {};
}

SCLightField::SCLightField() : lightField_(std::make_unique<SHLightField>()) { SetFlags(kWantsUpdate); }

SCLightField::~SCLightField() = default;

void SCLightField::Initialize(const SceneComponentContext& context) {
    if (RenderScene* scene = GetScene()) {
        auto* hook = new LightFieldViewHook(this);
        scene->AddHook(hook);
    }
    lightField_->Resize(reinterpret_cast<uint64_t>(context.manager), kViewCount);
}

void SCLightField::Update(const SceneUpdate& update) {
    ++updates_;
    lightField_->UpdateAllViews(update.itemCount, reinterpret_cast<const gfnd::RenderViewInfo* const*>(update.items));
}

void LightFieldViewHook::FillViewData(void* target, void* viewContext, uint32_t viewIndex) {
    auto* component = static_cast<SCLightField*>(GetComponent());
    if (target == nullptr || viewContext == nullptr || component == nullptr) return;
    const auto& copy = *static_cast<const TransientParameterValueSet*>(target);
    const RenderView& view = *static_cast<const RenderView*>(viewContext);
    if (copy.set == nullptr || copy.scratch == nullptr) return;
    const SHLightField& field = component->GetLightField();
    const uint32_t bytes = field.BuildShaderConstants(nullptr, viewIndex, view.fx);
    auto* block = static_cast<float*>(copy.scratch->Allocate(bytes));
    if (block == nullptr) return;
    (void)field.BuildShaderConstants(block, viewIndex, view.fx);
    const NameSymbol constantName(SCLightField::kConstantName);
    (void)ParameterValueSet::SetTransientFloat4Array(copy, copy.set->FindIndex(constantName.GetEntry()), block,
                                                     (bytes + 15) / 16);
    FxLightFieldColors settings;
    const bool enabled = view.fx == nullptr || !view.fx->GetLightFieldColors(&settings) || settings.enable;
    for (uint32_t slot = 0; slot < SCLightField::kProbeTextureSlots; ++slot) {
        const NameSymbol textureName(SCLightField::kTextureNames[slot]);
        (void)copy.set->SetTextureById(textureName.GetEntry(),
                                       enabled ? field.GetViewProbeTexture(viewIndex, slot) : nullptr);
    }
}

void SCDecal::AddDecal(const Decal& decal) {
    decals_.push_back(decal);
    for (IRenderResource* texture : decals_.back().textures) {
        if (texture != nullptr) texture->AddRef();
    }
}

void SCDecal::ClearDecals() {
    for (Decal& decal : decals_) {
        for (IRenderResource* texture : decal.textures) {
            if (texture != nullptr) texture->Release();
        }
    }
    decals_.clear();
}

SCColorGradingLUT::~SCColorGradingLUT() {
    for (uint32_t slot = kSlotCount; slot-- > 0;) {
        if (textures_[slot] != nullptr) textures_[slot]->Release();
    }
}

namespace {

class ColorGradingBinder final : public PostEffectParameterBinder {
public:
    explicit ColorGradingBinder(const SCColorGradingLUT* owner) : owner_(owner) {}
    void Bind(ParameterValueSet& passParameters, const FxParameterReader& fx) override {
        owner_->BindSelection(passParameters, fx.GetColorGrading());
    }

private:
    // The scene holds the component as long as its binder list holds the binder.
    const SCColorGradingLUT* owner_;
};

IRenderResource* LutOfIndex(const SCColorGradingLUT& grading, int32_t index) {
    return index >= 0 ? grading.GetLUT(static_cast<uint32_t>(index)) : nullptr;
}

}  // namespace

SCDebugPrimitive::~SCDebugPrimitive() {
    if (drawer_ != nullptr) drawer_->Release();
}

void SCDebugPrimitive::Initialize(const SceneComponentContext& context) {
    RenderScene* scene = GetScene();
    DebugPrimitiveDrawerFactory* factory =
        context.manager != nullptr ? context.manager->GetDebugPrimitiveDrawerFactory() : nullptr;
    if (scene == nullptr || factory == nullptr) return;
    DebugPrimitiveDrawer* drawer = factory->CreateDrawer(context.device);
    if (drawer == nullptr) return;
    drawer->AddRef();
    if (drawer_ != nullptr) drawer_->Release();
    drawer_ = drawer;
    if (auto* renderables = scene->Find<SCRenderable>()) (void)renderables->AddRenderable(drawer_, kRenderableGroup);
}

void SCDebugPrimitive::Shutdown() {
    RenderScene* scene = GetScene();
    auto* renderables = scene != nullptr ? scene->Find<SCRenderable>() : nullptr;
    if (renderables != nullptr && drawer_ != nullptr) renderables->RemoveRenderable(drawer_, kRenderableGroup);
}

void SCDebugPrimitive::Reset() {
    if (drawer_ != nullptr) drawer_->Clear();
}

void SCColorGradingLUT::Initialize(const SceneComponentContext& context) {
    (void)context;
    RenderScene* scene = GetScene();
    if (scene == nullptr) return;
    RefPtr<ColorGradingBinder> binder(new ColorGradingBinder(this));
    scene->AddPostEffectBinder(binder.Get());
}

void SCColorGradingLUT::BindSelection(ParameterValueSet& passParameters,
                                      const FxColorGradingSelection& selection) const {
    if (!selection.useLut) return;
    if (selection.blendRatio < 1.0f) {
        passParameters.SetTexture(kFirstLutParameter, LutOfIndex(*this, selection.lutIndex0));
        passParameters.SetTexture(kSecondLutParameter, LutOfIndex(*this, selection.lutIndex1));
    } else {
        passParameters.SetTexture(kFirstLutParameter, LutOfIndex(*this, selection.lutIndex1));
    }
}

void SCColorGradingLUT::SetLUT(IRenderResource* texture, uint32_t slot) {
    if (slot >= kSlotCount) return;
    if (texture != nullptr) texture->AddRef();
    if (textures_[slot] != nullptr) textures_[slot]->Release();
    textures_[slot] = texture;
}

namespace {

void ReplaceHeld(IRenderResource*& slot, IRenderResource* texture) {
    if (texture != nullptr) texture->AddRef();
    if (slot != nullptr) slot->Release();
    slot = texture;
}

}  // namespace

SCTerrain::~SCTerrain() {
    for (RefCountObject* layer : layers_) {
        if (layer != nullptr) layer->Release();
    }
    for (IRenderResource*& texture : textures_) ReplaceHeld(texture, nullptr);
}

void SCTerrain::SetTexture(uint32_t slot, IRenderResource* texture) {
    if (slot < kTextureCount) ReplaceHeld(textures_[slot], texture);
}

IRenderResource* SCTerrain::Held(uint32_t slot) const {
    IRenderResource* texture = textures_[slot];
    if (texture != nullptr) texture->AddRef();
    return texture;
}

SCInteractionCompute::~SCInteractionCompute() { ReplaceHeld(texture_, nullptr); }

void SCInteractionCompute::SetTexture(IRenderResource* texture) { ReplaceHeld(texture_, texture); }

SCEnvironment::~SCEnvironment() { ReplaceHeld(texture_, nullptr); }

void SCEnvironment::SetTexture(IRenderResource* texture) { ReplaceHeld(texture_, texture); }

namespace {

// The binder a density or environment component leaves in its scene's list: it marks the
// component's stage and binds nothing.
class StageMarkBinder final : public PostEffectParameterBinder {
public:
    explicit StageMarkBinder(SceneComponent* component) : component_(component) {}
    void Bind(ParameterValueSet& passParameters, const FxParameterReader& fx) override {
        (void)passParameters;
        (void)fx;
    }
    [[nodiscard]] SceneComponent* GetComponent() const { return component_; }

private:
    SceneComponent* component_;
};

void AddStageMarkBinder(SceneComponent& component) {
    RenderScene* scene = component.GetScene();
    if (scene == nullptr) return;
    RefPtr<StageMarkBinder> binder(new StageMarkBinder(&component));
    scene->AddPostEffectBinder(binder.Get());
}

}  // namespace

SCDensity::~SCDensity() {
    if (renderer_ != nullptr) {
        renderer_->ReleaseResources();
        renderer_->Release();
    }
}

void SCDensity::Initialize(const SceneComponentContext& context) {
    AddStageMarkBinder(*this);
    device_ = context.device;
    auto* renderer = new DensityRenderer(context.device, kBatchCount);
    renderer->AddRef();
    if (renderer_ != nullptr) renderer_->Release();
    renderer_ = renderer;
}

void SCDensity::Shutdown() {
    if (renderer_ != nullptr) renderer_->ReleaseResources();
}

void SCDensity::AllocateFrameData() {
    if (renderer_ != nullptr) renderer_->AllocateFrameData();
}

void SCEnvironment::Initialize(const SceneComponentContext& context) {
    (void)context;
    AddStageMarkBinder(*this);
}

}  // namespace rk::vadrel
