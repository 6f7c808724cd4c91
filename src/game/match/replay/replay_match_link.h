#pragma once
#include <cstdint>

namespace Gumo::Replay {

// What the recorder and the replay player need to know of one seat when a match ends.
struct SeatFacts {
    bool present = false;
    bool finished = false;     // its play has ended
    bool hasBrain = false;     // played by a computer brain
    // The player's two end flags: its field reached the crowded and the nearly-full mark (a
    // mode may give them its own meaning, such as coming back from far behind).
    bool crowded = false;
    bool nearlyFull = false;
    uint32_t dangerCount = 0;
    uint32_t frameCount = 0;
    uint8_t team = 0;
    uint8_t countersA[20] = {};  // the manager's counter record A of the seat
    // Four-block marathon: whether the score count reached the rule block's goal, and the
    // frame at which the seat's play ended.
    bool goalReached = false;
    uint32_t endFrame = 0;
};

// The calendar and identity values stamped into a replay when it is finalised. They make a
// replay unique in the store; a run that must repeat byte for byte fixes them.
struct ReplayStamp {
    uint32_t millisecondClock = 0;
    uint16_t randomValue = 0;
    uint16_t year = 0;   // full year, e.g. 2026
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};

// The running match as the replay sees it: the match manager's counters and speed, the
// seats' frames and end facts, and the scene's sound and fade. The match layer that owns the
// manager fills it in and registers the one current instance; replays are only recorded or
// played while it exists.
// The stamp of now: the millisecond clock, a quick random value and the local date and time.
[[nodiscard]] ReplayStamp ReadClockStamp();

class MatchLink {
public:
    virtual ~MatchLink() = default;

    [[nodiscard]] static MatchLink* GetCurrent();
    static void SetCurrent(MatchLink* link);

    [[nodiscard]] virtual uint16_t GetWinsPerSet() const = 0;
    virtual void SetWinsPerSet(uint16_t wins) = 0;
    [[nodiscard]] virtual uint16_t GetSetCount(uint32_t seat) const = 0;
    virtual void SetSetCount(uint32_t seat, uint16_t sets) = 0;
    // Logic ticks per frame; 0 stops the match.
    virtual void SetSpeed(float speed) = 0;
    [[nodiscard]] virtual float GetSpeed() const = 0;
    // The match random state (the game's seed) and the manager's frame count of the game.
    [[nodiscard]] virtual uint32_t GetSeed() const = 0;
    [[nodiscard]] virtual uint32_t GetFrameCount() const = 0;
    virtual void RetireComputersNow() = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    [[nodiscard]] virtual bool IsFinished() const = 0;
    // The seat's frame count; false when the seat has no player.
    [[nodiscard]] virtual bool GetSeatFrame(uint32_t seat, uint32_t* frame) const = 0;
    [[nodiscard]] virtual SeatFacts GetSeatFacts(uint32_t seat) const = 0;
    // The four-block manager's game-kind-one flag (header byte 31, bit 0).
    [[nodiscard]] virtual bool IsGameKindOneFlag() const { return false; }

    // Online connection at recording: 0 offline, 1 or 2 online; the spectator flag.
    [[nodiscard]] virtual uint8_t GetOnlineKind() const { return 0; }
    [[nodiscard]] virtual bool IsSpectating() const { return false; }

    // Scene services; the defaults suit a match without sound or screen.
    virtual void StopBgmForPause(bool /*force*/) {}
    // Pauses and mutes all sound while a seek runs, resumes it after.
    virtual void SetSeekSilence(bool /*silent*/) {}
    // Steps the screen fade towards normal brightness; true once it is there.
    [[nodiscard]] virtual bool StepScreenFadeToNormal() { return true; }
    // Finalising values; the default reads the clocks.
    [[nodiscard]] virtual ReplayStamp TakeStamp();
};

}  // namespace Gumo::Replay
