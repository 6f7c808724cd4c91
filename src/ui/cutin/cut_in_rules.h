#pragma once
#include <cstdint>

namespace Gumo::CutIn {

// The decisions of a match's cut-ins: which scene and project an entry shows, where it is
// placed, whether it shows at all, and the offset cut-in's tug-of-war bar.
struct CutInRules {
    static constexpr uint32_t kEntries = 18;
    static constexpr uint32_t kFirstChainEntry = 2;
    static constexpr uint32_t kLastChainEntry = 8;
    static constexpr uint32_t kFirstSkillEntry = 10;
    static constexpr uint32_t kKime4 = 5;
    static constexpr uint32_t kKime5 = 6;
    static constexpr uint32_t kReplayDropFrames = 1800;
    static constexpr uint32_t kOffsetMinAttack = 12;
    static constexpr uint32_t kOffsetMinAmount = 18;

    struct Entry {
        const char* scene;
        uint32_t project;
    };
    [[nodiscard]] static const Entry* GetEntry(uint32_t entry);
    // The positions' layout by game kind: "classic", "swap", "bigbang", "party", "ability_duel"
    // or "mix".
    [[nodiscard]] static const char* LayoutKind(int32_t gameKind);
    // 0 one player, 1 two, 2 three or four, 3 more.
    [[nodiscard]] static uint32_t LayoutClass(uint32_t playerCount);

    struct ShowQuery {
        uint32_t entry = 0;
        bool offsetRunning = false;      // the offset slot that counts for the player holds a task
        bool cutInsAllowed = true;       // the manager's cut-in switch
        bool replayFinishedFlag = false;  // a viewed replay's finished flag is set
        uint32_t framesToJump = 0;        // the replay's jump target minus the play frames
    };
    // Whether a requested entry is shown.
    [[nodiscard]] static bool ShouldShow(const ShowQuery& query);
    // Draw priorities of a finishing cut-in's main, frame and fade scenes, raised when it
    // overlaps an older one.
    struct Priorities {
        uint8_t main;
        uint8_t frame;
        uint8_t fade;
    };
    [[nodiscard]] static Priorities FinishingPriorities(bool overlapping);

    // Whether an offset cut-in starts: never in the fever kind while the player's fever runs;
    // otherwise only from 12 attack units in the current chain and an amount of 18 or more.
    [[nodiscard]] static bool CanStartOffset(int32_t gameKind, bool feverRunning, uint32_t chainAttack, uint32_t amount);
};

// The offset cut-in's bar: it eases towards a target set by how much of the peak garbage is
// still pending, wobbles by two waves and never leaves 0..1.
class OffsetBar {
public:
    static constexpr float kWave1Speed = 1.1780972f;
    static constexpr float kWave2Speed = 0.19634955f;
    static constexpr float kWave1Amplitude = 0.007f;
    static constexpr float kWave2Amplitude = 0.02f;

    // The target for pending garbage of a peak; the mirrored side (odd display in a two-player
    // layout) runs the other way.
    [[nodiscard]] static float Target(uint32_t pending, uint32_t peak, bool mirrored);
    // One frame at a time step: the shown bar (wobbled and clamped) before the ease.
    float Step(float target, float dt);
    [[nodiscard]] float GetCurrent() const { return current_; }

private:
    float current_ = 0.5f;
    float wave1_ = 0.0f;
    float wave2_ = 0.0f;
};

}  // namespace Gumo::CutIn
