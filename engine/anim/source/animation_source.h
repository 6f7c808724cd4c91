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
    enum class Kind : uint8_t { kClip = 1, kMirror = 3, kSequence = 4 };

    AnimationSource(qel::fnd::IAllocator* allocator, Kind kind) : fnd::ReferencedObject(allocator), kind_(kind) {}

    [[nodiscard]] Kind GetKind() const { return kind_; }
    [[nodiscard]] bool HasRootTrack() const { return hasRootTrack_; }
    [[nodiscard]] float GetDuration() const { return duration_; }
    [[nodiscard]] int32_t GetFrameCount() const { return frameCount_; }

    [[nodiscard]] virtual int32_t GetTrackCount() const = 0;
    // How many search hints a cache for this source holds.
    [[nodiscard]] virtual size_t GetHintCount() const = 0;
    // `out` holds at least GetTrackCount transforms; `hints` (GetHintCount of them) may be null.
    virtual void SampleHinted(float time, Transform* out, uint16_t* hints) const = 0;
    virtual void SampleRoot(float time, Transform* out) const = 0;

    // `cache` may be null or made for another source; then no hints are used.
    void SampleAll(float time, Transform* out, SampleCache* cache) const {
        const bool fits = cache != nullptr && cache->hints.size() == GetHintCount() && !cache->hints.empty();
        SampleHinted(time, out, fits ? cache->hints.data() : nullptr);
    }
    void CreateCache(SampleCache* cache) const { cache->hints.assign(GetHintCount(), 0); }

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
    [[nodiscard]] size_t GetHintCount() const override;
    void SampleHinted(float time, Transform* out, uint16_t* hints) const override;
    void SampleRoot(float time, Transform* out) const override;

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
    [[nodiscard]] size_t GetHintCount() const override { return source_->GetHintCount(); }
    void SampleHinted(float time, Transform* out, uint16_t* hints) const override;
    void SampleRoot(float time, Transform* out) const override;

private:
    AnimationSource* source_;
    SkeletonMirror* mirror_;
};

// Clip segments played one after the other, their root motion chained end to start.
class SequenceAnimation final : public AnimationSource {
public:
    struct Entry {
        int32_t startFrame;
        int32_t endTrimFrames;
        float rateDivisor;
        AnimationSource* source;
    };

    SequenceAnimation(qel::fnd::IAllocator* allocator, const std::vector<Entry>& entries);
    ~SequenceAnimation() override;

    [[nodiscard]] int32_t GetTrackCount() const override;
    // The segments' hints lie one after the other.
    [[nodiscard]] size_t GetHintCount() const override { return hintCount_; }
    void SampleHinted(float time, Transform* out, uint16_t* hints) const override;
    void SampleRoot(float time, Transform* out) const override;

private:
    struct Segment {
        float clipStart;
        float clipEndTrim;
        float sequenceStart;
        float divisor;
        Transform rootOffset;
        AnimationSource* source;
        size_t cacheOffset;
    };
    [[nodiscard]] const Segment* Find(float time, float* clipTime) const;

    std::vector<Segment> segments_;
    size_t hintCount_ = 0;
};

// The key segment around frame f: lower key, fraction towards the next. Exposed for tests.
struct KeySegment {
    int32_t lower;
    int32_t upper;
    float fraction;
};
[[nodiscard]] KeySegment FindKeySegment(float frame, const int16_t* keys, int32_t count, uint16_t* hint);

}  // namespace rk::anim
