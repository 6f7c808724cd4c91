#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src/graphic/layout/orvanite_cast_ref.h"

namespace Orvanite {
class Cast;
class Layer;
}  // namespace Orvanite

class OrvaniteScenePlayer;

// A screen's handle on one layer of a scene player's layout. It shares the layer's
// ownership; a handle made with a player enters the layer in the player's table, through
// which its visibility then goes. Operations other than the constructors, FindCast and
// HasCast need a layer.
class OrvaniteLayerRef {
public:
    static constexpr uint32_t kNoAnimation = 0xFFFFFFFFu;

    OrvaniteLayerRef() = default;
    OrvaniteLayerRef(std::shared_ptr<Orvanite::Layer> layer, OrvaniteScenePlayer* player);

    [[nodiscard]] static OrvaniteLayerRef CopyFrom(const OrvaniteLayerRef& source);
    // A copy of the layer under `name` (the original's when empty), placed right after the
    // source when `afterSource`, else last, owned by the same player.
    [[nodiscard]] static OrvaniteLayerRef Instantiate(const OrvaniteLayerRef& source, bool afterSource,
                                                      std::string_view name);

    [[nodiscard]] Orvanite::Layer* Get() const { return layer_.get(); }
    [[nodiscard]] const std::shared_ptr<Orvanite::Layer>& Shared() const { return layer_; }
    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return player_; }
    [[nodiscard]] bool IsNull() const { return layer_ == nullptr; }

    // Switches to animation `id` unless it is current and `force` is false.
    void PlayAnimation(uint32_t id, bool force) const;
    [[nodiscard]] uint32_t FindAnimation(std::string_view name) const;
    [[nodiscard]] uint32_t GetCurrentAnimation() const;
    [[nodiscard]] bool IsAnimationEnded() const;
    [[nodiscard]] bool IsLooping() const;
    [[nodiscard]] bool IsPaused() const;
    void SetPaused(bool paused) const;
    void Update(float seconds) const;
    void Refresh() const { Update(0.0f); }
    // Shows the layer posed at `frame` of the named animation, then puts back its animation,
    // frame and visibility.
    void ApplyAnimationFrame(std::string_view name, float frame) const;

    // Null (false) without a layer.
    [[nodiscard]] Orvanite::Cast* FindCast(std::string_view name) const;
    [[nodiscard]] bool HasCast(std::string_view name) const;
    [[nodiscard]] OrvaniteCastRef GetCast(std::string_view name) const;

    [[nodiscard]] bool IsVisible() const;
    void SetVisible(bool visible) const;

    // The layer's casts, in the layout's order; null without a layer.
    [[nodiscard]] const std::vector<std::unique_ptr<Orvanite::Cast>>* GetLayerData() const;

private:
    std::shared_ptr<Orvanite::Layer> layer_;
    OrvaniteScenePlayer* player_ = nullptr;
};
