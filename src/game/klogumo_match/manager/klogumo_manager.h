#pragma once
#include <cstdint>

#include "src/game/match/manager/gumo_manager.h"

namespace KloGumo {

// The match manager of the mixed game kinds (7, 8 and 9). It runs the match as the blob
// manager does (phases, ticks, timers, wins and sets, music, voices, pacing) and differs
// where the mixed rules do: the rule block takes the extra flag of the active record, a
// decided game stops computer players by pausing their fields rather than freezing the
// match's computers, there are no ranking places or local statistics, and the game timer is
// all it accumulates between games.
class Manager : public Gumo::Manager {
public:
    static constexpr uint32_t kRuleExtraFlag = 0x2000000;
    static constexpr uint32_t kNoRankingPlace = 4;

    Manager(TaskBase* parent, uint32_t gameKind, int32_t playerCount, uint64_t optionWord);

    // The mixed manager of the running match, or null.
    [[nodiscard]] static Manager* GetCurrent();

    void SetupRules() override;
    uint32_t GetRankingPlace(uint32_t place) override;
    bool CountsForLocalStats(uint32_t index) const override;
    bool IsComputerFrozen() const override { return false; }
    void AccumulatePlayerStats() override { AccumulateTimer(); }
    bool RetireComputers(bool queryOnly) override;

protected:
    // A decided mixed game waits for the other machines in any linked session.
    [[nodiscard]] bool IsResultExchangeLinked() const override;
    // Any wait of a player counts, active or not: a human's wireless input that still waits
    // belongs to the link layer, which answers through the sync frames.
    [[nodiscard]] bool IsSteppingForResult(uint32_t index) const override;
    [[nodiscard]] bool IsPacedAsComputer(uint32_t index) const override;
};

}  // namespace KloGumo
