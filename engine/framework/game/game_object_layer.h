#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"

namespace rk::fnd {
class Message;
}

namespace rk::game {

class GameObject;

// The objects of one layer index, with one list per update phase holding the objects that
// have work in that phase. Lists are unordered: removal moves the last entry into the hole.
class GameObjectLayer final : public rk::fnd::ReferencedObject {
public:
    static constexpr uint32_t kPhaseCount = 3;

    GameObjectLayer(qel::fnd::IAllocator* allocator, int32_t index);

    // Appends the object, and to each phase list whose effective bit it has.
    void Add(GameObject* object);
    // Recomputes each phase bit and moves the object in or out of that phase's list.
    void Refresh(GameObject* object);
    // Takes the object out of the object list and of the phase lists of its current bits.
    void Remove(GameObject* object);

    [[nodiscard]] const char* GetName() const { return name_.GetCString(); }
    [[nodiscard]] const qel::ut::Array<GameObject*>& GetObjects() const { return objects_; }
    [[nodiscard]] const qel::ut::Array<GameObject*>& GetPhaseList(uint32_t phase) const {
        return phaseLists_[phase];
    }
    [[nodiscard]] uint32_t GetMessageMask() const { return messageMask_; }
    void SetMessageMask(uint32_t mask) { messageMask_ = mask; }
    // The layer's message mask and the message's target mask share a bit.
    [[nodiscard]] bool AcceptsMessage(const rk::fnd::Message& message) const;

private:
    qel::ut::DynamicString name_;
    qel::ut::Array<GameObject*> objects_;
    qel::ut::Array<GameObject*> phaseLists_[kPhaseCount];
    uint32_t messageMask_ = 0xFFFFFFFFu;
};

}  // namespace rk::game
