#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/input/pointer_block.h"
#include "engine/ui/collision/ui_pixel_sampler.h"
#include "engine/ui/collision/ui_pointer_device.h"
#include "engine/ui/collision/ui_pointer_state.h"

namespace rk::game {
class GameServiceClass;
}

namespace rk::ui {

class UIShape;

// A lock token: while anyone but the collision world holds one, no pointer message is sent.
using UIObjectData = rk::fw::PointerBlockToken;
using UIObjectDataRef = rk::fw::PointerBlockRef;

// Turns the pointer into hover, press and tap messages for the hit shapes that colliders
// register. Shapes are tested highest priority first; among equal priorities the one added
// last is tested first. It is also where the input layer takes its pointer blocks.
class UICollisionWorld final : public rk::game::GameService, public rk::fw::PointerBlockSource {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GameServiceClass* GetStaticClass();
    static constexpr size_t kLockReserve = 16;

    explicit UICollisionWorld(qel::fnd::IAllocator* allocator);
    ~UICollisionWorld() override;
    [[nodiscard]] const void* GetClass() const override;

    // Registers itself as the pointer-block source while it is in a game.
    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    void UpdateService(const rk::game::StepTiming& timing) override;

    // One frame of pointer tracking and hit testing.
    void Update(float deltaTime);

    void AddShape(UIShape* shape);
    // Removes every occurrence; a removed hovered shape is dropped without a message.
    void RemoveShape(const UIShape* shape);
    [[nodiscard]] const std::vector<UIShape*>& GetShapes() const { return shapes_; }

    // A token that keeps pointer messages off until the caller lets it go.
    [[nodiscard]] UIObjectDataRef Lock();
    [[nodiscard]] bool IsUnlocked() const { return locks_.empty(); }
    // Tokens kept, including those let go since the last update.
    [[nodiscard]] size_t GetLockCount() const { return locks_.size(); }
    [[nodiscard]] UIObjectDataRef AcquirePointerBlock() override { return Lock(); }

    // The texel reader every pixel-accurate shape samples through.
    [[nodiscard]] const UIPixelSampleShader& GetPixelSampleShader() const { return pixelSampleShader_; }

    [[nodiscard]] UIShape* GetHovered() const { return hovered_; }
    // True when the hovered shape is that shape (same collider and user value).
    [[nodiscard]] bool IsTarget(const UIShape* shape) const;
    [[nodiscard]] const UIPointerState& GetPointer() const { return pointer_; }
    // Where the pointer is in normalised screen coordinates, as last tested.
    [[nodiscard]] UIPoint GetNormalisedPointer() const { return normalisedPointer_; }

    // The device read by the pointer state; the input layer's mouse unless set. Null reads
    // no device (no pointer).
    void SetPointerDevice(UIPointerDevice* device) { device_ = device; }
    // Pixels of the main view; the graphics object's render size while none is set.
    void SetViewSize(uint32_t width, uint32_t height);
    // The size the layouts are made for: the layout renderer fits a scene of that size into
    // the view with its proportions kept, and the pointer is read through the same fit. While
    // none is set, the shapes span the whole view.
    void SetLayoutSize(float width, float height) {
        layoutWidth_ = width;
        layoutHeight_ = height;
    }

private:
    // Drops the tokens nobody else holds; true while one is still held elsewhere.
    bool PruneLocks();
    [[nodiscard]] UIShape* FindHit(UIPoint point) const;
    void LoseHover();
    void Post(uint32_t id, const UIShape& shape);
    [[nodiscard]] bool GetViewSize(float* width, float* height) const;

    UIPointerState pointer_;
    std::vector<UIObjectDataRef> locks_;
    std::vector<UIShape*> shapes_;
    UIPixelSampleShader pixelSampleShader_;
    UIShape* hovered_ = nullptr;
    HidMousePointer hidMouse_;
    UIPointerDevice* device_ = &hidMouse_;
    uint32_t viewWidth_ = 0;
    uint32_t viewHeight_ = 0;
    float layoutWidth_ = 0.0f;
    float layoutHeight_ = 0.0f;
    UIPoint normalisedPointer_;
};

}  // namespace rk::ui
