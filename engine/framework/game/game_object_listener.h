#pragma once

namespace rk::game {

class GameObject;
class GOComponent;

// Per-object listener (developer viewers watch single objects through it).
class GameObjectListener {
public:
    virtual ~GameObjectListener() = default;
    virtual void OnComponentAdded(GameObject* /*object*/, GOComponent* /*component*/) {}
    virtual void OnComponentRemoved(GameObject* /*object*/, GOComponent* /*component*/) {}
    virtual void OnLayerChanged(GameObject* /*object*/) {}
};

}  // namespace rk::game
