#include "engine/anim/asm/clip_track.h"

#include <algorithm>
#include <cfloat>

namespace rk::anim {

namespace {

constexpr float kTriggerEpsilon = 1e-6f;
constexpr float kCycleNudge = 0.001f;
constexpr uint32_t kBitsPerWord = 32;

// Equal keys: range ends, then points, then range starts.
int TieRank(TriggerHit::Kind kind) {
    return kind == TriggerHit::Kind::kRangeEnd ? 0 : kind == TriggerHit::Kind::kPoint ? 1 : 2;
}

}  // namespace

const char* ClipTrack::Parameter(const AsmTrigger& trigger) const {
    if (trigger.parameter < 0 || parameterNames == nullptr) return nullptr;
    return reinterpret_cast<const char*>(parameterNames[trigger.parameter]);
}

void ClipTrack::SetTriggers(const AsmTrigger* records, uint32_t count) {
    triggers = records;
    triggerCount = count;
    openRanges.assign((count + kBitsPerWord - 1) / kBitsPerWord, 0);
}

void ClipTrack::CollectTriggers(float framesPerSecond, float step, TriggerHit* hits, int32_t capacity, int32_t* count) {
    if (triggerCount == 0) return;
    const float t0 = previousTime;
    const float t1 = time;
    const bool forward = step > 0.0f;
    const bool backward = step < 0.0f;
    const bool wrapped = loop && ((forward && t1 < t0) || (backward && t1 > t0));
    float u = t1;
    if (forward && t1 < t0) u = t1 + duration;
    if (backward && t1 > t0) u = t1 - duration;
    const float w = wrapped ? t1 : (backward ? FLT_MAX : -FLT_MAX);
    const float eps = forward ? kTriggerEpsilon : backward ? -kTriggerEpsilon : 0.0f;
    const auto at = [&](float frame) { return std::clamp(frame / framesPerSecond - eps, start, end); };
    const int32_t first = *count;
    const auto report = [&](const AsmTrigger& trigger, TriggerHit::Kind kind) {
        if (*count >= capacity) return;
        hits[(*count)++] = {kind, static_cast<uint16_t>(trigger.event), clip, 0xFFFF, trigger.frame, trigger.length,
                            trigger.value, Parameter(trigger), nullptr};
    };
    for (uint32_t k = 0; k < triggerCount; ++k) {
        const AsmTrigger& trigger = triggers[k];
        if (trigger.kind == 0) {
            const float p = at(trigger.frame);
            const bool hit = forward    ? (t0 < p && p <= u) || p <= w
                             : backward ? (u <= p && p < t0) || p >= w
                                        : p == t0;
            if (hit) report(trigger, TriggerHit::Kind::kPoint);
            continue;
        }
        const float a = at(trigger.frame);
        const float b = at(trigger.frame + trigger.length);
        const auto inside = [&](float x) { return a <= x && x <= b; };
        uint32_t& word = openRanges[k / kBitsPerWord];
        const uint32_t bit = 1u << (k % kBitsPerWord);
        if ((word & bit) == 0) {
            bool starts = inside(u) || inside(w);
            if (forward) starts = starts || (t0 <= a && a <= u) || a <= w;
            if (backward) starts = starts || (u <= b && b <= t0) || b >= w;
            if (starts) {
                report(trigger, TriggerHit::Kind::kRangeStart);
                word |= bit;
            }
        }
        if ((word & bit) != 0 && !inside(u) && !inside(w)) {
            report(trigger, TriggerHit::Kind::kRangeEnd);
            word &= ~bit;
        }
    }
    if (*count - first < 2) return;
    const auto key = [&](const TriggerHit& hit) {
        const bool far = forward ? hit.kind == TriggerHit::Kind::kRangeEnd : hit.kind == TriggerHit::Kind::kRangeStart;
        float k = at(far ? hit.frame + hit.length : hit.frame);
        // What lies behind the step's start is reached after a wrap.
        if (!backward && k <= t0) k = k - start + end + kCycleNudge;
        if (backward && k >= t0) k = k - end + start - kCycleNudge;
        return k;
    };
    std::stable_sort(hits + first, hits + *count, [&](const TriggerHit& x, const TriggerHit& y) {
        const float kx = key(x);
        const float ky = key(y);
        if (kx != ky) return backward ? kx > ky : kx < ky;
        return TieRank(x.kind) < TieRank(y.kind);
    });
}

void ClipTrack::CollectEndTriggers(TriggerHit* hits, int32_t capacity, int32_t* count) {
    for (uint32_t k = 0; k < triggerCount; ++k) {
        uint32_t& word = openRanges[k / kBitsPerWord];
        const uint32_t bit = 1u << (k % kBitsPerWord);
        if ((word & bit) == 0) continue;
        word &= ~bit;
        if (*count < capacity) {
            const AsmTrigger& trigger = triggers[k];
            hits[(*count)++] = {TriggerHit::Kind::kRangeEnd, static_cast<uint16_t>(trigger.event), clip, 0xFFFF,
                                trigger.frame, trigger.length, trigger.value, Parameter(trigger), nullptr};
        }
    }
}

}  // namespace rk::anim
