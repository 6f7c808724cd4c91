#include "engine/render/vadrel/frame/cloud_ring_schedule.h"

namespace rk::vadrel {
namespace {

constexpr float kCloudBlendStep = 1.0f / static_cast<float>(CloudRingSchedule::kFramesPerTexture);

uint32_t CloudRingSlot(int64_t index) {
    const int64_t ring = CloudRingSchedule::kAnimatedRing;
    return static_cast<uint32_t>(((index % ring) + ring) % ring);
}

}  // namespace

uint32_t CloudRingSchedule::OnParameterChanged(const SkyAtmosphereSettings& next,
                                               const SkyAtmosphereSettings& previous) {
    if (!next.enable || !next.cloudEnable) return 0;
    if (next.cloudEnableAnimation != previous.cloudEnableAnimation || next.cloudEnable != previous.cloudEnable ||
        next.enable != previous.enable) {
        rebuild_ = true;
    }
    uint32_t built = 0;
    if (rebuild_) {
        if (next.cloudEnableAnimation) {
            built = kAnimatedRing;
            firstFill_ = true;
            mode_ = Mode::kAnimated;
        } else {
            built = kStaticRing;
            mode_ = Mode::kStatic;
        }
        rebuild_ = false;
    }
    if (next.cloudBlendEnable != previous.cloudBlendEnable) switchTime_ = cloudTime_;
    return built;
}

void CloudRingSchedule::BeginFrame(const SkyAtmosphereSettings& settings, float frameTime,
                                   const std::function<float()>& draw) {
    if (settings.cloudEnableAnimation) {
        cloudTime_ += frameTime * settings.cloudAnimationSpeed;
    } else {
        cloudTime_ = settings.cloudAnimationFrame;
    }
    if (settings.cloudBlendEnable) {
        // Once the weather has held long enough, every frame draws for a switch; each
        // failed draw pushes the limit on by a minute of animation.
        const float limit =
            settings.cloudAnimationSpeed * kSwitchRetryFrames * skipCount_ + switchTime_ + kSwitchHold;
        if (limit < cloudTime_) {
            const float r = draw ? draw() : 0.0f;
            if (r > settings.cloudBlendProbability) {
                skipCount_ += 1.0f;
            } else {
                switchTime_ = cloudTime_;
            }
        } else {
            skipCount_ = 0.0f;
        }
        if (cloudTime_ < switchTime_) switchTime_ = cloudTime_;
    }
    frameCounter_ += 1;
    shadowCoverage_ = settings.shadowCoverage;
    if (frameCounter_ % kFramesPerTexture == 0) {
        ringIndex_ = (ringIndex_ + 1) % kAnimatedRing;
        blendRate_ = 0.0f;
    } else {
        blendRate_ += kCloudBlendStep;
    }
}

uint32_t CloudRingSchedule::ReadIndex() const { return mode_ == Mode::kAnimated ? CloudRingSlot(ringIndex_ + 1) : 0; }

CloudRingSchedule::FramePlan CloudRingSchedule::PlanUpdate(bool staticRequest) {
    FramePlan plan;
    if (mode_ == Mode::kAnimated) {
        plan.weather = true;
        if (firstFill_ && frameCounter_ >= 1) {
            for (uint32_t k = 0; k < kAnimatedRing; ++k) plan.rayMarches.push_back({CloudRingSlot(ringIndex_ + k), false});
            firstFill_ = false;
        } else {
            plan.rayMarches.push_back({ringIndex_, true});
        }
        plan.blend = true;
        plan.blendLeft = CloudRingSlot(static_cast<int64_t>(ringIndex_) - 2);
        plan.blendRight = CloudRingSlot(static_cast<int64_t>(ringIndex_) - 1);
        plan.blendTarget = CloudRingSlot(ringIndex_ + 1);
    } else if (mode_ == Mode::kStatic && staticRequest && frameCounter_ >= 1) {
        plan.weather = true;
        plan.rayMarches.push_back({0, false});
        plan.clearsStaticRequest = true;
    }
    return plan;
}

CloudRingSchedule::Tile CloudRingSchedule::CurrentTile(uint32_t targetWidth, uint32_t targetHeight) const {
    const int32_t frames = kFramesPerTexture;
    const uint32_t t = static_cast<uint32_t>(((frameCounter_ % frames) + frames) % frames);
    Tile tile;
    tile.width = targetWidth / kTileGrid;
    tile.height = targetHeight / kTileGrid;
    tile.x = (t % kTileGrid) * tile.width;
    tile.y = (t / kTileGrid) * tile.height;
    return tile;
}

}  // namespace rk::vadrel
