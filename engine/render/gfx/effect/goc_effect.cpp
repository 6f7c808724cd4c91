#include "engine/render/gfx/effect/goc_effect.h"

#include <algorithm>

#include "engine/core/transform/transform_frame.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/framework/game/goc_transform.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/goc_visual_model.h"

namespace rk::eff {
namespace {

constexpr uint16_t kEffectComponentAlignment = 16;
constexpr uint32_t kStopOnDetach = 1;

const rk::game::GOComponentClass kEffectClass{"GOCEffect", &GOCEffect::kClassNode, nullptr,
                                              &rk::game::kEngineComponentFamily, sizeof(GOCEffect),
                                              &GOCEffect::Create, kEffectComponentAlignment, nullptr};

using Matrix44 = qel::math::Matrix44;
using Vector4 = qel::math::Vector4;

const qel::math::Quaternion kNoTurn{0.0f, 0.0f, 0.0f, 1.0f};

// `first` applied to a point before `second` (first x second for row vectors).
Matrix44 Then(const Matrix44& first, const Matrix44& second) {
    Matrix44 result;
    qel::math::MultiplyMatrix4x4(&result, first, second);
    return result;
}

// S x RT: scaled first, then turned and moved.
Matrix44 EffectPlacement(const Vector4& position, const qel::math::Quaternion& rotation, const Vector4* scale) {
    const Matrix44 turned = qel::math::MakeRotationTranslationMatrix(position, rotation);
    if (scale == nullptr) return turned;
    return Then(qel::math::MakeScaleMatrix(scale->x, scale->y, scale->z), turned);
}

Matrix44 FramePlacement(const game::TransformFrame* frame, bool applyScale) {
    if (frame == nullptr) return qel::math::IdentityMatrix();
    const math::Transform& world = frame->GetWorld();
    return EffectPlacement(world.position, world.rotation, applyScale ? &world.scale : nullptr);
}

bool NodeMatrix(const EffectAttachInfo& attach, uint32_t space, Matrix44* out) {
    if (attach.model == nullptr || attach.node >= EffectAttachInfo::kNoNode) return false;
    return attach.model->GetNodeMatrix(attach.node, space, out);
}

Vector4 NodePosition(const EffectAttachInfo& attach) {
    Matrix44 node;
    if (!NodeMatrix(attach, gfx::GOCVisualModel::kWorldSpace, &node)) return {0.0f, 0.0f, 0.0f, 0.0f};
    return qel::math::GetTranslation(node);
}

// The node's world position and rotation, its scale when asked.
Matrix44 NodePlacement(const EffectAttachInfo& attach) {
    Matrix44 node;
    if (!NodeMatrix(attach, gfx::GOCVisualModel::kWorldSpace, &node)) return qel::math::IdentityMatrix();
    Vector4 scale{};
    Matrix44 rotation{};
    DecomposeScaleRotation(node, &scale, &rotation);
    qel::math::SetTranslation(rotation, qel::math::GetTranslation(node));
    if ((attach.flags & EffectAttachInfo::kFlagApplyScale) == 0) return rotation;
    return Then(qel::math::MakeScaleMatrix(scale.x, scale.y, scale.z), rotation);
}

// The model component in the world, from its parent frame F and its local placement.
Matrix44 ModelPlacement(const gfx::GOCVisualModel* model) {
    if (model == nullptr) return qel::math::IdentityMatrix();
    const math::Transform& local = model->GetLocalTransform();
    math::Transform parent = math::Transform::Identity();
    if (const game::TransformFrame* frame = model->GetParentFrame()) parent = frame->GetWorld();
    const Vector4 stretched{parent.scale.x * local.position.x, parent.scale.y * local.position.y,
                            parent.scale.z * local.position.z, 0.0f};
    const Vector4 turned = qel::math::QuaternionRotateVector(parent.rotation, stretched);
    const Vector4 position{parent.position.x + turned.x, parent.position.y + turned.y, parent.position.z + turned.z, 0.0f};
    const qel::math::Quaternion rotation = math::MultiplyQuaternion(parent.rotation, local.rotation);
    const Vector4 scale{local.scale.x * parent.scale.x, local.scale.y * parent.scale.y, local.scale.z * parent.scale.z, 0.0f};
    return EffectPlacement(position, rotation, &scale);
}

// The node's model-space matrix placed by the model's local placement, its local scale taken
// once.
Matrix44 ModelNodePlacement(const EffectAttachInfo& attach) {
    if (attach.model == nullptr) return qel::math::IdentityMatrix();
    const math::Transform& local = attach.model->GetLocalTransform();
    const Matrix44 placed = EffectPlacement(local.position, local.rotation, &local.scale);
    Matrix44 node;
    if (!NodeMatrix(attach, gfx::GOCVisualModel::kModelSpace, &node)) return placed;
    return Then(node, placed);
}

bool IsVisualModel(const rk::game::GOComponent* component) {
    return component != nullptr && gfx::GOCVisualModel::GetStaticClass()->Matches(component->GetClassRecord());
}

}  // namespace

const rk::game::ClassNode GOCEffect::kClassNode{&rk::game::GOComponent::kClassNode};
const rk::game::GOComponentClass* GOCEffect::GetStaticClass() { return &kEffectClass; }

rk::game::GOComponent* GOCEffect::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCEffect(allocator) : nullptr;
}

GOCEffect::GOCEffect(qel::fnd::IAllocator* allocator) : GOComponent(allocator) {
    SetClassRecord(&kEffectClass);
    SetFlags(kComponentFlags);
}

// Running effects are neither stopped nor released here: detaching did that for the
// followed ones, and the others are left to play out.
GOCEffect::~GOCEffect() = default;

void GOCEffect::Setup(const Description& desc) {
    if (desc.capacity > active_.capacity()) active_.reserve(std::max<size_t>(desc.capacity, active_.capacity() * 2));
    scaleMode_ = desc.scaleMode;
    value_ = desc.value;
    drawGroup_ = desc.drawGroup;
    modelId_ = desc.modelId;
    if (scaleMode_ == kScaleModeFixed) scale_ = desc.fixedScale;
    SetUpdatePhase(kUpdatePhase, desc.noUpdate == 0);
}

void GOCEffect::AddListener(GOCEffectListener* listener) {
    if (listener != nullptr) listeners_.push_back(listener);
}

void GOCEffect::RemoveListener(GOCEffectListener* listener) { std::erase(listeners_, listener); }

bool GOCEffect::BuildAttachInfo(const EffectPlayDesc& desc, EffectAttachInfo* attach) const {
    attach->kind = static_cast<uint8_t>(desc.attachKind);
    auto* firstFrame = static_cast<game::TransformFrame*>(desc.first);
    switch (desc.attachKind) {
        case EffectAttachInfo::kKindFrame:
            attach->frame = firstFrame != nullptr ? firstFrame : ownerFrame_;
            if (desc.applyScale != 0) attach->flags |= EffectAttachInfo::kFlagApplyScale;
            break;
        case EffectAttachInfo::kKindNode:
        case EffectAttachInfo::kKindModelNode:
            attach->model = static_cast<gfx::GOCVisualModel*>(desc.first);
            if (desc.attachKind == EffectAttachInfo::kKindNode && desc.applyScale != 0) attach->flags |= EffectAttachInfo::kFlagApplyScale;
            if (desc.attachKind == EffectAttachInfo::kKindModelNode && attach->model != nullptr) attach->frame = attach->model->GetParentFrame();
            break;
        case EffectAttachInfo::kKindFrameAtNode:
        case EffectAttachInfo::kKindNodePosition:
            attach->frame = firstFrame != nullptr ? firstFrame : ownerFrame_;
            attach->model = static_cast<gfx::GOCVisualModel*>(desc.second);
            break;
        case EffectAttachInfo::kKindModel:
            attach->model = static_cast<gfx::GOCVisualModel*>(desc.first);
            break;
        case EffectAttachInfo::kKindFixed:
            attach->fixed = qel::math::MakeRotationTranslationMatrix(desc.transform.position, desc.transform.rotation);
            break;
        case EffectAttachInfo::kKindFramePair:
            attach->frame = firstFrame;
            attach->secondFrame = static_cast<game::TransformFrame*>(desc.second);
            if (desc.applyScale != 0) attach->flags |= EffectAttachInfo::kFlagApplyScale;
            break;
        case EffectAttachInfo::kKindFramePosition:
            attach->frame = firstFrame;
            break;
        default:
            break;
    }
    const bool hasNode = desc.attachKind == EffectAttachInfo::kKindNode || desc.attachKind == EffectAttachInfo::kKindFrameAtNode ||
                         desc.attachKind == EffectAttachInfo::kKindNodePosition || desc.attachKind == EffectAttachInfo::kKindModelNode;
    if (hasNode) {
        if (desc.nodeName != nullptr) {
            const int32_t node = attach->model != nullptr ? attach->model->FindNode(desc.nodeName) : -1;
            if (node < 0 || node >= EffectAttachInfo::kNoNode) return false;
            attach->node = static_cast<uint16_t>(node);
        } else {
            attach->node = static_cast<uint16_t>(std::min<uint32_t>(desc.nodeIndex, EffectAttachInfo::kNoNode));
        }
    }
    if (desc.hasOffset != 0) {
        attach->offset = qel::math::MakeRotationTranslationMatrix(desc.offset.position, desc.offset.rotation);
        attach->flags = static_cast<uint8_t>(attach->flags & ~EffectAttachInfo::kFlagNoOffset);
    }
    return true;
}

void GOCEffect::PlayEffect(const EffectPlayDesc& desc, EffectHandle* out) {
    EffectAttachInfo attach;
    if (!BuildAttachInfo(desc, &attach)) return;
    EffectHandle handle;
    Play(&handle, desc.name, ComputeAttachMatrix(attach), desc.userValue, desc.scaleFactor, &desc);
    if (handle.IsValid()) {
        EffectRecord record;
        record.handle = handle;
        if (desc.follow == 0) record.flags |= EffectRecord::kFlagRelease;
        if (desc.keepOnDetach != 0) record.flags |= EffectRecord::kFlagKeepOnDetach;
        record.attach = attach;
        record.timeLeft = desc.timeLimit;
        active_.push_back(record);
    }
    if (out != nullptr) *out = handle;
}

gfx::GOCVisualModel* GOCEffect::PlayModel(const EffectPlayDesc* desc) {
    if (desc == nullptr) return nullptr;
    switch (desc->attachKind) {
        case EffectAttachInfo::kKindNode:
        case EffectAttachInfo::kKindModel:
        case EffectAttachInfo::kKindModelNode:
            return static_cast<gfx::GOCVisualModel*>(desc->first);
        case EffectAttachInfo::kKindFrameAtNode:
        case EffectAttachInfo::kKindNodePosition:
            return static_cast<gfx::GOCVisualModel*>(desc->second);
        default:
            return nullptr;
    }
}

EffectHandle* GOCEffect::Play(EffectHandle* out, const char* name, const qel::math::Matrix44& world, uint32_t /*value*/,
                              float scaleFactor, const EffectPlayDesc* desc) {
    const uint32_t userValue = desc != nullptr ? desc->userValue : EffectManager::kNoUserValue;
    EffectHandle handle;
    EffectPlayFilter filter;
    filter.name = name;
    for (GOCEffectListener* listener : listeners_) {
        listener->FilterPlay(this, &filter);
        if (filter.stop == 0) continue;
        if (filter.cancel != 0) {
            if (out != nullptr) *out = EffectHandle();
            return out;
        }
        if (filter.replaced != 0) filter.name = filter.replacement.c_str();
        break;
    }
    if (manager_ != nullptr) {
        const rk::game::GameObject* owner = GetOwner();
        const int32_t layer = owner != nullptr && !owner->IsStatusBit3Set() ? owner->GetLayer() : 0;
        const float value = desc != nullptr ? desc->value : 0.0f;
        manager_->GetLock().Enter();
        manager_->CreateEffect(&handle, filter.name, world, GetOwner(), layer, static_cast<int32_t>(drawGroup_), userValue,
                               value, PlayModel(desc));
        manager_->GetLock().Leave();
    }
    const qel::math::Vector4 current = handle.GetScale();
    const float factor = scale_ * scaleFactor;
    handle.SetScale({current.x * factor, current.y * factor, current.z * factor, current.w});
    handle.SetColor(color_);
    handle.SetAlpha(color_[0]);
    for (GOCEffectListener* listener : listeners_) listener->OnPlayed(this, handle, desc);
    if (out != nullptr) *out = handle;
    return out;
}

qel::math::Matrix44 GOCEffect::ComputeAttachMatrix(const EffectAttachInfo& attach) {
    const bool applyScale = (attach.flags & EffectAttachInfo::kFlagApplyScale) != 0;
    Matrix44 placement = qel::math::IdentityMatrix();
    switch (attach.kind) {
        case EffectAttachInfo::kKindFrame:
            placement = FramePlacement(attach.frame, applyScale);
            break;
        case EffectAttachInfo::kKindNode:
            placement = NodePlacement(attach);
            break;
        case EffectAttachInfo::kKindFrameAtNode:
            placement = FramePlacement(attach.frame, true);
            qel::math::SetTranslation(placement, NodePosition(attach));
            break;
        case EffectAttachInfo::kKindNodePosition:
            placement = EffectPlacement(NodePosition(attach), kNoTurn, nullptr);
            break;
        case EffectAttachInfo::kKindModel:
            placement = ModelPlacement(attach.model);
            break;
        case EffectAttachInfo::kKindModelNode:
            placement = ModelNodePlacement(attach);
            break;
        case EffectAttachInfo::kKindFixed:
            placement = attach.fixed;
            break;
        case EffectAttachInfo::kKindFramePair:
            placement = FramePlacement(attach.secondFrame, applyScale);
            if (attach.frame != nullptr) qel::math::SetTranslation(placement, attach.frame->GetWorld().position);
            break;
        case EffectAttachInfo::kKindFramePosition:
            if (attach.frame != nullptr) placement = EffectPlacement(attach.frame->GetWorld().position, kNoTurn, nullptr);
            break;
        default:
            break;
    }
    if ((attach.flags & EffectAttachInfo::kFlagNoOffset) != 0) return placement;
    return Then(attach.offset, placement);
}

void GOCEffect::TakeModelScale() {
    if (model_ == nullptr) return;
    const qel::math::Vector4& scale = model_->GetLocalTransform().scale;
    if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) scale_ = scale.x;
}

void GOCEffect::Update(uint32_t phase, const rk::game::StepTiming& timing) {
    if (phase != kUpdatePhase) return;
    if (scaleMode_ == kScaleModeFollowModel) TakeModelScale();
    DropDeadEffects();
    for (const EffectRecord& record : active_) {
        record.handle.SetTransform(ComputeAttachMatrix(record.attach));
        if (record.attach.kind == EffectAttachInfo::kKindModelNode) record.handle.SetUnscaledTransform(FramePlacement(record.attach.frame, true));
    }
    ReleaseFinishedEffects(timing.deltaTime);
}

void GOCEffect::DropDeadEffects() {
    for (size_t i = active_.size(); i-- > 0;) {
        if (active_[i].handle.IsValid()) continue;
        active_[i] = active_.back();
        active_.pop_back();
    }
    for (size_t i = released_.size(); i-- > 0;) {
        if (released_[i].handle.IsValid()) continue;
        released_[i] = released_.back();
        released_.pop_back();
    }
}

void GOCEffect::ReleaseFinishedEffects(float deltaTime) {
    for (size_t i = active_.size(); i-- > 0;) {
        EffectRecord& record = active_[i];
        bool expired = false;
        if (record.timeLeft > 0.0f) {
            record.timeLeft -= deltaTime;
            expired = record.timeLeft <= 0.0f;
        }
        if (!expired && (record.flags & EffectRecord::kFlagRelease) == 0) continue;
        record.flags = static_cast<uint8_t>(record.flags & ~EffectRecord::kFlagRelease);
        released_.push_back({record.handle, record.flags});
        active_[i] = active_.back();
        active_.pop_back();
    }
}

void GOCEffect::FindModel() {
    const rk::game::GameObject* owner = GetOwner();
    if (owner == nullptr || model_ != nullptr) return;
    for (rk::game::GOComponent* component : owner->GetComponentList()) {
        if (!IsVisualModel(component)) continue;
        if (modelId_ == 0 || component->GetName() == modelId_) {
            model_ = static_cast<gfx::GOCVisualModel*>(component);
            return;
        }
    }
}

void GOCEffect::OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) {
    auto* other = static_cast<rk::game::GOComponent*>(argument);
    switch (event) {
        case kEventAttached: {
            const rk::game::GameObject* owner = object != nullptr ? object : GetOwner();
            const auto* transform = owner != nullptr
                                        ? static_cast<const rk::game::GOCTransform*>(owner->GetComponent(rk::game::GOCTransform::GetStaticClass()))
                                        : nullptr;
            if (transform != nullptr) ownerFrame_ = transform->GetFrame();
            manager_ = static_cast<EffectManager*>(GetService(EffectManager::GetStaticClass()));
            FindModel();
            if (model_ != nullptr && scaleMode_ != kScaleModeKeep && scaleMode_ != kScaleModeFixed) TakeModelScale();
            break;
        }
        case kEventDetached:
            for (const EffectRecord& record : active_) {
                if ((record.flags & EffectRecord::kFlagKeepOnDetach) == 0) record.handle.Stop(kStopOnDetach);
            }
            active_.clear();
            break;
        case kEventSiblingAttached:
            if (model_ == nullptr && IsVisualModel(other) && (modelId_ == 0 || other->GetName() == modelId_)) {
                model_ = static_cast<gfx::GOCVisualModel*>(other);
            }
            break;
        case kEventSiblingDetached:
            if (other != nullptr && other == model_) model_ = nullptr;
            break;
        default:
            break;
    }
}

}  // namespace rk::eff
