#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"

namespace rk::game {
class GameObject;
}

// The game objects that die with a legacy task: a counted list of game-object handles.
// The task holds the one reference it is created with; dropping it kills every object
// that still exists.
class ChildObjectHolder final : public rk::fnd::ReferencedObject {
public:
    // Null when it cannot be allocated.
    [[nodiscard]] static ChildObjectHolder* Create();
    ~ChildObjectHolder() override;

    // Takes the slot of the first handle that no longer resolves, else appends.
    void Add(rk::game::GameObject* object);

    [[nodiscard]] uint64_t GetCount() const { return handles_.Count(); }
    [[nodiscard]] uint32_t GetHandle(uint64_t index) const { return handles_[index]; }

private:
    explicit ChildObjectHolder(qel::fnd::IAllocator* allocator);

    static constexpr uint64_t kInlineHandles = 2;
    uint32_t inline_[kInlineHandles] = {};
    qel::ut::Array<uint32_t> handles_;
};
