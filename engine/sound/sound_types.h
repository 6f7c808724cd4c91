#pragma once
#include <cstdint>

#include "engine/core/math/vector.h"

namespace rk::snd {

// A sound started through the sound manager: generation << 16 | slot of its instance in
// the sound handle table; 0 is the null handle. A plain value: it owns nothing, and once
// the sound has ended every operation on it answers its neutral result.
struct SoundHandle {
    uint32_t value = 0;

    [[nodiscard]] bool IsNull() const { return (value >> 16) == 0; }
    bool operator==(const SoundHandle& other) const = default;

    void StopWithFade(float seconds) const;
    void Stop() const;
    void SetPause(bool pause, float fadeSeconds) const;
    void SetVolume(float volume) const;
    [[nodiscard]] bool IsPaused() const;
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsLoop() const;
    [[nodiscard]] qel::math::Vector4 GetPosition() const;
    void SetPosition(const qel::math::Vector4* position) const;
    [[nodiscard]] float GetTime() const;
    [[nodiscard]] const char* GetCueName() const;
    [[nodiscard]] uint32_t GetCategoryMask() const;
    uint32_t GetInfo(struct SoundInfo* out, uint32_t flags) const;
};

// Rows of send levels: one row of 8 speaker levels per input channel.
struct SoundSendLevels {
    const float (*rows)[8] = nullptr;
    int32_t rowCount = 0;
};

// The options of one play, read during the call.
struct SoundPlayParam {
    float volume = 1.0f;
    float fadeIn = 0.0f;             // seconds; 0 starts at full level
    int32_t firstBlock = 0;
    uint32_t userValue = 0x80000000u;
    uint32_t listenerGroup = 0;
    int64_t startMs = 0;
    const SoundSendLevels* sendLevels = nullptr;
    const char* startBlockName = nullptr;
    const char* selector = nullptr;
    const char* label = nullptr;
    uint8_t holdReady = 0;           // made ready but held until released (pause reason 1)
    uint32_t option = 0;
};

// A level ramp from a start to a target level.
struct FadeState {
    static constexpr float kInstant = 1e-6f;

    float remaining = 0.0f;
    float start = 0.0f;
    float target = 0.0f;
    float current = 1.0f;
    float invDuration = 0.0f;
    uint32_t active = 0;

    void Reset(float level) { *this = FadeState{0.0f, level, level, level, 0.0f, 0}; }
    void Step(float seconds);
    // Only for a duration above kInstant; answers whether a ramp started.
    bool StartFade(float duration, float target);
    // As StartFade, but a duration of kInstant or less sets the clamped target at once.
    bool SetWithFade(float duration, float target);
};

// An event of a cue's sequence, as the kit reports it.
struct SoundEvent {
    uint64_t position = 0;
    void* player = nullptr;
    uint64_t value = 0;
    uint32_t playbackId = 0;
    uint32_t type = 0;
    uint64_t secondValue = 0;
};

// Debug information of a sound; the flags passed to GetInfo choose the parts.
struct SoundInfo {
    static constexpr uint32_t kControls = 1;
    static constexpr uint32_t kCueWord = 2;
    static constexpr uint32_t kDistances = 4;

    uint32_t controlMask = 0;
    uint32_t controlCount = 0;
    uint32_t cueWord = 0;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float listenerDistance = 0.0f;
};

// The sound categories of the program.
enum SoundCategoryIndex : uint32_t { kCategoryBgm = 0, kCategoryVoice = 1, kCategorySe = 2 };

}  // namespace rk::snd
