#pragma once
#include <cstdint>

#include "engine/core/container/linked_list.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/core/transform/transform.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::game {

class TransformFrame;
class TransformLayerLists;

// What the game manager hands a transform component it creates for an object.
struct GOCTransformDesc {
    qel::math::Vector4 position{0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    class GOCTransform* parent = nullptr;
    uint8_t mode = 0;
};

// Gives a game object its place in the world: a local transform relative to a parent
// transform component, and the transform frame it drives, whose listeners (the object's
// render and animation components) learn of every change. The transform work runs in the
// scheduling of phases 1 and 2; nothing is queued.
class GOCTransform final : public GOComponent {
public:
    static constexpr uint16_t kComponentFlags = 0x0F05;
    static constexpr uint8_t kStateInSecondList = 0x01;
    static constexpr uint8_t kStateRefreshHeld = 0x02;

    static const ClassNode kClassNode;
    [[nodiscard]] static const GOComponentClass* GetStaticClass();
    // The class record's factory: the component with its frame, flags 0x0F05, updating
    // in phases 1 and 2 ahead of every other component.
    [[nodiscard]] static GOComponent* Create(qel::fnd::IAllocator* allocator);

    explicit GOCTransform(qel::fnd::IAllocator* allocator);
    ~GOCTransform() override;

    [[nodiscard]] const ClassNode* GetClass() const override;
    void ScheduleUpdate(uint32_t phase, const StepTiming& timing, GameUpdatePass& pass) override;
    void OnGOCEvent(uint32_t event, GameObject* object, void* argument) override;

    // Parent, position, rotation and mode from the description; the scale is not in it.
    void Setup(const GOCTransformDesc& desc);
    // With a parent, the frame's local transform becomes the parent frame's world transform
    // combined with this component's local transform under the frame's inherit flags.
    void RefreshFrame();

    [[nodiscard]] TransformFrame* GetFrame() const { return frame_; }
    [[nodiscard]] GOCTransform* GetParent() const { return parent_; }
    [[nodiscard]] const qel::math::Vector4& GetLocalPosition() const { return position_; }
    [[nodiscard]] const qel::math::Quaternion& GetLocalRotation() const { return rotation_; }
    [[nodiscard]] const qel::math::Vector4& GetLocalScale() const { return scale_; }
    [[nodiscard]] uint64_t GetChildCount() const { return children_.Count(); }
    [[nodiscard]] uint8_t GetStateFlags() const { return stateFlags_; }
    void SetStateFlags(uint8_t flags) { stateFlags_ = flags; }
    [[nodiscard]] uint8_t GetMode() const { return mode_; }

    // Position, normalised rotation and per-axis scale of a transform, read back through
    // its matrix: how a child keeps its place when its parent goes.
    [[nodiscard]] static rk::math::Transform DecomposeThroughMatrix(const rk::math::Transform& world);

private:
    friend class TransformLayerLists;

    void DetachChildren();
    // Where a link sits inside the component, for the lists that link components.
    [[nodiscard]] uint32_t OffsetOf(const qel::ut::ListNode& link) const {
        return static_cast<uint32_t>(reinterpret_cast<const char*>(&link) - reinterpret_cast<const char*>(this));
    }

    qel::ut::ListNode childLink_;
    qel::ut::ListNode secondLayerLink_;
    TransformLayerLists* registry_ = nullptr;
    qel::ut::ListNode layerLink_;
    GOCTransform* parent_ = nullptr;
    qel::ut::LinkedList<GOCTransform> children_;
    qel::math::Vector4 position_{0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Quaternion rotation_{0.0f, 0.0f, 0.0f, 1.0f};
    qel::math::Vector4 scale_{1.0f, 1.0f, 1.0f, 0.0f};
    TransformFrame* frame_ = nullptr;
    uint8_t stateFlags_ = 0;
    uint8_t mode_ = 0;
};

}  // namespace rk::game
