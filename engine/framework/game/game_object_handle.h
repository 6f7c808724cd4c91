#pragma once
#include <cstdint>

#include "engine/core/handle/handle.h"

namespace rk::game {

class GameObject;

// A reference to a game object that does not keep it alive: it resolves in the engine's
// messenger handle table and stops resolving once the object is destroyed.
class GameObjectHandle {
public:
    GameObjectHandle() = default;
    explicit GameObjectHandle(uint32_t value) { handle_.value = value; }
    explicit GameObjectHandle(const GameObject* object);

    // The object, or null when it is gone (or the handle is null).
    [[nodiscard]] GameObject* Get() const;
    // True while it resolves and the object is not killed.
    [[nodiscard]] bool IsAlive() const;

    [[nodiscard]] uint32_t GetValue() const { return handle_.value; }
    [[nodiscard]] bool IsNull() const { return handle_.IsNull(); }
    bool operator==(const GameObjectHandle& other) const = default;

private:
    rk::fnd::Handle handle_;
};

}  // namespace rk::game
