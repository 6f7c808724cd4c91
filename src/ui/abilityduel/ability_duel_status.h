#pragma once
#include <cstdint>

namespace app::ui {

// What the skill-battle HUD reads of one player every frame.
struct AbilityDuelPlayerStatus {
    int32_t maxHp = 0;
    int32_t hp = 0;
    int32_t maxMp = 0;
    int32_t mp = 0;
    float hpRate = 1.0f;
    float hpRateAfterPending = 1.0f;
    int32_t attackLevel = 0;
    int32_t defenceLevel = 0;
    float coolDown[3] = {};
    int32_t cost[3] = {};
    bool skillUsable[3] = {true, true, true};
};

// How a person's skill keys are shown: by the buttons of the pad it plays on, or by the
// keyboard. The pictures follow the pad's kind and the player's key configuration, except in
// the story's battles, which keep the default pictures.
struct AbilityDuelSkillKeys {
    bool keyboard = false;
    uint32_t padType = 0;
    int32_t configuration = 0;
    bool storyPlay = false;
};

// Where the HUD's per-frame values come from: the running skill battle, or a test's table.
class AbilityDuelStatusSource {
public:
    virtual ~AbilityDuelStatusSource() = default;
    // False when there is no skill battle to read (the HUD then leaves its numbers alone).
    virtual bool Read(uint8_t player, AbilityDuelPlayerStatus* out) const = 0;
    [[nodiscard]] virtual uint32_t PlayerCount() const = 0;
    [[nodiscard]] virtual bool IsPlayEnded() const = 0;
    // The playback speed while a replay is viewed, 0 otherwise (the HUD then steps once a frame).
    [[nodiscard]] virtual float GetReplaySpeed() const { return 0.0f; }
    // The skill keys of a person at this machine; false for a side nobody plays here (a
    // computer's), which shows no keys.
    virtual bool ReadSkillKeys(uint8_t /*player*/, AbilityDuelSkillKeys* /*out*/) const { return false; }
};

// Where the HUD's cues go: the match's sound while match sound is on.
class AbilityDuelCues {
public:
    virtual ~AbilityDuelCues() = default;
    virtual void Play(const char* cue) = 0;
};

class AbilityDuelMatchCues final : public AbilityDuelCues {
public:
    void Play(const char* cue) override;
};

// The running skill-battle mode as the HUD's source (reads nothing outside a skill battle).
class AbilityDuelModeStatus final : public AbilityDuelStatusSource {
public:
    bool Read(uint8_t player, AbilityDuelPlayerStatus* out) const override;
    [[nodiscard]] uint32_t PlayerCount() const override;
    [[nodiscard]] bool IsPlayEnded() const override;
    [[nodiscard]] float GetReplaySpeed() const override;
    bool ReadSkillKeys(uint8_t player, AbilityDuelSkillKeys* out) const override;
};

// Where the HUD reports a player's alert level (0 to 2, -1 none) whenever it changes.
class AbilityDuelAlertSink {
public:
    virtual ~AbilityDuelAlertSink() = default;
    virtual void OnAlertLevel(uint8_t player, int32_t level) = 0;
};

}  // namespace app::ui
