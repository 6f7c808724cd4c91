#include "engine/render/gfx/model_animation_player.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/framework/game/go_component.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/resource/res_renderer_animation.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"

namespace rk::gfx {
namespace {

constexpr float kSmallestFrameCount = 1e-6f;
constexpr uint32_t kMostMaterialTextures = 32;

bool SameName(const vadrel::NameSymbolEntry* a, const vadrel::NameSymbolEntry* b) {
    return a != nullptr && b != nullptr && (a == b || std::strcmp(a->GetText(), b->GetText()) == 0);
}

// A model's first level as the animation bindings see it. A texture parameter is known by
// the interned name of its texture slot, which is how the visual model instance applies
// what the bindings answer.
class MeshAnimationTargets final : public vadrel::AnimatedModelData {
public:
    explicit MeshAnimationTargets(vadrel::MeshResource* mesh) : mesh_(mesh) { mesh_->AddRef(); }
    ~MeshAnimationTargets() override { mesh_->Release(); }

    uint32_t GetMaterialCount() const override { return mesh_->GetMaterialCount(); }
    vadrel::NameSymbolEntry* GetMaterialName(uint32_t material) const override {
        return mesh_->GetMaterialName(material);
    }
    uint32_t FindParameters(uint32_t material, const vadrel::NameSymbolEntry* kind, const vadrel::NameSymbolEntry* name,
                            vadrel::MaterialParameterHandle* out, uint32_t capacity) const override {
        const vadrel::Material* found = mesh_->GetMaterial(material);
        if (found == nullptr || kind != vadrel::GetTextureNameParameterKind() || name == nullptr) return 0;
        vadrel::Material::TextureName textures[kMostMaterialTextures] = {};
        const uint32_t listed = std::min(found->CollectTextures(textures, kMostMaterialTextures), kMostMaterialTextures);
        uint32_t count = 0;
        for (uint32_t t = 0; t < listed && count < capacity; ++t) {
            if (SameName(textures[t].slot, name)) out[count++] = textures[t].slot;
        }
        return count;
    }
    uint32_t GetMeshCount() const override { return mesh_->GetMeshCount(); }
    vadrel::NameSymbolEntry* GetMeshName(uint32_t mesh) const override {
        const vadrel::MeshRecord* record = mesh_->GetMesh(mesh);
        return record != nullptr ? record->name : nullptr;
    }
    uint32_t GetSubMeshCount(uint32_t mesh) const override {
        const vadrel::MeshRecord* record = mesh_->GetMesh(mesh);
        return record != nullptr ? record->drawItemCount : 0;
    }
    vadrel::NameSymbolEntry* GetSubMeshMaterialName(uint32_t mesh, uint32_t subMesh) const override {
        const vadrel::MeshRecord* record = mesh_->GetMesh(mesh);
        const uint16_t* indices = mesh_->GetDrawItemMaterialIndices();
        if (record == nullptr || indices == nullptr || subMesh >= record->drawItemCount) return nullptr;
        const uint32_t item = record->firstDrawItem + subMesh;
        return item < mesh_->GetDrawItemCount() ? mesh_->GetMaterialName(indices[item]) : nullptr;
    }

private:
    vadrel::MeshResource* mesh_;  // counted
};

template <typename Object>
void HoldPlayerObject(Object*& held, Object* object) {
    if (object != nullptr) object->AddRef();
    if (held != nullptr) held->Release();
    held = object;
}

// Counts a freshly made binding and binds it to the model (null stays null). The count
// comes first: binding may take and drop references of its own.
template <typename Binding, typename... Extra>
vadrel::AnimationBinding* BindCountedAnimation(Binding* binding, vadrel::AnimatedModelData* targets, Extra... extra) {
    if (binding == nullptr) return nullptr;
    binding->AddRef();
    (void)binding->Bind(targets, extra...);
    return binding;
}

}  // namespace

ModelAnimationPlayer::ModelAnimationPlayer(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
    : fnd::ReferencedObject(allocator), owner_(fnd::Handle::FromObject(owner)) {}

ModelAnimationPlayer::~ModelAnimationPlayer() {
    ReleaseAnimation();
    HoldPlayerObject(resource_, static_cast<fnd::ManagedResource*>(nullptr));
}

GOCVisualModel* ModelAnimationPlayer::ResolveOwner() const {
    auto* owner = static_cast<GOCVisualModel*>(owner_.Resolve(game::GetComponentHandleTable()));
    if (owner == nullptr || owner->GetModelInstance() == nullptr) return nullptr;
    gfnd::ResModel* model = owner->GetDescription().model;
    return model != nullptr && model->GetModelData() != nullptr ? owner : nullptr;
}

vadrel::AnimatedModelData* ModelAnimationPlayer::MakeTargets() const {
    GOCVisualModel* owner = ResolveOwner();
    if (owner == nullptr) return nullptr;
    auto* targets = new MeshAnimationTargets(owner->GetDescription().model->GetModelData());
    if (targets != nullptr) targets->AddRef();
    return targets;
}

void ModelAnimationPlayer::Start(fnd::ManagedResource* resource, vadrel::AnimationBinding* binding, uint32_t playMode,
                                 uint8_t paused) {
    HoldPlayerObject(resource_, resource);
    HoldPlayerObject(binding_, binding);
    if (binding_ == nullptr) return;
    vadrel::AnimationPlayback& clock = binding_->Playback();
    clock.SetMode(playMode);
    clock.SetPaused(paused != 0);
    const float frames = clock.GetFrameRate();
    inverseFrameCount_ = std::fabs(frames) > kSmallestFrameCount ? 1.0f / frames : 0.0f;
}

void ModelAnimationPlayer::ReleaseAnimation() {
    HoldPlayerObject(binding_, static_cast<vadrel::AnimationBinding*>(nullptr));
}

void ModelAnimationPlayer::SetFrame(float frame) {
    if (binding_ != nullptr) binding_->Playback().SetTime(frame * inverseFrameCount_);
}

void ModelAnimationPlayer::SetTime(float time) {
    if (binding_ != nullptr) binding_->Playback().SetTime(time);
}

float ModelAnimationPlayer::GetFrame() const {
    return binding_ != nullptr ? binding_->Playback().GetCurrentFrame() : kNoValue;
}

float ModelAnimationPlayer::GetTime() const { return binding_ != nullptr ? binding_->Playback().GetTime() : kNoValue; }

float ModelAnimationPlayer::GetEndFrame() const {
    return binding_ != nullptr ? binding_->Playback().GetEndFrame() : kNoValue;
}

float ModelAnimationPlayer::GetEnd() const { return binding_ != nullptr ? binding_->Playback().GetEndTime() : kNoValue; }

void ModelAnimationPlayer::SetSpeed(float speed) {
    if (binding_ != nullptr) binding_->Playback().SetSpeed(speed);
}

float ModelAnimationPlayer::GetSpeed() const { return binding_ != nullptr ? binding_->Playback().GetSpeed() : kNoValue; }

void ModelAnimationPlayer::SetWeight(float weight) {
    if (binding_ != nullptr) binding_->Playback().SetFactor(weight);
}

float ModelAnimationPlayer::GetWeight() const {
    return binding_ != nullptr ? binding_->Playback().GetFactor() : kNoValue;
}

template <typename Request, typename MakeBinding>
void ModelAnimationPlayer::SetupWith(const Request& request, Request& kept, MakeBinding makeBinding) {
    vadrel::AnimatedModelData* targets = request.resource != nullptr ? MakeTargets() : nullptr;
    if (targets == nullptr) return;
    vadrel::AnimationBinding* binding = makeBinding(targets);
    kept = request;  // its resource is held from here on
    Start(request.resource, binding, request.playMode, request.paused);
    if (binding != nullptr) binding->Release();
    targets->Release();
}

template <typename Player, typename Request>
void ModelAnimationPlayer::RebindWith(Player& player, const Request& kept) {
    if (player.GetResource() == nullptr) return;
    const Request request = kept;  // Setup overwrites the kept request
    player.Setup(request);
}

void MaterialAnimationPlayer::Setup(const MaterialAnimationRequest& request) {
    SetupWith(request, request_, [&request](vadrel::AnimatedModelData* targets) {
        return BindCountedAnimation(vadrel::MaterialAnimationBinding::Create(request.resource->GetAnimation()), targets,
                                    request.bindingMaterial);
    });
}

void TextureSrtAnimationPlayer::Setup(const TextureSrtAnimationRequest& request) {
    SetupWith(request, request_, [&request](vadrel::AnimatedModelData* targets) {
        return BindCountedAnimation(vadrel::UvAnimationBinding::Create(request.resource->GetAnimation()), targets,
                                    request.bindingMaterial);
    });
}

void TexturePatternAnimationPlayer::Setup(const TexturePatternAnimationRequest& request) {
    SetupWith(request, request_, [&request](vadrel::AnimatedModelData* targets) {
        // The resource's texture slots, in the animation's order of texture names.
        const gfnd::DataBlockTextures& slots = request.resource->GetTextures();
        std::vector<vadrel::IRenderResource*> textures(slots.GetCount());
        for (uint32_t i = 0; i < slots.GetCount(); ++i) textures[i] = slots.Get(i);
        return BindCountedAnimation(vadrel::TexturePatternAnimationBinding::Create(
                                        {request.resource->GetAnimation(), textures.data(), slots.GetCount()}),
                                    targets);
    });
}

void VisibilityAnimationPlayer::Setup(const VisibilityAnimationRequest& request) {
    SetupWith(request, request_, [&request](vadrel::AnimatedModelData* targets) {
        return BindCountedAnimation(vadrel::VisibilityAnimationBinding::Create(request.resource->GetAnimation()),
                                    targets);
    });
}

void MaterialAnimationPlayer::Rebind() { RebindWith(*this, request_); }
void TextureSrtAnimationPlayer::Rebind() { RebindWith(*this, request_); }
void TexturePatternAnimationPlayer::Rebind() { RebindWith(*this, request_); }
void VisibilityAnimationPlayer::Rebind() { RebindWith(*this, request_); }

void MaterialAnimationPlayer::Reset() {
    GOCVisualModel* owner = ResolveOwner();
    vadrel::VisualModelInstance* instance = owner != nullptr ? owner->GetModelInstance() : nullptr;
    auto* binding = static_cast<vadrel::MaterialAnimationBinding*>(GetBinding());
    if (instance == nullptr || binding == nullptr) return;
    const vadrel::MeshResource* mesh = owner->GetDescription().model->GetModelData();
    for (uint32_t m = 0; m < mesh->GetMaterialCount(); ++m) {
        vadrel::MaterialAnimationBinding::Output sample{};
        // Only the materials the animation samples are its to undo.
        if (binding->Evaluate(mesh->GetMaterialName(m), &sample)) instance->RestoreMaterialColors(mesh->GetMaterialName(m));
    }
}

void TextureSrtAnimationPlayer::Reset() {
    GOCVisualModel* owner = ResolveOwner();
    vadrel::VisualModelInstance* instance = owner != nullptr ? owner->GetModelInstance() : nullptr;
    auto* binding = static_cast<vadrel::UvAnimationBinding*>(GetBinding());
    // What this animation drives, whether or not the instance plays it first.
    if (instance != nullptr && binding != nullptr) instance->ResetTexCoordAnimation(*binding);
}

void VisibilityAnimationPlayer::Reset() {
    GOCVisualModel* owner = ResolveOwner();
    vadrel::VisualModelInstance* instance = owner != nullptr ? owner->GetModelInstance() : nullptr;
    auto* binding = static_cast<vadrel::VisibilityAnimationBinding*>(GetBinding());
    if (instance == nullptr || binding == nullptr) return;
    for (uint32_t r = 0; const vadrel::VisibilityAnimationBinding::Record* record = binding->GetRecord(r); ++r) {
        if (record->meshName != nullptr) instance->SetMeshVisible(record->meshName, true);
    }
}

}  // namespace rk::gfx
