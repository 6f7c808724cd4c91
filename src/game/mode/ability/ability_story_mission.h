#pragma once

#include <cstdint>

namespace app::rfl {
struct MissionParam;
}

namespace Ability {

enum StoryMissionKind : uint8_t {
    kMissionNone = 0,
    kMissionChain = 1,      // a chain of at least the target
    kMissionErase = 2,      // erase the target number of blobs
    kMissionFourLines = 3,  // the target number of four-line clears
    kMissionLines = 4,      // clear the target number of lines
    kMissionDamage = 5,     // deal the target damage in one hit
    kMissionSurvive = 6,    // survive the target seconds
    kMissionKindCount = 7,
};

// The mission of a story battle, as its display shows it.
struct StoryMissionRecord {
    uint8_t kind = kMissionNone;
    uint32_t target = 0;
    uint32_t words[2] = {};
    uint8_t subKind = 0;
    uint32_t subValue = 0;
    uint32_t remaining = 0;
    uint8_t cleared = 0;
};

// What a mission check asks the displays to show.
struct StoryMissionEvent {
    enum Kind : uint8_t { kNothing, kCountDown, kClear };
    Kind kind = kNothing;
    // Countdown: the remaining count. Clear: 1 for count and survival missions, else 0.
    uint32_t value = 0;
};

// Who plays the story battle, for the mission choice.
struct StoryMissionPlayers {
    int8_t localStyle = 0;         // 0 blob, 1 four-block
    uint32_t opponentComLevel = 1;  // 1..9
};

// The rules of a story battle's mission: chosen once per match from the skill seed, checked
// against the local player's chains, erases, line clears and damage, and against time.
class AbilityStoryMission {
public:
    // Clears the mission; with parameters, a roll within the mission rate picks a kind the
    // local player's style allows and its target for the opponent's level.
    void Choose(uint32_t* skillSeed, const app::rfl::MissionParam* param, const StoryMissionPlayers& players);
    // Every game: not cleared, the full count to go, no time survived.
    void StartGame();

    StoryMissionEvent OnChainLength(uint32_t chain);
    StoryMissionEvent OnObjectsErased(uint32_t count);
    StoryMissionEvent OnLinesCleared(uint32_t lines);
    // A hit on the opponent.
    StoryMissionEvent OnDamage(uint32_t damage);
    // Time passing in play.
    StoryMissionEvent Step(float seconds);

    [[nodiscard]] const StoryMissionRecord& Record() const { return record_; }
    [[nodiscard]] bool IsRunning() const { return record_.kind != kMissionNone && record_.cleared == 0; }

private:
    StoryMissionEvent Clear(uint32_t value);
    StoryMissionEvent CountDown(uint32_t done);

    StoryMissionRecord record_;
    float survived_ = 0.0f;
    uint32_t shownSeconds_ = 0;
};

}  // namespace Ability
