#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "engine/ui/sprite/orvanite_handle.h"

namespace Orvanite {
class Cast;
class Layer;
}  // namespace Orvanite

namespace rk::ui {

class GOCSprite;

// How every screen drives one layer of a sprite's project: animations by name, at once or
// queued, with a delegate told when they end; visibility; poses from other animations; casts
// found and edited by name; and following a cast or a position. It reaches the layer only
// through handles, so it survives a reload of the project. Made and owned by its sprite.
class LayerController final : public rk::fnd::ReferencedObject {
public:
    using Vector3 = std::array<float, 3>;
    using EndDelegate = std::function<void(LayerController*, const char*)>;
    // A queue position is signed 8-bit: at most this many entries can play.
    static constexpr size_t kMaxQueuedAnimations = 127;
    static constexpr std::string_view kPositionCastName = "pos";

    LayerController(qel::fnd::IAllocator* allocator, GOCSprite* sprite, Orvanite::Layer* layer, uint16_t id);
    ~LayerController() override;
    LayerController(const LayerController&) = delete;
    LayerController& operator=(const LayerController&) = delete;

    // Playback. The play operations clear the queue and show the layer.
    bool PlayAnimation(std::string_view name);
    bool PlayAnimationWithCallback(std::string_view name, const EndDelegate& delegate);
    void QueueAnimation(std::string_view name);
    void PlayQueue();
    void PlayQueueWithCallback(const EndDelegate& delegate);
    // Empties the queue and clears the delegate; the running animation goes on.
    void ClearQueue();
    // ClearQueue, then pauses the layer.
    void Stop();
    // Pauses the layer and leaves the queue; its entries and the delegate stay.
    void StopAnimation();

    [[nodiscard]] bool HasAnimation(std::string_view name) const { return GetAnimationIndex(name) >= 0; }
    [[nodiscard]] int32_t GetAnimationIndex(std::string_view name) const;
    [[nodiscard]] bool IsCurrentAnimation(std::string_view name) const;
    // The current animation does not loop and has reached its end (its start when reversed).
    [[nodiscard]] bool IsAnimationEnd() const;
    // Nothing more will change by itself: the animation ended or loops, queue included.
    [[nodiscard]] bool IsAnimationSettled() const;
    [[nodiscard]] bool IsQueueIdle() const { return queuePosition_ < 0; }
    [[nodiscard]] bool IsLastQueuedRunning(bool loopRequired) const;
    [[nodiscard]] bool IsVisible() const;
    [[nodiscard]] int32_t GetQueuePosition() const { return queuePosition_; }

    [[nodiscard]] float GetFrame() const;
    void SetFrame(float frame);
    void SetSpeed(float speed);
    void SetVisible(bool visible);
    void SetLayerPosition(const Vector3& position);
    void SetLayerScale(const Vector3& scale);
    // Pose the layer with another animation, then restore the current one and its frame.
    bool ApplyAnimationAtIntFrame(std::string_view name, uint32_t frame);
    bool ApplyAnimationAtFrame(std::string_view name, float frame);
    bool ApplyAnimationAtRatio(std::string_view name, float ratio);

    // Casts by name at any depth of the layer; false or null when there is none.
    [[nodiscard]] bool HasCast(std::string_view name) const { return FindCastDeep(name) != nullptr; }
    [[nodiscard]] Orvanite::Cast* FindCastDeep(std::string_view name) const;
    [[nodiscard]] OrvaniteCastHandle GetCast(std::string_view name) const;
    bool GetCastWorldPosition(std::string_view name, Vector3* out) const;
    bool GetCastWorldRotation(std::string_view name, Vector3* out) const;
    // The colour's four bytes in reverse order; SetCastColor takes them the same way.
    bool GetCastColor(std::string_view name, uint32_t* out) const;
    bool SetCastColor(std::string_view name, uint32_t color);
    bool GetCastSize(std::string_view name, std::array<float, 2>* out) const;
    bool GetCastWorldSize(std::string_view name, std::array<float, 2>* out) const;
    bool SetCastPosition(std::string_view name, const Vector3& position);
    bool SetCastRotation(std::string_view name, const Vector3& rotation);
    bool SetCastCropIndex(std::string_view name, int32_t slot, int32_t index);
    bool SetCastText(std::string_view name, const char* text);
    bool SetCastVisible(std::string_view name, bool visible);

    // The controller of the layer a reference cast shows, under `id`.
    [[nodiscard]] LayerController* GetRefCastLayer(std::string_view name, uint16_t id) const;
    [[nodiscard]] LayerController* GetRefCastLayerOf(Orvanite::Cast* referenceCast, uint16_t id) const;
    // Follows a cast of any sprite, moved each time that sprite has updated.
    void SetFollowCast(const OrvaniteCastHandle& cast);
    void SetFollowCastFrom(Orvanite::Cast* cast);
    [[nodiscard]] bool HasFollowCast() const { return followCast_.Resolves(); }
    // The caller keeps the vector alive; null stops following. Ignored while a cast is followed.
    void SetFollowPosition(const Vector3* position) { followPosition_ = position; }

    [[nodiscard]] Orvanite::Layer* GetLayer() const { return layer_.Get(); }
    [[nodiscard]] const OrvaniteLayerHandle& GetLayerHandle() const { return layer_; }
    [[nodiscard]] GOCSprite* GetSprite() const { return sprite_; }
    [[nodiscard]] uint16_t GetId() const { return id_; }
    [[nodiscard]] bool IsDuplicatedLayer() const { return (flags_ & kFlagDuplicated) != 0; }
    void MarkDuplicatedLayer(bool duplicated);
    // Renames a duplicated layer and lets the handles record the new name.
    void SetDuplicatedLayerName(std::string_view name);

    // A pointer of the screen's own that the controller keeps for it; not owned.
    void SetUserData(void* data) { userData_ = data; }
    [[nodiscard]] void* GetUserData() const { return userData_; }

    // The sprite's steps: the queue before the project advances, following after.
    void UpdateQueue();
    void UpdateFollow();

private:
    static constexpr uint8_t kFlagDuplicated = 0x2;

    bool StartLayerAnimation(uint32_t index, float frame, bool reverse);
    void StartQueueEntry(size_t entry, const EndDelegate& delegate);
    void AdvanceQueue();
    void FireEndDelegate();
    bool ApplyAnimation(std::string_view name, float frame, bool byRatio, float ratio);
    void BindPositionCast();

    GOCSprite* sprite_;
    OrvaniteLayerHandle layer_;
    uint16_t id_;
    int8_t queuePosition_ = -1;
    std::vector<uint32_t> queue_;
    uint8_t flags_ = 0;
    OrvaniteCastHandle positionCast_;
    OrvaniteCastHandle followCast_;
    const Vector3* followPosition_ = nullptr;
    EndDelegate endDelegate_;
    void* userData_ = nullptr;
};

// Whether a cast really is on screen: it, its ancestors, its layer, its scene and every
// reference cast showing its layer are shown. False for null.
[[nodiscard]] bool IsCastShown(const Orvanite::Cast* cast);

}  // namespace rk::ui
