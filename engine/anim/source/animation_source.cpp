#include "engine/anim/source/animation_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/resource/anim_file_format.h"
#include "engine/anim/source/skeleton_mirror.h"

namespace rk::anim {

namespace {

constexpr float kTinyInterval = 1e-6f;
constexpr int32_t kChannelsPerTrack = 3;

Vector4 LoadValue(uint64_t values, int32_t key) {
    Vector4 value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(values) + static_cast<size_t>(key) * sizeof(Vector4),
                sizeof(value));
    return value;
}

Vector4 Lerp4(const Vector4& a, const Vector4& b, float u) {
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, a.w + (b.w - a.w) * u};
}

// Writes the channel's value at `frame` into `out`; an absent channel leaves `out` as it is.
template <class Value>
void SampleChannel(const PxdChannel& channel, float frame, uint16_t* hint, Value* out, bool rotation) {
    if (channel.keyCount <= 0) return;
    if (channel.keyCount == 1) {
        const Vector4 value = LoadValue(channel.keyValues, 0);
        std::memcpy(static_cast<void*>(out), &value, sizeof(value));
        return;
    }
    const auto* keys = reinterpret_cast<const int16_t*>(channel.keyFrames);
    const KeySegment segment = FindKeySegment(frame, keys, channel.keyCount, hint);
    const Vector4 a = LoadValue(channel.keyValues, segment.lower);
    const Vector4 b = LoadValue(channel.keyValues, segment.upper);
    Vector4 value;
    if (rotation) {
        const Quaternion q = QuaternionSlerp({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, segment.fraction);
        value = {q.x, q.y, q.z, q.w};
    } else {
        value = Lerp4(a, b, segment.fraction);
    }
    std::memcpy(static_cast<void*>(out), &value, sizeof(value));
}

void SampleTrack(const PxdTrack& track, float frame, uint16_t* hints, Transform* out) {
    uint16_t* none = nullptr;
    SampleChannel(track.translation, frame, hints != nullptr ? hints + 0 : none, &out->position, false);
    SampleChannel(track.rotation, frame, hints != nullptr ? hints + 1 : none, &out->rotation, true);
    SampleChannel(track.scale, frame, hints != nullptr ? hints + 2 : none, &out->scale, false);
}

int32_t Bisect(float frame, const int16_t* keys, int32_t low, int32_t high) {
    while (high - low > 1) {
        const int32_t middle = low + (high - low) / 2;
        if (frame > static_cast<float>(keys[middle])) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace

KeySegment FindKeySegment(float frame, const int16_t* keys, int32_t count, uint16_t* hint) {
    const auto key = [keys](int32_t k) { return static_cast<float>(keys[k]); };
    int32_t low = 0;
    int32_t high = count - 1;
    if (hint != nullptr) {
        // Gallop from the last segment towards the frame: playback moves little per step.
        const int32_t h = std::min<int32_t>(*hint, count - 1);
        int32_t step = 1;
        if (key(h) >= frame) {
            high = h;
            int32_t probe = h - 1;
            while (probe > 0 && key(probe) >= frame) {
                high = probe;
                probe -= step;
                step *= 2;
            }
            low = std::max(probe, 0);
        } else {
            low = h;
            int32_t probe = h + 1;
            while (probe < count - 1 && key(probe) < frame) {
                low = probe;
                probe += step;
                step *= 2;
            }
            high = std::min(probe, count - 1);
        }
        low = std::min(low, count - 2);
        high = std::max(high, low + 1);
    }
    const int32_t lower = Bisect(frame, keys, low, high);
    const int32_t upper = lower + 1;
    const float interval = key(upper) - key(lower);
    const float offset = frame - key(lower);
    const float fraction = std::fabs(interval) <= kTinyInterval ? offset : offset / interval;
    if (hint != nullptr) *hint = static_cast<uint16_t>(upper);
    return {lower, upper, fraction};
}

Transform AnimationSource::GetRootDelta(float a, float b, int32_t loops, float start, float endTrim) const {
    const float end = duration_ - endTrim;
    if (end <= start || !hasRootTrack_) return Transform::Identity();
    Transform from;
    Transform to;
    SampleRoot(std::clamp(a, start, end), &from);
    SampleRoot(std::clamp(b, start, end), &to);
    if (loops != 0) {
        Transform cycle;
        SampleRoot(end, &cycle);
        if (std::fabs(start) > kTinyInterval) {
            Transform first;
            SampleRoot(start, &first);
            cycle = ComposeTransform(InverseTransform(first), cycle);
        }
        const bool sameRotation = std::fabs(cycle.rotation.x - to.rotation.x) <= kTinyInterval &&
                                  std::fabs(cycle.rotation.y - to.rotation.y) <= kTinyInterval &&
                                  std::fabs(cycle.rotation.z - to.rotation.z) <= kTinyInterval &&
                                  std::fabs(cycle.rotation.w - to.rotation.w) <= kTinyInterval;
        const Transform back = InverseTransform(cycle);
        for (int32_t k = 0; k < std::abs(loops); ++k) {
            if (loops < 0) {
                to = ComposeTransform(back, to);
            } else {
                const Transform next = ComposeTransform(cycle, to);
                to = {next.position, sameRotation ? cycle.rotation : next.rotation, next.scale};
            }
        }
    }
    return ComposeTransform(InverseTransform(from), to);
}

ClipAnimation::ClipAnimation(qel::fnd::IAllocator* allocator, const PxdClip* clip)
    : AnimationSource(allocator, Kind::kClip), clip_(clip), tracks_(reinterpret_cast<const PxdTrack*>(clip->tracks)) {
    duration_ = clip->duration;
    frameCount_ = clip->frameCount;
    hasRootTrack_ = clip->rootTrack != 0;
}

int32_t ClipAnimation::GetTrackCount() const { return static_cast<int32_t>(clip_->trackCount); }

float ClipAnimation::FrameAt(float time) const {
    const float normalised = std::fabs(duration_) <= kTinyInterval ? time : time / duration_;
    return static_cast<float>(frameCount_ - 1) * normalised;
}

void ClipAnimation::SampleHinted(float time, Transform* out, uint16_t* hints) const {
    const float frame = FrameAt(time);
    const int32_t tracks = GetTrackCount();
    for (int32_t i = 0; i < tracks; ++i) {
        SampleTrack(tracks_[i], frame, hints != nullptr ? hints + i * kChannelsPerTrack : nullptr, &out[i]);
    }
}

void ClipAnimation::SampleRoot(float time, Transform* out) const {
    *out = Transform::Identity();
    if (!hasRootTrack_) return;
    SampleTrack(*reinterpret_cast<const PxdTrack*>(clip_->rootTrack), FrameAt(time), nullptr, out);
}

size_t ClipAnimation::GetHintCount() const { return static_cast<size_t>(GetTrackCount()) * kChannelsPerTrack; }

MirrorAnimation::MirrorAnimation(qel::fnd::IAllocator* allocator, AnimationSource* source, SkeletonMirror* mirror)
    : AnimationSource(allocator, Kind::kMirror), source_(source), mirror_(mirror) {
    source_->AddRef();
    mirror_->AddRef();
    duration_ = source->GetDuration();
    frameCount_ = source->GetFrameCount();
    hasRootTrack_ = source->HasRootTrack();
}

MirrorAnimation::~MirrorAnimation() {
    mirror_->Release();
    source_->Release();
}

void MirrorAnimation::SampleHinted(float time, Transform* out, uint16_t* hints) const {
    source_->SampleHinted(time, out, hints);
    const int32_t tracks = std::min(GetTrackCount(), mirror_->GetBoneCount());
    for (int32_t i = 0; i < tracks; ++i) out[i] = mirror_->MirrorLocal(out[i], i);
    for (int32_t i = 0; i < tracks; ++i) {
        const int32_t partner = mirror_->GetPartner(i);
        if (partner > i && partner < tracks) std::swap(out[i], out[partner]);
    }
}

void MirrorAnimation::SampleRoot(float time, Transform* out) const {
    source_->SampleRoot(time, out);
    *out = mirror_->MirrorLocal(*out, 0);
}

SequenceAnimation::SequenceAnimation(qel::fnd::IAllocator* allocator, const std::vector<Entry>& entries)
    : AnimationSource(allocator, Kind::kSequence) {
    Transform running = Transform::Identity();
    float sequenceTime = 0.0f;
    int32_t frames = 0;
    size_t cacheOffset = 0;
    for (const Entry& entry : entries) {
        AnimationSource* source = entry.source;
        source->AddRef();
        const float lastFrame = static_cast<float>(source->GetFrameCount() - 1);
        const float perFrame = std::fabs(lastFrame) <= kTinyInterval ? source->GetDuration()
                                                                      : source->GetDuration() / lastFrame;
        const float clipStart = static_cast<float>(entry.startFrame) * perFrame;
        const float clipEnd = (lastFrame - static_cast<float>(entry.endTrimFrames)) * perFrame;
        const float divisor = std::fabs(entry.rateDivisor) <= kTinyInterval ? 1.0f : entry.rateDivisor;
        Transform offset = running;
        Transform first = Transform::Identity();
        Transform last = Transform::Identity();
        if (source->HasRootTrack()) {
            source->SampleRoot(clipStart, &first);
            source->SampleRoot(clipEnd, &last);
            offset = ComposeTransform(InverseTransform(first), running);
            hasRootTrack_ = true;
        }
        segments_.push_back({clipStart, std::max(source->GetDuration() - clipEnd, 0.0f), sequenceTime, divisor, offset,
                             source, cacheOffset});
        cacheOffset += source->GetHintCount();
        sequenceTime += std::max(0.0f, clipEnd - clipStart) / divisor;
        frames += static_cast<int32_t>(lastFrame) - entry.endTrimFrames - entry.startFrame;
        if (source->HasRootTrack()) {
            running = ComposeTransform(running, ComposeTransform(InverseTransform(first), last));
        }
    }
    duration_ = sequenceTime;
    frameCount_ = frames;
    hintCount_ = cacheOffset;
}

SequenceAnimation::~SequenceAnimation() {
    for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) it->source->Release();
}

int32_t SequenceAnimation::GetTrackCount() const {
    return segments_.empty() ? 0 : segments_.front().source->GetTrackCount();
}

const SequenceAnimation::Segment* SequenceAnimation::Find(float time, float* clipTime) const {
    if (segments_.empty()) return nullptr;
    const float x = std::clamp(time, 0.0f, duration_);
    const Segment* segment = &segments_.front();
    for (const Segment& candidate : segments_) {
        if (candidate.sequenceStart <= x) segment = &candidate;
    }
    *clipTime = std::max(0.0f, (time - segment->sequenceStart) * segment->divisor + segment->clipStart);
    return segment;
}

void SequenceAnimation::SampleHinted(float time, Transform* out, uint16_t* hints) const {
    float clipTime = 0.0f;
    const Segment* segment = Find(time, &clipTime);
    if (segment == nullptr) return;
    segment->source->SampleHinted(clipTime, out, hints != nullptr ? hints + segment->cacheOffset : nullptr);
}

void SequenceAnimation::SampleRoot(float time, Transform* out) const {
    float clipTime = 0.0f;
    const Segment* segment = Find(time, &clipTime);
    *out = Transform::Identity();
    if (segment == nullptr) return;
    if (!segment->source->HasRootTrack()) {
        *out = segment->rootOffset;
        return;
    }
    Transform root;
    segment->source->SampleRoot(clipTime, &root);
    *out = ComposeTransform(segment->rootOffset, root);
}

}  // namespace rk::anim
