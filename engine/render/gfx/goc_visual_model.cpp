#include "engine/render/gfx/goc_visual_model.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_member_ref.h"
#include "engine/core/reflection/rfl_object_ref.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/resource/pack/packfile.h"

#include "engine/framework/game/game_object.h"
#include "engine/core/transform/transform_frame.h"
#include "engine/render/gfx/animation_pose_reader.h"
#include "engine/render/gfx/model_animation_binder.h"
#include "engine/render/gfx/model_pose.h"
#include "engine/render/gfx/resource/res_material.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/resource/res_renderer_animation.h"
#include "engine/render/gfx/vertex_animation_controller.h"
#include "engine/render/gfx/visual/background_visual_updater.h"
#include "engine/render/gfx/visual/visual_manager.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/vadrel/skeleton_interface.h"

namespace rk::gfx {
namespace {

// The model resource's nodes as the own pose sees them.
class ResModelPoseSkeleton final : public ModelPoseSkeleton {
public:
    explicit ResModelPoseSkeleton(gfnd::ResModel* model) : model_(model) {
        model_->AddRef();
    }
    ~ResModelPoseSkeleton() override { model_->Release(); }
    ResModelPoseSkeleton(const ResModelPoseSkeleton&) = delete;
    ResModelPoseSkeleton& operator=(const ResModelPoseSkeleton&) = delete;

    uint32_t GetNodeCount() const override {
        uint32_t count = 0;
        (void)model_->GetBindPoseMatrices(&count);
        return count;
    }
    const qel::math::Matrix44* GetBindMatrices() const override { return model_->GetBindPoseMatrices(nullptr); }
    uint32_t GetParentIndex(uint32_t node) const override { return model_->GetNodeParent(node); }

private:
    gfnd::ResModel* model_;  // counted
};

// The model's nodes as the animation system pairs them with its bones: by name.
class VisualModelNodeNames final : public vadrel::SkeletonInterface {
public:
    explicit VisualModelNodeNames(gfnd::ResModel* model) : model_(model) {}
    int32_t GetBoneCount() const override { return static_cast<int32_t>(model_->GetNodeCount()); }
    const char* GetBoneName(int32_t bone) const override {
        return bone >= 0 ? model_->GetNodeName(static_cast<uint32_t>(bone)) : nullptr;
    }

private:
    gfnd::ResModel* model_;
};

// Scale first, then rotation, then the move, as every placement.
qel::math::Matrix44 VisualNodeMatrix(const math::Transform& t) {
    return qel::math::MultiplyMatrix(qel::math::MakeRotationTranslationMatrix(t.position, t.rotation),
                                     qel::math::MakeScaleMatrix(t.scale.x, t.scale.y, t.scale.z));
}

constexpr const char* kVisualModelSpawnerName = "GOCVisualModelSpawner";
const fnd::RflMemberRecord kVisualModelSpawnerMembers[] = {
    {"resModel", nullptr, nullptr, fnd::RflType::kCString, 0, 0, 0,
     static_cast<uint32_t>(offsetof(GOCVisualModelSpawner, resModel)), nullptr},
};
const fnd::RflTypeRecord kVisualModelSpawnerRecord{kVisualModelSpawnerName, nullptr, sizeof(GOCVisualModelSpawner),
                                                   nullptr, 0, kVisualModelSpawnerMembers, 1, nullptr, nullptr};

bool DerivesFromVisualModelSpawner(const fnd::RflTypeRecord* record) {
    for (; record != nullptr; record = record->GetParent()) {
        if (record->GetName() != nullptr && std::strcmp(record->GetName(), kVisualModelSpawnerName) == 0) return true;
    }
    return false;
}

}  // namespace

const game::ClassNode GOCVisualModel::kClassNode{&GOCVisualTransformed::kClassNode};

const game::GOComponentClass* GOCVisualModel::GetStaticClass() {
    static const game::GOComponentClass record("GOCVisualModel", &kClassNode, GOCVisualTransformed::GetStaticClass(),
                                               &GOCVisual::kFamily, sizeof(GOCVisualModel), &GOCVisualModel::Create,
                                               16, nullptr);
    return &record;
}

game::GOComponent* GOCVisualModel::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCVisualModel(allocator) : nullptr;
}

GOCVisualModel::GOCVisualModel(qel::fnd::IAllocator* allocator)
    : GOCVisualTransformed(allocator), holder_(allocator), children_(allocator) {
    SetClassRecord(GetStaticClass());
    SetFlags(static_cast<uint16_t>(GetFlags() | kEventSubscription));
    // The child list takes memory only once a child joins.
}

GOCVisualModel::~GOCVisualModel() {
    holder_.Release();
    SetVertexAnimationController(nullptr);
    for (ModelAnimationBinder*& binder : binders_) {
        if (binder == nullptr) continue;
        binder->ForgetOwner();
        binder->Release();
        binder = nullptr;
    }
    if (nodeMap_ != nullptr) nodeMap_->Release();
    nodeMap_ = nullptr;
    if (ownPose_ != nullptr) ownPose_->Release();
    if (description_.model != nullptr) description_.model->Release();
    // Neither side may keep pointing at a component that goes.
    SetParentModel(nullptr);
    while (!children_.IsEmpty()) children_[children_.Count() - 1]->SetParentModel(nullptr);
}

void GOCVisualModel::Setup(const void* setupRecord) {
    if (setupRecord != nullptr) SetupModel(*static_cast<const Description*>(setupRecord));
}

void GOCVisualModel::SetupModel(const Description& description) {
    SetupVisual({description.frame, description.cullingEnabled});
    // The model is held while the description names it.
    if (description.model != nullptr) description.model->AddRef();
    if (description_.model != nullptr) description_.model->Release();
    description_ = description;
    SetUpdatePhase(kUpdatePhase, true);
    SetUpdatePriority(kUpdatePhase, kUpdatePriority);
}

const fnd::RflTypeRecord* GOCVisualModel::GetSpawnerRecord() { return &kVisualModelSpawnerRecord; }

void GOCVisualModel::SetupFromInfo(const VisualModelSpawnInfo& info) {
    if (info.spawner == nullptr || info.spawner->IsNull() || !DerivesFromVisualModelSpawner(info.spawner->GetRecord())) {
        return;
    }
    const char* name = info.spawner->FindMember("resModel").GetText();
    fnd::ManagedResource* found =
        info.package != nullptr && name != nullptr ? info.package->GetResource(gfnd::ResModel::GetTypeInfo(), name) : nullptr;
    Description description;
    if (found != nullptr && found->GetTypeInfo() == gfnd::ResModel::GetTypeInfo()) {
        description.model = static_cast<gfnd::ResModel*>(found);
    }
    SetupModel(description);
}

bool GOCVisualModel::ProcessMessage(rk::fnd::Message& message) {
    (void)message;
    return false;
}

bool GOCVisualModel::IsParentCandidate(const game::GOComponent* component) const {
    if (component == this || component == nullptr || !GetStaticClass()->Matches(component->GetClassRecord())) {
        return false;
    }
    return static_cast<const GOCVisualModel*>(component)->GetNameId() == description_.parentId;
}

void GOCVisualModel::FindParentAmong(game::GameObject* owner) {
    if (owner == nullptr || description_.parentId == 0 || parent_ != nullptr) return;
    qel::ut::Array<game::GOComponent*> models(GetAllocator());
    (void)owner->GetComponents(GetStaticClass(), models);
    for (game::GOComponent* component : models) {
        if (IsParentCandidate(component)) {
            SetParentModel(static_cast<GOCVisualModel*>(component));
            return;
        }
    }
}

void GOCVisualModel::AttachModel(game::GameObject* owner) {
    VisualManager* visuals = VisualManager::GetInstance();
    if (visuals != nullptr) visuals->AddVisual(this);
    (void)holder_.Create(*this, description_);
    SetLocalBounds(holder_.GetBounds());
    RefreshWorldTransform();
    FindParentAmong(owner);
    if (visuals != nullptr) visuals->NotifyVisualChanged(this);
}

void GOCVisualModel::DetachModel() {
    SetParentModel(nullptr);
    if (inBackgroundUpdater_ != 0) {
        game::GameObject* owner = GetOwner();
        auto* updater = owner != nullptr ? static_cast<BackgroundVisualUpdater*>(
                                               owner->GetService(BackgroundVisualUpdater::GetStaticClass()))
                                         : nullptr;
        if (updater != nullptr) (void)updater->Remove(this);
        inBackgroundUpdater_ = 0;
    }
    if (VisualManager* visuals = VisualManager::GetInstance()) visuals->RemoveVisual(this);
    holder_.Release();
}

void GOCVisualModel::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    GOCVisualTransformed::OnGOCEvent(event, object, argument);
    switch (event) {
        case kEventAttached:
            AttachModel(object);
            break;
        case kEventDetached:
            DetachModel();
            break;
        case kEventSiblingAttached:
            // A parent added after its child is still found.
            if (description_.parentId != 0 && parent_ == nullptr &&
                IsParentCandidate(static_cast<game::GOComponent*>(argument))) {
                SetParentModel(static_cast<GOCVisualModel*>(argument));
            }
            break;
        case kEventSiblingDetached:
            if (argument != nullptr && argument == parent_) SetParentModel(nullptr);
            break;
        case kEventResourceAdded:
            OnAnimationResourceLoaded(argument);
            break;
        case kEventResourceRemoved:
            // The resource event that tells a resource is ready after a (re)load.
            OnResourceReady(argument);
            break;
        default:
            break;
    }
}

void GOCVisualModel::OnVisualChanged(uint32_t kind, uint32_t argument, const void* data) {
    GOCVisualTransformed::OnVisualChanged(kind, argument, data);
    holder_.OnVisualChanged(*this, kind, argument, data);
    if (kind != kTransformChanged) return;
    RefreshWorldTransform();
    if (VisualManager* visuals = VisualManager::GetInstance()) visuals->NotifyVisualChanged(this);
}

void GOCVisualModel::SetParentModel(GOCVisualModel* parent) {
    if (parent == parent_ || parent == this) return;
    if (parent_ != nullptr) {
        (void)parent_->children_.Remove(this);
        if (pose_ != nullptr) ClearAnimationPose();
    }
    parent_ = parent;
    if (parent_ == nullptr) return;
    (void)parent_->children_.PushBack(this);
    if (parent_->pose_ != nullptr) SetAnimationPose(parent_->pose_, parent_->poseReader_);
}

void GOCVisualModel::SetInstanceSelection(uint32_t index) { holder_.SetSelection(static_cast<int32_t>(index)); }

void GOCVisualModel::SetAnimationPose(anim::SkeletonPose* pose, const AnimationPoseReader* reader) {
    if (nodeMap_ != nullptr) nodeMap_->Release();
    nodeMap_ = nullptr;
    pose_ = pose;
    poseReader_ = pose != nullptr ? reader : nullptr;
    if (poseReader_ != nullptr && description_.model != nullptr) {
        const VisualModelNodeNames nodes(description_.model);
        nodeMap_ = poseReader_->MakeNodeMap(GetAllocator(), *pose_, nodes);
    }
    for (GOCVisualModel* child : children_) child->SetAnimationPose(pose, reader);
}

void GOCVisualModel::ClearAnimationPose() {
    for (GOCVisualModel* child : children_) child->ClearAnimationPose();
    if (nodeMap_ != nullptr) nodeMap_->Release();
    nodeMap_ = nullptr;
    pose_ = nullptr;
    poseReader_ = nullptr;
}

uint16_t GOCVisualModel::AnimationBoneOfNode(int32_t node) const {
    if (pose_ == nullptr || poseReader_ == nullptr || nodeMap_ == nullptr || node < 0 || description_.model == nullptr ||
        static_cast<uint32_t>(node) >= description_.model->GetNodeCount()) {
        return AnimationPoseReader::kNoBone;
    }
    return poseReader_->BoneOfNode(*nodeMap_, static_cast<uint32_t>(node));
}

void GOCVisualModel::SkinFromAnimationPose() {
    vadrel::VisualModelInstance* instance = holder_.GetInstance();
    uint32_t bindCount = 0;
    const qel::math::Matrix44* inverseBinds =
        description_.model != nullptr ? description_.model->GetBindPoseMatrices(&bindCount) : nullptr;
    if (instance == nullptr || !instance->IsSkinned() || inverseBinds == nullptr) return;
    const uint32_t count = std::min(bindCount, description_.model->GetNodeCount());
    for (uint32_t node = 0; node < count; ++node) {
        const uint16_t bone = AnimationBoneOfNode(static_cast<int32_t>(node));
        if (bone == AnimationPoseReader::kNoBone) continue;
        const math::Transform posed = poseReader_->GetModelTransform(*pose_, bone);
        const qel::math::Matrix44 skin = qel::math::MultiplyMatrix(VisualNodeMatrix(posed), inverseBinds[node]);
        instance->SetNodeMatrix(node, &skin.m[0][0]);
    }
}

PoseInterface* GOCVisualModel::GetPose() {
    if (ownPose_ != nullptr) return ownPose_;
    gfnd::ResModel* model = description_.model;
    uint32_t nodes = 0;
    if (model == nullptr || model->GetBindPoseMatrices(&nodes) == nullptr || nodes == 0) return nullptr;
    auto* skeleton = new (GetAllocator()) ResModelPoseSkeleton(model);
    if (skeleton == nullptr) return nullptr;
    skeleton->AddRef();
    ownPose_ = new (GetAllocator()) ModelPose(GetAllocator(), skeleton);
    skeleton->Release();
    if (ownPose_ == nullptr) return nullptr;
    ownPose_->AddRef();
    ownPose_->ResetToBindPose();
    return ownPose_;
}

void GOCVisualModel::SkinFromOwnPose() {
    vadrel::VisualModelInstance* instance = holder_.GetInstance();
    uint32_t bindCount = 0;
    const qel::math::Matrix44* inverseBinds =
        description_.model != nullptr ? description_.model->GetBindPoseMatrices(&bindCount) : nullptr;
    if (instance == nullptr || !instance->IsSkinned() || ownPose_ == nullptr || inverseBinds == nullptr) return;
    const std::vector<math::Transform>& transforms = ownPose_->GetModelTransforms();
    const uint64_t count = std::min<uint64_t>(transforms.size(), bindCount);
    for (uint32_t node = 0; node < count; ++node) {
        // The inverse bind matrix first: from the bind pose into the node's posed place.
        const qel::math::Matrix44 skin = qel::math::MultiplyMatrix(VisualNodeMatrix(transforms[node]), inverseBinds[node]);
        instance->SetNodeMatrix(node, &skin.m[0][0]);
    }
}

void GOCVisualModel::UpdateSkinningMatrices() {
    ++skinningUpdates_;
    poseDirty_ = 0;
    if (pose_ == nullptr) SkinFromOwnPose();
    if (pose_ != nullptr) {
        SkinFromAnimationPose();
        for (GOCVisualModel* child : children_) child->UpdateSkinningMatrices();
    }
}

void GOCVisualModel::ScheduleUpdate(uint32_t phase, const game::StepTiming& timing, game::GameUpdatePass& pass) {
    // The own pose is rebuilt here, in scheduling, not in Update.
    if (pose_ == nullptr && poseDirty_ != 0) UpdateSkinningMatrices();
    if (description_.updateEveryFrame != 0) GOCVisualTransformed::ScheduleUpdate(phase, timing, pass);
}

void GOCVisualModel::SetLocalTransform(const math::Transform& local) {
    local_ = local;
    SetLocalPosition(local.position);
    SetLocalRotation(local.rotation);
    SetLocalScale(local.scale);
    RefreshWorldTransform();
}

// The animation system reads the transform in place (it keeps the address), so it is kept
// up to date rather than made on request.
void GOCVisualModel::RefreshWorldTransform() {
    const game::TransformFrame* frame = GetParentFrame();
    math::Transform::Compose(&worldTransform_, frame != nullptr ? frame->GetWorld() : math::Transform::Identity(),
                             local_);
}

uint32_t GOCVisualModel::AddNode(const char* name, const qel::math::Matrix44& world, const qel::math::Matrix44& model) {
    nodes_.push_back({name != nullptr ? name : "", world, model});
    return static_cast<uint32_t>(nodes_.size() - 1);
}

int32_t GOCVisualModel::FindNode(const char* name) const {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].name == name) return static_cast<int32_t>(i);
    }
    // Without nodes handed over, the model's own nodes answer.
    gfnd::ResModel* model = nodes_.empty() ? description_.model : nullptr;
    const uint32_t count = model != nullptr ? model->GetNodeCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char* text = model->GetNodeName(i);
        if (text != nullptr && std::strcmp(text, name) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

bool GOCVisualModel::OwnPoseNodeMatrix(uint32_t index, uint32_t space, qel::math::Matrix44* out) const {
    if (!nodes_.empty() || ownPose_ == nullptr || index >= ownPose_->GetNodeCount()) return false;
    math::Transform model;
    ownPose_->GetModelTransform(&model, index);
    *out = VisualNodeMatrix(model);
    if (space == kWorldSpace) *out = qel::math::MultiplyMatrix(GetWorldMatrix(), *out);
    return true;
}

bool GOCVisualModel::GetNodeMatrix(uint32_t index, uint32_t space, qel::math::Matrix44* out) const {
    if (out == nullptr) return false;
    if (index >= nodes_.size()) return OwnPoseNodeMatrix(index, space, out);
    *out = space == kModelSpace ? nodes_[index].model : nodes_[index].world;
    return true;
}

math::Transform GOCVisualModel::WorldOfModelTransform(const math::Transform& model) const {
    // Model space, then the placement under the frame, then the frame's world.
    math::Transform placed;
    math::Transform::Compose(&placed, local_, model);
    const game::TransformFrame* frame = GetParentFrame();
    math::Transform world;
    math::Transform::Compose(&world, frame != nullptr ? frame->GetWorld() : math::Transform::Identity(), placed);
    return world;
}

bool GOCVisualModel::GetNodeTransform(uint32_t space, int32_t node, math::Transform* out) const {
    if (node < 0 || out == nullptr) return false;
    if (nodeMap_ != nullptr) {
        // An outside pose answers for the nodes paired with its bones, and only for those.
        const uint16_t bone = AnimationBoneOfNode(node);
        if (bone == AnimationPoseReader::kNoBone) return false;
        if (space == kLocalSpace) {
            *out = poseReader_->GetLocalTransform(*pose_, bone);
            return true;
        }
        const math::Transform model = poseReader_->GetModelTransform(*pose_, bone);
        *out = space == kWorldSpace ? WorldOfModelTransform(model) : model;
        return true;
    }
    if (nodes_.empty() && ownPose_ != nullptr && static_cast<uint32_t>(node) < ownPose_->GetNodeCount()) {
        if (space == kLocalSpace) {
            ownPose_->GetLocalTransform(out, static_cast<uint32_t>(node));
            return true;
        }
        math::Transform model;
        ownPose_->GetModelTransform(&model, static_cast<uint32_t>(node));
        if (space != kWorldSpace) {
            *out = model;
            return true;
        }
        *out = WorldOfModelTransform(model);
        return true;
    }
    qel::math::Matrix44 matrix;
    if (!GetNodeMatrix(static_cast<uint32_t>(node), space, &matrix)) return false;
    *out = math::Transform::Identity();
    out->position = {matrix.m[3][0], matrix.m[3][1], matrix.m[3][2], 0.0f};
    return true;
}

void GOCVisualModel::OnAnimationResourceLoaded(void* resource) {
    auto* loaded = static_cast<fnd::ManagedResource*>(resource);
    gfnd::ResModel* model = description_.model;
    if (loaded == nullptr || model == nullptr) return;
    const fnd::ResourceTypeInfo* type = loaded->GetTypeInfo();
    const bool ofMaterial = model->HasMaterial(loaded->GetName());
    ModelAnimationBinder::Kind kind;
    if (type == gfnd::ResAnimMaterial::GetTypeInfo() && ofMaterial) {
        kind = ModelAnimationBinder::Kind::Material;
    } else if (type == gfnd::ResAnimTexSrt::GetTypeInfo() && ofMaterial) {
        kind = ModelAnimationBinder::Kind::TextureSrt;
    } else if (type == gfnd::ResAnimVis::GetTypeInfo() &&
               (ofMaterial || std::strcmp(loaded->GetName(), model->GetName()) == 0)) {
        kind = ModelAnimationBinder::Kind::Visibility;
    } else {
        // A texture pattern animation of a material is taken as it is.
        return;
    }
    if (ModelAnimationBinder* binder = binders_[static_cast<uint32_t>(kind)]) binder->RebindResource(loaded);
}

void GOCVisualModel::OnResourceReady(void* resource) {
    auto* ready = static_cast<fnd::ManagedResource*>(resource);
    gfnd::ResModel* model = description_.model;
    if (ready == nullptr || model == nullptr || holder_.GetInstance() == nullptr) return;
    const bool ownModel = ready->GetTypeInfo() == gfnd::ResModel::GetTypeInfo() &&
                          std::strcmp(ready->GetName(), model->GetName()) == 0;
    const bool ownMaterial = ready->GetTypeInfo() == gfnd::ResMaterial::GetTypeInfo() && model->HasMaterial(ready->GetName());
    if (!ownModel && !ownMaterial) return;
    // The model or one of its materials was loaded anew: a new instance, with the binders it
    // played set again.
    (void)holder_.Recreate(*this, description_);
    SetLocalBounds(holder_.GetBounds());
    for (const auto kind : {ModelAnimationBinder::Kind::TextureSrt, ModelAnimationBinder::Kind::TexturePattern,
                            ModelAnimationBinder::Kind::Material, ModelAnimationBinder::Kind::Visibility}) {
        PlugAnimationBinder(static_cast<uint32_t>(kind));
    }
    if (VisualManager* visuals = VisualManager::GetInstance()) visuals->NotifyVisualChanged(this);
}

static_assert(static_cast<uint32_t>(ModelAnimationBinder::Kind::Material) ==
              static_cast<uint32_t>(vadrel::VisualAnimationKind::kMaterial));
static_assert(static_cast<uint32_t>(ModelAnimationBinder::Kind::TexturePattern) ==
              static_cast<uint32_t>(vadrel::VisualAnimationKind::kTexturePattern));
static_assert(static_cast<uint32_t>(ModelAnimationBinder::Kind::TextureSrt) ==
              static_cast<uint32_t>(vadrel::VisualAnimationKind::kTexCoord));
static_assert(static_cast<uint32_t>(ModelAnimationBinder::Kind::Visibility) ==
              static_cast<uint32_t>(vadrel::VisualAnimationKind::kVisibility));

void GOCVisualModel::PlugAnimationBinder(uint32_t kind) {
    vadrel::VisualModelInstance* instance = holder_.GetInstance();
    if (instance == nullptr) return;
    vadrel::AnimationBinding* binding = binders_[kind] != nullptr ? binders_[kind]->GetPrimaryBinding() : nullptr;
    // The slot plays the binder's whole set; its player answers for the first animation,
    // which the players' resets and the tools read.
    ModelAnimationSet* set = binders_[kind] != nullptr ? binders_[kind]->GetSet() : nullptr;
    bool playing = false;
    for (int32_t i = 0; set != nullptr && i < set->GetEntryCount() && !playing; ++i) playing = set->GetEntry(i) != nullptr;
    instance->SetAnimationSet(static_cast<vadrel::VisualAnimationKind>(kind), playing ? set : nullptr);
    switch (static_cast<ModelAnimationBinder::Kind>(kind)) {
        case ModelAnimationBinder::Kind::Material:
            instance->SetMaterialColorPlayer(static_cast<vadrel::MaterialAnimationBinding*>(binding));
            break;
        case ModelAnimationBinder::Kind::TexturePattern:
            instance->SetPatternPlayer(static_cast<vadrel::TexturePatternAnimationBinding*>(binding));
            break;
        case ModelAnimationBinder::Kind::TextureSrt:
            instance->SetTexCoordPlayer(static_cast<vadrel::UvAnimationBinding*>(binding));
            break;
        case ModelAnimationBinder::Kind::Visibility:
            instance->SetVisibilityPlayer(static_cast<vadrel::VisibilityAnimationBinding*>(binding));
            break;
    }
}

void GOCVisualModel::RegisterWithBackgroundUpdater() {
    game::GameObject* owner = GetOwner();
    if (inBackgroundUpdater_ != 0 || owner == nullptr) return;
    auto* updater = static_cast<BackgroundVisualUpdater*>(owner->GetService(BackgroundVisualUpdater::GetStaticClass()));
    if (updater != nullptr && updater->Add(this)) inBackgroundUpdater_ = 1;
}

void GOCVisualModel::SetAnimationBinder(uint32_t kind, ModelAnimationBinder* binder) {
    // The instance holder lives as long as the component, so the binder is always taken.
    if (binder != nullptr) binder->AddRef();
    if (binders_[kind] != nullptr) binders_[kind]->Release();
    binders_[kind] = binder;
    PlugAnimationBinder(kind);
    if (binder != nullptr) RegisterWithBackgroundUpdater();
}

void GOCVisualModel::ClearAnimationBinder(uint32_t kind) { SetAnimationBinder(kind, nullptr); }

void GOCVisualModel::SetMaterialAnimation(MaterialAnimationBinder* binder) {
    SetAnimationBinder(static_cast<uint32_t>(ModelAnimationBinder::Kind::Material), binder);
}
void GOCVisualModel::SetTexturePatternAnimation(TexturePatternAnimationBinder* binder) {
    SetAnimationBinder(static_cast<uint32_t>(ModelAnimationBinder::Kind::TexturePattern), binder);
}
void GOCVisualModel::SetTextureTransformAnimation(TextureSrtAnimationBinder* binder) {
    SetAnimationBinder(static_cast<uint32_t>(ModelAnimationBinder::Kind::TextureSrt), binder);
}
void GOCVisualModel::SetVisibilityAnimation(VisibilityAnimationBinder* binder) {
    SetAnimationBinder(static_cast<uint32_t>(ModelAnimationBinder::Kind::Visibility), binder);
}
void GOCVisualModel::ClearMaterialAnimation() {
    ClearAnimationBinder(static_cast<uint32_t>(ModelAnimationBinder::Kind::Material));
}
void GOCVisualModel::ClearTexturePatternAnimation() {
    ClearAnimationBinder(static_cast<uint32_t>(ModelAnimationBinder::Kind::TexturePattern));
}
void GOCVisualModel::ClearTextureTransformAnimation() {
    ClearAnimationBinder(static_cast<uint32_t>(ModelAnimationBinder::Kind::TextureSrt));
}
void GOCVisualModel::ClearVisibilityAnimation() {
    ClearAnimationBinder(static_cast<uint32_t>(ModelAnimationBinder::Kind::Visibility));
}

MaterialAnimationBinder* GOCVisualModel::GetMaterialAnimation() const {
    return static_cast<MaterialAnimationBinder*>(binders_[static_cast<uint32_t>(ModelAnimationBinder::Kind::Material)]);
}
TexturePatternAnimationBinder* GOCVisualModel::GetTexturePatternAnimation() const {
    return static_cast<TexturePatternAnimationBinder*>(
        binders_[static_cast<uint32_t>(ModelAnimationBinder::Kind::TexturePattern)]);
}
TextureSrtAnimationBinder* GOCVisualModel::GetTextureTransformAnimation() const {
    return static_cast<TextureSrtAnimationBinder*>(binders_[static_cast<uint32_t>(ModelAnimationBinder::Kind::TextureSrt)]);
}
VisibilityAnimationBinder* GOCVisualModel::GetVisibilityAnimation() const {
    return static_cast<VisibilityAnimationBinder*>(binders_[static_cast<uint32_t>(ModelAnimationBinder::Kind::Visibility)]);
}

void GOCVisualModel::DropAnimationBinder(ModelAnimationBinder* binder) {
    const auto kind = static_cast<uint32_t>(binder->GetKind());
    if (binders_[kind] == binder) ClearAnimationBinder(kind);
}

void GOCVisualModel::OnAnimationBinderChanged(ModelAnimationBinder* binder) {
    const auto kind = static_cast<uint32_t>(binder->GetKind());
    if (binders_[kind] == binder) PlugAnimationBinder(kind);
}

void GOCVisualModel::SetVertexAnimationController(VertexAnimationController* controller) {
    if (controller != nullptr) controller->AddRef();
    if (vertexAnimation_ != nullptr) vertexAnimation_->Release();
    vertexAnimation_ = controller;
}

void GOCVisualModel::BackgroundUpdate(float deltaTime) {
    if (vadrel::VisualModelInstance* instance = holder_.GetInstance()) {
        // The instance steps every animation of each kind's set and applies their blend.
        instance->Advance(deltaTime);
    }
    if (vertexAnimation_ != nullptr) vertexAnimation_->Update(deltaTime);
    lastBackgroundDelta_ = deltaTime;
    ++backgroundUpdates_;
}

}  // namespace rk::gfx
