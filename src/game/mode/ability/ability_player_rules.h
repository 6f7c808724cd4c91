#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ability::OjamaGauge {
class AbilityDamageQueue;
}

namespace app::rfl {
struct MarginTimeParam;
}

namespace Ability::GameMode {

constexpr int32_t kOnlineStallLimitFrames = 600;
constexpr uint32_t kSkillMarginRateOne = 256;
constexpr int32_t kBossPlayerIndex = 1;

// The boss relay's battle state: undecided, the players won, all players lost.
enum BossBattleState : int32_t { kBossBattleOpen = 0, kBossBattlePlayersWon = 1, kBossBattlePlayersLost = 2 };

// Converts fallen garbage units at their queued rate into damage for the receiver.
using GarbageDamageFn = std::function<int32_t(uint32_t units, float rate)>;

// The damage of the garbage that has just fallen from each source: every unit costs HP at the
// rate it was queued with; units the queue no longer holds cost nothing.
int64_t FallenGarbageDamage(OjamaGauge::AbilityDamageQueue& queue, const std::array<uint8_t, 4>& fallenBySource,
                            const GarbageDamageFn& toDamage);

// The skill battle's margin-time garbage rate of a step (of 256 per unit of attack), from the
// blob or the four-block table: steps above 26 count as 26; a negative step, a missing table or
// an empty entry gives 256.
uint32_t SkillMarginOjamaRate(const app::rfl::MarginTimeParam* table, int32_t step, bool blob);

// In the boss battle a field is over by the relay's state alone: the boss when the players
// won, every player when all of them lost.
bool IsBossFieldOver(int32_t playerIndex, int32_t battleState);
bool IsBossBattleWinner(int32_t playerIndex, int32_t battleState);

// Ends an online session whose peer delivers nothing for kOnlineStallLimitFrames frames.
class OnlineStallWatch {
public:
    // One frame; true in the frame the session times out.
    bool Step(bool networkActive, bool stalled);
    int32_t Counter() const { return counter_; }

private:
    int32_t limit_ = 0;
    int32_t counter_ = 0;
};

// One line of the computer's reasoning about a skill slot, for a developer display.
struct SkillDecisionLine {
    std::string text;
    bool passed = false;
    bool detail = false;
};

struct SkillDecisionLog {
    static constexpr size_t kReservedLines = 32;

    uint8_t skillId = 255;
    bool usable = false;
    std::vector<SkillDecisionLine> lines;
    bool decided = false;

    SkillDecisionLog() { lines.reserve(kReservedLines); }
};

}  // namespace Ability::GameMode
