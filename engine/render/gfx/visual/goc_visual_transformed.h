#pragma once
#include <cstdint>

#include "engine/core/math/geometry.h"
#include "engine/core/math/matrix.h"
#include "engine/core/transform/transform_frame_listener.h"
#include "engine/render/gfx/visual/goc_visual.h"
#include "engine/render/gfx/visual/visibility_manager.h"

namespace rk::game {
class GOCTransform;
class TransformFrame;
}  // namespace rk::game

namespace rk::gfx {

// A visual placed in its owner's transform hierarchy: a local position, rotation and scale
// under a frame, the world matrix and world box recomputed whenever the frame moves, and an
// entry in the game's visibility list while culling is on.
class GOCVisualTransformed : public GOCVisual, public game::TransformFrameListener {
public:
    // The set-up record; derived descriptions begin with it.
    struct Description {
        game::TransformFrame* frame = nullptr;
        uint8_t cullingEnabled = 1;
    };
    // Delivers attach and detach (and the other events the visuals listen to).
    static constexpr uint16_t kEventSubscription = 0x0F07;

    static const game::ClassNode kClassNode;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();

    explicit GOCVisualTransformed(qel::fnd::IAllocator* allocator);
    ~GOCVisualTransformed() override;
    GOCVisualTransformed(const GOCVisualTransformed&) = delete;
    GOCVisualTransformed& operator=(const GOCVisualTransformed&) = delete;

    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }
    void Update(uint32_t phase, const game::StepTiming& timing) override;
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;
    void OnVisualChanged(uint32_t kind, uint32_t argument, const void* data) override;
    // Told by the parent frame: a recomputed world (or a pending refresh) updates the world
    // matrix and box and notifies; the call that only follows adding the listener does not.
    void OnTransformChanged(game::TransformFrame* frame, bool worldChanged) override;

    // The record is a Description (or one that begins with it); null changes nothing.
    void Setup(const void* setupRecord) override;
    // Takes the description's frame and culling choice; attaches nothing by itself.
    void SetupVisual(const Description& description);
    void SetLocalBounds(const qel::math::Aabb& box);
    void SetParentFrame(game::TransformFrame* frame);
    // Recomputes the world matrix and box from the parent frame; nothing without one.
    void UpdateWorldTransform();

    void SetLocalPosition(const qel::math::Vector4& position) { localPosition_ = position; }
    void SetLocalRotation(const qel::math::Quaternion& rotation) { localRotation_ = rotation; }
    void SetLocalScale(const qel::math::Vector4& scale) { localScale_ = scale; }
    // The next frame notification recomputes even when the frame's world did not change.
    void RequestRefresh() { refreshPending_ = 1; }

    [[nodiscard]] const qel::math::Vector4& GetLocalPosition() const { return localPosition_; }
    [[nodiscard]] const qel::math::Quaternion& GetLocalRotation() const { return localRotation_; }
    [[nodiscard]] const qel::math::Vector4& GetLocalScale() const { return localScale_; }
    [[nodiscard]] const qel::math::Matrix44& GetWorldMatrix() const { return world_; }
    [[nodiscard]] const qel::math::Aabb& GetLocalBounds() const { return localBox_; }
    [[nodiscard]] const qel::math::Aabb& GetWorldBounds() const { return worldBox_; }
    [[nodiscard]] game::TransformFrame* GetParentFrame() const { return parentFrame_; }
    [[nodiscard]] bool IsCullingEnabled() const { return cullingEnabled_ != 0; }
    [[nodiscard]] const VisibilityEntry& GetVisibilityEntry() const { return entry_; }
    [[nodiscard]] game::GOCTransform* GetTransform() const { return transform_; }

private:
    void Attach(game::GameObject* owner);
    void Detach();

    game::GOCTransform* transform_ = nullptr;
    game::TransformFrame* descriptionFrame_ = nullptr;
    game::TransformFrame* parentFrame_ = nullptr;
    qel::math::Vector4 localPosition_{0.0f, 0.0f, 0.0f, 0.0f};
    qel::math::Quaternion localRotation_ = qel::math::kIdentityQuaternion;
    qel::math::Vector4 localScale_{1.0f, 1.0f, 1.0f, 0.0f};
    qel::math::Matrix44 world_ = qel::math::IdentityMatrix();
    uint8_t refreshPending_ = 0;
    uint8_t cullingEnabled_ = 1;
    VisibilityManager* visibility_ = nullptr;
    VisibilityEntry entry_;
    qel::math::Aabb localBox_{};
    qel::math::Aabb worldBox_{};
};

}  // namespace rk::gfx
