#pragma once
#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/core/transform/transform_frame_listener.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/framework/game/record_registry.h"

namespace rk::fnd {
class RflObjectRef;
class RflTypeRecord;
}  // namespace rk::fnd

namespace rk::game {

class TransformFrame;

// The reflected set-up data of an activator.
struct GOCActivatorSpawner {
    float m_range = 0.0f;
    float m_distance = 0.0f;
};
static_assert(sizeof(GOCActivatorSpawner) == 8);

// A world-object component set: which component a placed object gets and the reflected
// record of that component's set-up data.
struct WorldObjectComponentSetRecord : NamedRecord {
    const GOComponentClass* componentClass;
    const rk::fnd::RflTypeRecord* spawnerRecord;
};

// Registers its object with the object world's activator part from attach to detach, at
// the object's world position, which it follows while the object moves.
class GOCActivator final : public GOComponent {
public:
    static const ClassNode kClassNode;
    [[nodiscard]] static const GOComponentClass* GetStaticClass();
    [[nodiscard]] static const rk::fnd::RflTypeRecord* GetSpawnerRecord();
    // The "RangeSpawning" component set.
    [[nodiscard]] static const WorldObjectComponentSetRecord* GetRangeSpawningRecord();

    explicit GOCActivator(qel::fnd::IAllocator* allocator);
    ~GOCActivator() override;

    [[nodiscard]] const ClassNode* GetClass() const override;
    // The record is an rk::fnd::RflObjectRef whose class is, or derives from,
    // "GOCActivatorSpawner"; anything else is ignored. An activator of an "ETERNAL" object
    // never registers.
    void Setup(const void* setupRecord) override;
    void OnGOCEvent(uint32_t event, GameObject* object, void* argument) override;

    [[nodiscard]] float GetRange() const { return spawner_.m_range; }
    [[nodiscard]] float GetDistance() const { return spawner_.m_distance; }
    [[nodiscard]] float GetActivationRadiusSquared() const { return radiusSquared_; }
    [[nodiscard]] const qel::math::Vector4& GetWorldPosition() const { return worldPosition_; }
    [[nodiscard]] bool IsFollowingTransform() const { return followTransform_ != 0; }

private:
    class FrameListener final : public TransformFrameListener {
    public:
        explicit FrameListener(GOCActivator* owner) : owner_(owner) {}
        void OnTransformChanged(TransformFrame* frame, bool worldChanged) override;

    private:
        GOCActivator* owner_;
    };

    void StopListening();

    FrameListener listener_{this};
    GOCActivatorSpawner spawner_;
    uint8_t followTransform_ = 1;
    qel::math::Vector4 worldPosition_{0.0f, 0.0f, 0.0f, 0.0f};
    float radiusSquared_ = 0.0f;
    TransformFrame* listenedFrame_ = nullptr;  // the frame the listener is added to (one reference)
};

}  // namespace rk::game
