#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/class_node.h"

namespace rk::game {

class GOCActivator;
class ObjectWorld2;

// A part of the object world (the activator part is one). The world holds a reference on
// each of its parts and updates them once a step while it is enabled.
class ObjectWorldPart : public rk::fnd::ReferencedObject {
public:
    static const ClassNode kClassNode;

    explicit ObjectWorldPart(qel::fnd::IAllocator* allocator = nullptr) : ReferencedObject(allocator) {}

    [[nodiscard]] virtual const ClassNode* GetClass() const { return &kClassNode; }
    // The world is being taken out of the game; the part's world pointer is cleared next.
    virtual void OnWorldRemoved(ObjectWorld2* /*world*/) {}
    virtual void Update() {}

    [[nodiscard]] ObjectWorld2* GetWorld() const { return world_; }

private:
    friend class ObjectWorld2;
    ObjectWorld2* world_ = nullptr;
};

// The part that keeps the activators of the world and activates objects by distance.
class ObjectWorldActivatorPart : public ObjectWorldPart {
public:
    static const ClassNode kClassNode;

    explicit ObjectWorldActivatorPart(qel::fnd::IAllocator* allocator = nullptr) : ObjectWorldPart(allocator) {}

    [[nodiscard]] const ClassNode* GetClass() const override { return &kClassNode; }
    virtual void RegisterActivator(GOCActivator* activator) = 0;
    virtual void UnregisterActivator(GOCActivator* activator) = 0;
};

// Told of every object the world drops.
class ObjectWorldListener {
public:
    virtual ~ObjectWorldListener() = default;
    virtual void OnObjectDropped(ObjectWorld2* world, rk::fnd::ReferencedObject* object) = 0;
};

}  // namespace rk::game
