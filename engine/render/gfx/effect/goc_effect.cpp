#include "engine/render/gfx/effect/goc_effect.h"

#include <algorithm>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/render/gfx/effect/effect_manager.h"

namespace rk::eff {
namespace {

constexpr uint16_t kEffectComponentAlignment = 16;

const rk::game::GOComponentClass kEffectClass{"GOCEffect", &GOCEffect::kClassNode, nullptr,
                                              &rk::game::kEngineComponentFamily, sizeof(GOCEffect),
                                              &GOCEffect::Create, kEffectComponentAlignment, nullptr};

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

void GOCEffect::PlayEffect(const EffectPlayDesc& desc, EffectHandle* out) {
    EffectAttachInfo attach;
    attach.kind = static_cast<uint8_t>(desc.attachKind);
    if (desc.attachKind != EffectAttachInfo::kKindFixed) return;
    attach.fixed = qel::math::MakeRotationTranslationMatrix(desc.transform.position, desc.transform.rotation);
    if (desc.hasOffset != 0) {
        attach.offset = qel::math::MakeRotationTranslationMatrix(desc.offset.position, desc.offset.rotation);
        attach.flags = static_cast<uint8_t>(attach.flags & ~EffectAttachInfo::kFlagNoOffset);
    }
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

EffectHandle* GOCEffect::Play(EffectHandle* out, const char* name, const qel::math::Matrix44& world, uint32_t /*value*/,
                              float scaleFactor, const EffectPlayDesc* desc) {
    const uint32_t userValue = desc != nullptr ? desc->userValue : EffectManager::kNoUserValue;
    EffectHandle handle;
    if (manager_ != nullptr) {
        const rk::game::GameObject* owner = GetOwner();
        const int32_t layer = owner != nullptr && !owner->IsStatusBit3Set() ? owner->GetLayer() : 0;
        const float value = desc != nullptr ? desc->value : 0.0f;
        manager_->GetLock().Enter();
        manager_->CreateEffect(&handle, name, world, GetOwner(), layer, static_cast<int32_t>(drawGroup_), userValue, value);
        manager_->GetLock().Leave();
    }
    const qel::math::Vector4 current = handle.GetScale();
    const float factor = scale_ * scaleFactor;
    handle.SetScale({current.x * factor, current.y * factor, current.z * factor, current.w});
    handle.SetColor(color_);
    handle.SetAlpha(color_[0]);
    if (out != nullptr) *out = handle;
    return out;
}

qel::math::Matrix44 GOCEffect::ComputeAttachMatrix(const EffectAttachInfo& attach) {
    const qel::math::Matrix44 placement =
        attach.kind == EffectAttachInfo::kKindFixed ? attach.fixed : qel::math::IdentityMatrix();
    if ((attach.flags & EffectAttachInfo::kFlagNoOffset) != 0) return placement;
    qel::math::Matrix44 result;
    qel::math::MultiplyMatrix4x4(&result, attach.offset, placement);
    return result;
}

void GOCEffect::Update(uint32_t phase, const rk::game::StepTiming& timing) {
    if (phase != kUpdatePhase) return;
    DropDeadEffects();
    for (const EffectRecord& record : active_) record.handle.SetTransform(ComputeAttachMatrix(record.attach));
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

void GOCEffect::OnGOCEvent(uint32_t event, rk::game::GameObject* /*object*/, void* /*argument*/) {
    if (event == kEventAttached) {
        manager_ = static_cast<EffectManager*>(GetService(EffectManager::GetStaticClass()));
    } else if (event == kEventDetached) {
        for (const EffectRecord& record : active_) {
            if ((record.flags & EffectRecord::kFlagKeepOnDetach) == 0) record.handle.Stop(1);
        }
        active_.clear();
    }
}

}  // namespace rk::eff
