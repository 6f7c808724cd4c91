#include "engine/render/resource/animation_resources.h"

#include <algorithm>
#include <cmath>

namespace rk::vadrel {
namespace {

constexpr uint32_t kStepInterpolation = 1;
constexpr float kVisibleAbove = 0.5f;

void ReleaseAnimName(NameSymbolEntry* name) {
    if (name != nullptr) name->Release();
}

int32_t FindKeySegmentByHalving(const AnimationKey* keys, uint32_t count, float time) {
    if (count == 0) return -1;
    const int32_t last = static_cast<int32_t>(count) - 2;
    if (time > keys[count - 1].time) return last;
    if (count == 1) return 0;
    uint32_t start = 0;
    uint32_t size = count;
    while (size > 1) {
        const uint32_t half = size / 2;
        const uint32_t middle = start + half;
        if (keys[middle].time > time) {
            size = half;
        } else {
            start = middle;
            size -= half;
        }
    }
    return std::min(static_cast<int32_t>(start), last);
}

}  // namespace

void ScaleAnimationTrack(const AnimationTrack& track, float factor) {
    // The keys live in the animation's own block; only scaling writes them.
    auto* keys = const_cast<AnimationKey*>(track.keys);
    for (uint32_t k = 0; k < track.keyCount; ++k) keys[k].value *= factor;
}

int32_t FindKeySegment(const AnimationKey* keys, uint32_t count, float time, int32_t hint) {
    if (hint < 0) return FindKeySegmentByHalving(keys, count, time);
    if (count == 0) return -1;
    uint32_t index = std::min(static_cast<uint32_t>(hint), count - 1);
    if (time < keys[index].time) {
        if (index == 0) return 0;
        index = 0;
    }
    while (index + 1 < count && !(keys[index + 1].time > time)) ++index;
    return static_cast<int32_t>(index);
}

bool SampleAnimationTrack(const AnimationTrack& track, float time, bool step, int32_t hint, float* value,
                          int32_t* segment) {
    const int32_t found = FindKeySegment(track.keys, track.keyCount, time, hint);
    if (segment != nullptr) *segment = found;
    if (found < 0) return false;
    const uint32_t i = static_cast<uint32_t>(found);
    const AnimationKey& from = track.keys[i];
    if (step || i + 1 >= track.keyCount) {
        *value = from.value;
        return true;
    }
    const AnimationKey& to = track.keys[i + 1];
    if (from.time == to.time) {
        // Two keys at one time are a jump: before it the first value, from it on the second.
        *value = time < from.time ? from.value : to.value;
        return true;
    }
    const float f = std::clamp((time - to.time) / (from.time - to.time), 0.0f, 1.0f);
    *value = f * from.value + (1.0f - f) * to.value;
    return true;
}

uint32_t MaterialAnimation::Sample(float frame, float* out) const {
    constexpr uint32_t kColourChannels = 16;
    constexpr uint32_t kAlphaChannel = 16;
    constexpr uint32_t kAlphaSlot = 20;
    constexpr uint32_t kAlphaBit = 19;
    constexpr uint32_t kLastThresholdChannel = 19;
    uint32_t mask = 0;
    for (uint32_t t = 0; t < trackCount; ++t) {
        const AnimationTrack& track = tracks[t];
        uint32_t slot;
        uint32_t bit;
        if (track.channel < kColourChannels) {
            slot = bit = track.channel;
        } else if (track.channel == kAlphaChannel) {
            slot = kAlphaSlot;
            bit = kAlphaBit;
        } else if (track.channel <= kLastThresholdChannel) {
            slot = bit = track.channel - 1;
        } else {
            continue;
        }
        float value;
        if (!SampleAnimationTrack(track, frame, false, -1, &value)) continue;
        out[slot] = value;
        mask |= 1u << bit;
    }
    return mask;
}

MaterialAnimation::~MaterialAnimation() { ReleaseAnimName(materialName); }

void UvAnimation::SampleTransform(uint32_t entry, float frame, float* out, int32_t* hints,
                                  const float* scaleOffset) const {
    float values[kChannelCount] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    if (entry < entryCount) {
        const Entry& from = entries[entry];
        for (uint32_t t = 0; t < from.trackCount; ++t) {
            const AnimationTrack& track = from.tracks[t];
            if (track.channel >= kChannelCount) continue;
            const uint32_t c = track.channel;
            float value;
            int32_t segment = -1;
            const int32_t hint = hints != nullptr ? hints[c] : -1;
            if (!SampleAnimationTrack(track, frame, track.mode == kStepInterpolation, hint, &value, &segment)) continue;
            if (hints != nullptr) hints[c] = segment;
            if (scaleOffset != nullptr) value = value * scaleOffset[2 * c] + scaleOffset[2 * c + 1];
            values[c] = value;
        }
    }
    const float c = std::cos(values[2]);
    const float s = std::sin(values[2]);
    out[0] = c * values[3];
    out[1] = -s;
    out[2] = s;
    out[3] = c * values[4];
    out[4] = values[0];
    out[5] = values[1];
    out[6] = 0.0f;
    out[7] = 0.0f;
}

UvAnimation::~UvAnimation() {
    ReleaseAnimName(animationName);
    for (uint32_t e = 0; e < entryCount; ++e) {
        for (uint32_t n = 0; n < entries[e].nameCount; ++n) ReleaseAnimName(entries[e].names[n]);
    }
}

int32_t TexturePatternAnimation::SampleIndex(uint32_t entry, float frame) const {
    if (entry >= entryCount) return -1;
    const Entry& from = entries[entry];
    for (uint32_t t = 0; t < from.trackCount; ++t) {
        const AnimationTrack& track = from.tracks[t];
        if (track.keyCount == 0) continue;
        float value;
        if (frame > track.keys[track.keyCount - 1].time) {
            if (track.keyCount < 2) return -1;
            value = track.keys[track.keyCount - 2].value;
        } else if (!SampleAnimationTrack(track, frame, true, -1, &value)) {
            return -1;
        }
        return static_cast<int32_t>(value);
    }
    return -1;
}

TexturePatternAnimation::~TexturePatternAnimation() {
    ReleaseAnimName(materialName);
    for (uint32_t t = 0; t < textureCount; ++t) ReleaseAnimName(textureNames[t]);
    for (uint32_t e = 0; e < entryCount; ++e) ReleaseAnimName(entries[e].parameterName);
}

void VisibilityAnimation::SampleVisible(uint32_t entry, float frame, uint8_t* visible) const {
    if (entry >= entryCount || entries[entry].trackCount == 0) return;
    float value;
    if (SampleAnimationTrack(entries[entry].tracks[0], frame, true, -1, &value)) {
        *visible = value > kVisibleAbove ? 1 : 0;
    }
}

VisibilityAnimation::~VisibilityAnimation() {
    ReleaseAnimName(name);
    for (uint32_t e = 0; e < entryCount; ++e) ReleaseAnimName(entries[e].meshName);
}

CameraAnimation::~CameraAnimation() {
    for (uint32_t e = 0; e < entryCount; ++e) ReleaseAnimName(entries[e].name);
}

void LightAnimation::Scale(float factor) {
    constexpr uint32_t kFirstDistances[] = {16, 17, 18, 22, 23, 24, 25};
    constexpr uint32_t kFirstDistanceChannel = 19;
    constexpr uint32_t kLastDistanceChannel = 25;
    for (uint32_t e = 0; e < entryCount; ++e) {
        Entry& entry = entries[e];
        for (const uint32_t i : kFirstDistances) entry.settings[i] *= factor;
        for (uint32_t t = 0; t < entry.trackCount; ++t) {
            const uint32_t channel = entry.tracks[t].channel;
            if (channel >= kFirstDistanceChannel && channel <= kLastDistanceChannel) {
                ScaleAnimationTrack(entry.tracks[t], factor);
            }
        }
    }
}

LightAnimation::~LightAnimation() {
    for (uint32_t e = 0; e < entryCount; ++e) ReleaseAnimName(entries[e].name);
}

MorphAnimation::~MorphAnimation() {
    for (uint32_t t = 0; t < trackCount; ++t) ReleaseAnimName(tracks[t].targetName);
}

}  // namespace rk::vadrel
