#include "engine/framework/game/game_object_layer.h"

#include <cstdio>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object.h"

namespace rk::game {

GameObjectLayer::GameObjectLayer(qel::fnd::IAllocator* allocator, int32_t index)
    : ReferencedObject(allocator),
      objects_(allocator),
      phaseLists_{qel::ut::Array<GameObject*>(allocator), qel::ut::Array<GameObject*>(allocator),
                  qel::ut::Array<GameObject*>(allocator)} {
    char name[32];
    std::snprintf(name, sizeof(name), "layer%d", static_cast<int>(index));
    name_.AssignWithAllocator(allocator, name, qel::ut::DynamicString::kWholeText);
}

void GameObjectLayer::Add(GameObject* object) {
    objects_.PushBack(object);
    for (uint32_t phase = 0; phase < kPhaseCount; ++phase) {
        if (object->RefreshPhaseBit(phase)) {
            phaseLists_[phase].PushBack(object);
        }
    }
}

void GameObjectLayer::Refresh(GameObject* object) {
    for (uint32_t phase = 0; phase < kPhaseCount; ++phase) {
        const bool was = (object->GetEffectivePhaseMask() & (1u << phase)) != 0;
        const bool now = object->RefreshPhaseBit(phase);
        if (was == now) {
            continue;
        }
        if (now) {
            phaseLists_[phase].PushBack(object);
        } else {
            phaseLists_[phase].RemoveSwap(object);
        }
    }
}

void GameObjectLayer::Remove(GameObject* object) {
    objects_.RemoveSwap(object);
    for (uint32_t phase = 0; phase < kPhaseCount; ++phase) {
        if ((object->GetEffectivePhaseMask() & (1u << phase)) != 0) {
            phaseLists_[phase].RemoveSwap(object);
        }
    }
}

bool GameObjectLayer::AcceptsMessage(const rk::fnd::Message& message) const {
    return (messageMask_ & message.GetTargetMask()) != 0;
}

}  // namespace rk::game
