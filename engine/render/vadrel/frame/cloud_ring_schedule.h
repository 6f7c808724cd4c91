#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/vadrel/frame/sky_atmosphere_settings.h"

namespace rk::vadrel {

// The timing of the cloud layer: the cloud time and the weather switching, the frame
// counter, and which of the ring of cloud textures is ray-marched, cross-faded and read.
// Animated clouds keep four textures: one is ray-marched a tile a frame over 36 frames, two
// complete ones are cross-faded, the fourth receives the cross-fade and is what the sky
// reads. Still clouds keep one, redrawn when the sun moved.
class CloudRingSchedule {
public:
    static constexpr uint32_t kAnimatedRing = 4;
    static constexpr uint32_t kStaticRing = 1;
    static constexpr int32_t kFramesPerTexture = 36;
    static constexpr int32_t kTileGrid = 6;
    static constexpr float kSwitchHold = 18000.0f;
    static constexpr float kSwitchRetryFrames = 60.0f;
    static constexpr int32_t kInitialShadowCoverage = 4092;

    enum class Mode { kNone, kAnimated, kStatic };

    // A ray-march of one ring texture: the whole of it, or this frame's tile.
    struct RayMarch {
        uint32_t ring = 0;
        bool tiled = false;
        bool operator==(const RayMarch&) const = default;
    };
    // What one frame's update draws.
    struct FramePlan {
        bool weather = false;
        std::vector<RayMarch> rayMarches;
        bool blend = false;
        uint32_t blendLeft = 0;
        uint32_t blendRight = 0;
        uint32_t blendTarget = 0;
        bool clearsStaticRequest = false;
    };
    struct Tile {
        uint32_t x = 0;
        uint32_t y = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        bool operator==(const Tile&) const = default;
    };

    // Returns the ring size to build (0 when the ring stays as it is).
    uint32_t OnParameterChanged(const SkyAtmosphereSettings& next, const SkyAtmosphereSettings& previous);
    // `draw` gives uniform values in [0, 1) for the weather switching.
    void BeginFrame(const SkyAtmosphereSettings& settings, float frameTime, const std::function<float()>& draw);
    // The update of this frame; `staticRequest` is the atmosphere component's request for a
    // still-cloud redraw.
    [[nodiscard]] FramePlan PlanUpdate(bool staticRequest);
    // The ring texture the sky reads.
    [[nodiscard]] uint32_t ReadIndex() const;
    // Tile t = frame counter mod 36 of the 6 x 6 grid over a target.
    [[nodiscard]] Tile CurrentTile(uint32_t targetWidth, uint32_t targetHeight) const;

    [[nodiscard]] Mode GetMode() const { return mode_; }
    [[nodiscard]] float GetCloudTime() const { return cloudTime_; }
    [[nodiscard]] float GetSwitchTime() const { return switchTime_; }
    [[nodiscard]] float GetSkipCount() const { return skipCount_; }
    [[nodiscard]] int32_t GetFrameCounter() const { return frameCounter_; }
    [[nodiscard]] int32_t GetShadowCoverage() const { return shadowCoverage_; }
    [[nodiscard]] uint32_t GetRingIndex() const { return ringIndex_; }
    [[nodiscard]] float GetBlendRate() const { return blendRate_; }
    [[nodiscard]] bool IsFirstFillPending() const { return firstFill_; }
    void SetFrameCounter(int32_t counter) { frameCounter_ = counter; }

private:
    Mode mode_ = Mode::kNone;
    float skipCount_ = 0.0f;
    float cloudTime_ = 0.0f;
    float switchTime_ = 0.0f;
    int32_t frameCounter_ = -1;
    int32_t shadowCoverage_ = kInitialShadowCoverage;
    uint32_t ringIndex_ = 0;
    float blendRate_ = 0.0f;
    bool rebuild_ = true;
    bool firstFill_ = true;
};

}  // namespace rk::vadrel
