#pragma once
#include <cstdint>

#include "src/game/klogumo/manager/result_exchange.h"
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
    void ResetGame() override;

    // Pacing and the result exchange of linked matches; offline the exchange settles as soon
    // as this machine has stepped every player it owes.
    void SyncPlayers() override;
    bool UpdateResultWait() override;
    void StepResultExchange() override;
    // Over an online relay every machine reports the frame it would end at (plus one) and
    // all take the agreed value.
    void StepResultExchangeRelay() override;
    void RequestResult(bool start) override;
    bool IsResultPending() const override;
    bool CanRequestResult() override;
    [[nodiscard]] const ResultExchange& GetResultExchange() const { return exchange_; }

private:
    [[nodiscard]] bool IsLinkedPlay() const;
    // This machine still steps players for the decided game.
    [[nodiscard]] bool IsBusy() const;

    ResultExchange exchange_;
};

}  // namespace KloGumo
