#pragma once
#include <cstdint>

#include "src/system/task_base.h"

namespace Gumo::P2P {

// Where a screen fade goes: a value from 0 (clear) to 128 (dark), a draw priority and a
// player (-1 the first screen).
class ScreenFadeSink {
public:
    virtual ~ScreenFadeSink() = default;
    virtual void SetScreenFade(uint32_t value, uint8_t priority, int32_t player) = 0;
};

// Darkens the picture below its fade kind at the end of a match, or lifts the darkness again,
// one of eighteen steps a frame, and then rests at its end level.
class MatchEndFade final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 3;
    static constexpr uint8_t kDarkLevel = 18;
    // The fade kind is the draw priority the screen fade takes: a fade of its own darkens
    // everything up to the windows' band; the match scene's fade (kind 93) stays below the
    // result windows (96 and 97) so that they show undimmed over the dark match.
    static constexpr uint8_t kDefaultFadeKind = 106;
    static constexpr uint8_t kSceneFadeKind = 93;

    MatchEndFade(TaskBase* parent, ScreenFadeSink* sink) : TaskBase(kTaskGroup, parent), sink_(sink) {}

    // Towards clear (from dark with `reset`) and towards dark (from clear with `reset`).
    void StartFadeIn(bool reset);
    void StartFadeOut(bool reset);
    void Update() override;

    void SetFadeKind(uint8_t kind) { fadeKind_ = kind; }
    [[nodiscard]] uint8_t GetFadeKind() const { return fadeKind_; }
    [[nodiscard]] uint8_t GetLevel() const { return level_; }
    [[nodiscard]] bool IsActive() const { return active_; }
    // The fade value of a level: level x 7.111111 in single precision, truncated.
    [[nodiscard]] static uint32_t FadeValueOf(uint8_t level);

private:
    ScreenFadeSink* sink_;
    uint8_t level_ = 0;
    uint8_t fadeKind_ = kDefaultFadeKind;
    bool active_ = false;
    bool towardsDark_ = false;
};

}  // namespace Gumo::P2P
