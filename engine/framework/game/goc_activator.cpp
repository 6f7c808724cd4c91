#include "engine/framework/game/goc_activator.h"

#include <cstddef>
#include <cstring>

#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_member_ref.h"
#include "engine/core/reflection/rfl_object_ref.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/transform/transform_frame.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/goc_transform.h"
#include "engine/framework/game/object_world2.h"
#include "engine/framework/game/object_world_part.h"
#include "engine/framework/game/spawn_type.h"

namespace rk::game {
namespace {

constexpr const char* kSpawnerName = "GOCActivatorSpawner";
// Event 0 on attach and event 1 on detach.
constexpr uint16_t kActivatorFlags = GOComponent::kFlagAttachEvent | GOComponent::kFlagDetachEvent;

const rk::fnd::RflMemberRecord kSpawnerMembers[] = {
    {"m_range", nullptr, nullptr, rk::fnd::RflType::kFloat, 0, 0, 0,
     static_cast<uint32_t>(offsetof(GOCActivatorSpawner, m_range)), nullptr},
    {"m_distance", nullptr, nullptr, rk::fnd::RflType::kFloat, 0, 0, 0,
     static_cast<uint32_t>(offsetof(GOCActivatorSpawner, m_distance)), nullptr},
};
const rk::fnd::RflTypeRecord kSpawnerRecord{kSpawnerName, nullptr, sizeof(GOCActivatorSpawner), nullptr, 0,
                                            kSpawnerMembers, 2, nullptr, nullptr};

GOComponent* MakeActivator(qel::fnd::IAllocator* allocator) {
    auto* component = new (allocator) GOCActivator(allocator);
    return component;
}

const GOComponentClass kActivatorClass{"GOCActivator", &GOCActivator::kClassNode, nullptr,
                                       &kEngineComponentFamily, sizeof(GOCActivator), &MakeActivator,
                                       16, nullptr};

const WorldObjectComponentSetRecord kRangeSpawning{{"RangeSpawning"}, &kActivatorClass, &kSpawnerRecord};

bool DerivesFromSpawner(const rk::fnd::RflTypeRecord* record) {
    for (; record != nullptr; record = record->GetParent()) {
        if (record->GetName() != nullptr && std::strcmp(record->GetName(), kSpawnerName) == 0) {
            return true;
        }
    }
    return false;
}

ObjectWorldActivatorPart* ActivatorPartOf(const GOCActivator& activator) {
    auto* world = static_cast<ObjectWorld2*>(activator.GetService(ObjectWorld2::GetStaticClass()));
    if (world == nullptr) {
        return nullptr;
    }
    return static_cast<ObjectWorldActivatorPart*>(world->FindPart(&ObjectWorldActivatorPart::kClassNode));
}

}  // namespace

const ClassNode GOCActivator::kClassNode{&GOComponent::kClassNode};

const GOComponentClass* GOCActivator::GetStaticClass() { return &kActivatorClass; }

const rk::fnd::RflTypeRecord* GOCActivator::GetSpawnerRecord() { return &kSpawnerRecord; }

const WorldObjectComponentSetRecord* GOCActivator::GetRangeSpawningRecord() { return &kRangeSpawning; }

GOCActivator::GOCActivator(qel::fnd::IAllocator* allocator) : GOComponent(allocator) {
    SetClassRecord(&kActivatorClass);
    SetFlags(kActivatorFlags);
}

GOCActivator::~GOCActivator() { StopListening(); }

const ClassNode* GOCActivator::GetClass() const { return &kClassNode; }

void GOCActivator::Setup(const void* setupRecord) {
    const auto* reference = static_cast<const rk::fnd::RflObjectRef*>(setupRecord);
    if (reference == nullptr || reference->IsNull() || !DerivesFromSpawner(reference->GetRecord())) {
        return;
    }
    const GameObject* owner = GetOwner();
    if (owner != nullptr && IsEternalSpawn(owner->GetClassRecord())) {
        SetFlags(0);
        return;
    }
    spawner_.m_range = reference->FindMember("m_range").GetFloat();
    spawner_.m_distance = reference->FindMember("m_distance").GetFloat();
    followTransform_ = 1;
    const float radius = spawner_.m_range + spawner_.m_distance;
    radiusSquared_ = radius * radius;
}

void GOCActivator::OnGOCEvent(uint32_t event, GameObject* object, void* /*argument*/) {
    if (event == kEventAttached) {
        auto* transform = object != nullptr
                              ? static_cast<GOCTransform*>(object->GetComponent(GOCTransform::GetStaticClass()))
                              : nullptr;
        if (transform != nullptr && transform->GetFrame() != nullptr) {
            TransformFrame* frame = transform->GetFrame();
            worldPosition_ = frame->GetWorld().position;
            if (followTransform_ != 0 && listenedFrame_ == nullptr && frame->AddListener(&listener_)) {
                frame->AddRef();
                listenedFrame_ = frame;
            }
        }
        if (ObjectWorldActivatorPart* part = ActivatorPartOf(*this); part != nullptr) {
            part->RegisterActivator(this);
        }
    } else if (event == kEventDetached) {
        StopListening();
        if (ObjectWorldActivatorPart* part = ActivatorPartOf(*this); part != nullptr) {
            part->UnregisterActivator(this);
        }
    }
}

void GOCActivator::StopListening() {
    if (listenedFrame_ != nullptr) {
        listenedFrame_->RemoveListener(&listener_);
        listenedFrame_->Release();
        listenedFrame_ = nullptr;
    }
}

void GOCActivator::FrameListener::OnTransformChanged(TransformFrame* frame, bool worldChanged) {
    if (worldChanged && frame != nullptr) {
        owner_->worldPosition_ = frame->GetWorld().position;
    }
}

}  // namespace rk::game
