#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/resource/anim_file_format.h"

namespace rk::anim {

struct StateTime;

// One reported trigger: a point, or the start or end of a range, on a clip's timeline.
struct TriggerHit {
    enum class Kind : uint8_t { kPoint = 0, kRangeStart = 1, kRangeEnd = 2 };

    Kind kind;
    uint16_t event;
    uint16_t clip;
    uint16_t layer;  // 0xFFFF until the instance fills it in
    float frame;
    float length;
    uint64_t value;
    const char* parameter;  // null when none
    const StateTime* time;
};

// The timeline of one clip a state plays: the clip time of this and the previous update,
// the clip's playable range, and its triggers with the ranges that are open.
struct ClipTrack {
    static constexpr int32_t kMaxHits = 32;

    float duration = 0.0f;
    float speed = 1.0f;
    float start = 0.0f;
    float end = 0.0f;
    float time = 0.0f;
    float previousTime = 0.0f;
    bool loop = false;
    uint16_t clip = 0;
    const AsmTrigger* triggers = nullptr;
    uint32_t triggerCount = 0;
    const uint64_t* parameterNames = nullptr;  // the file's trigger parameter strings
    std::vector<uint32_t> openRanges;

    void SetTriggers(const AsmTrigger* records, uint32_t count);
    // The hits of the step from the previous time to the current one, in playback order;
    // `step` gives the direction (0: only what lies exactly at the previous time). Appends
    // at most `capacity` - `*count` hits.
    void CollectTriggers(float framesPerSecond, float step, TriggerHit* hits, int32_t capacity, int32_t* count);
    // Ends every open range, so that none stays open when the state goes.
    void CollectEndTriggers(TriggerHit* hits, int32_t capacity, int32_t* count);

private:
    [[nodiscard]] const char* Parameter(const AsmTrigger& trigger) const;
};

}  // namespace rk::anim
