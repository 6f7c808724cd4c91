#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/math/anim_math.h"
#include "engine/core/object/referenced_object.h"

namespace rk::anim {

struct PxdClip;
struct PxdTrack;
class SkeletonMirror;

// Search hints of one layer: one per channel, three per track. Keeping them per layer lets
// two layers play one clip at different times without spoiling each other's searches.
struct SampleCache {
    std::vector<uint16_t> hints;
};

// Turns a time in seconds into one local transform per bone. Sampling writes only the
// channels a track has, so callers start from the bind pose or the identity.
class AnimationSource : public fnd::ReferencedObject {
public:
    enum class Kind : uint8_t { kClip = 1, kMirror = 3 };

    AnimationSource(qel::fnd::IAllocator* allocator, Kind kind) : fnd::ReferencedObject(allocator), kind_(kind) {}

    [[nodiscard]] Kind GetKind() const { return kind_; }
    [[nodiscard]] bool HasRootTrack() const { return hasRootTrack_; }
    [[nodiscard]] float GetDuration() const { return duration_; }
    [[nodiscard]] int32_t GetFrameCount() const { return frameCount_; }

    [[nodiscard]] virtual int32_t GetTrackCount() const = 0;
    // `out` holds at least GetTrackCount transforms; `cache` may be null.
    virtual void SampleAll(float time, Transform* out, SampleCache* cache) const = 0;
    virtual void SampleRoot(float time, Transform* out) const = 0;
    virtual void CreateCache(SampleCache* cache) const = 0;

    // The root motion from time a to time b, `loops` whole cycles of [start, duration - trim]
    // lying between them.
    [[nodiscard]] Transform GetRootDelta(float a, float b, int32_t loops, float start, float endTrim) const;

protected:
    Kind kind_;
    bool hasRootTrack_ = false;
    float duration_ = 0.0f;
    int32_t frameCount_ = 0;
};

// Keyframes read in place from a checked clip block.
class ClipAnimation final : public AnimationSource {
public:
    ClipAnimation(qel::fnd::IAllocator* allocator, const PxdClip* clip);

    [[nodiscard]] int32_t GetTrackCount() const override;
    void SampleAll(float time, Transform* out, SampleCache* cache) const override;
    void SampleRoot(float time, Transform* out) const override;
    void CreateCache(SampleCache* cache) const override;

private:
    [[nodiscard]] float FrameAt(float time) const;

    const PxdClip* clip_;
    const PxdTrack* tracks_;
};

// The left/right mirror of another source: every bone's sample mirrored, then partners
// swapped.
class MirrorAnimation final : public AnimationSource {
public:
    MirrorAnimation(qel::fnd::IAllocator* allocator, AnimationSource* source, SkeletonMirror* mirror);
    ~MirrorAnimation() override;

    [[nodiscard]] int32_t GetTrackCount() const override { return source_->GetTrackCount(); }
    void SampleAll(float time, Transform* out, SampleCache* cache) const override;
    void SampleRoot(float time, Transform* out) const override;
    void CreateCache(SampleCache* cache) const override { source_->CreateCache(cache); }

private:
    AnimationSource* source_;
    SkeletonMirror* mirror_;
};

// The key segment around frame f: lower key, fraction towards the next. Exposed for tests.
struct KeySegment {
    int32_t lower;
    int32_t upper;
    float fraction;
};
[[nodiscard]] KeySegment FindKeySegment(float frame, const int16_t* keys, int32_t count, uint16_t* hint);

}  // namespace rk::anim
