#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/match/manager/manager_link.h"
#include "src/system/task_base.h"

namespace Gumo {

// Per-player counters kept over a match: the largest values of the field's statistics.
struct PlayerCountersA {
    uint8_t maxPerGame;     // largest per-game maximum of the field
    uint8_t maxChain;       // largest chain statistic
    uint8_t playEndStat[3]; // largest of three byte statistics taken at play end
    uint8_t reserved5;
    uint16_t playEndWord;   // a 16-bit statistic copied at play end
    uint8_t swapValue;      // swap kind: largest value of the player's position
    uint8_t reserved9[3];
    uint32_t bigBangBest;   // big-bang kind: largest best-other value
    uint32_t reserved16;
};
static_assert(sizeof(PlayerCountersA) == 20);
static_assert(offsetof(PlayerCountersA, playEndWord) == 6);
static_assert(offsetof(PlayerCountersA, swapValue) == 8);
static_assert(offsetof(PlayerCountersA, bigBangBest) == 12);

// Per-player sums over a match: 0-8 field statistics of players that count for this
// machine, 15-17 and 20 sums taken at play end, 18 and 19 the first non-zero values.
struct PlayerCountersB {
    uint32_t counters[21];
};
static_assert(sizeof(PlayerCountersB) == 84);

// The match manager interface that every rule set's manager implements. It is the rules'
// manager (IManager) as well and the one current manager of the process: constructing a
// manager makes it current, destroying it clears the pointer. It holds the bodies every
// derived manager shares: the counter records and the story adjustments.
class ManagerBase : public TaskBase, public IManager {
public:
    ManagerBase(uint16_t group, TaskBase* parent);
    ~ManagerBase() override;

    static ManagerBase* GetCurrent();

    // The per-frame step of the match (also run as the task's update).
    virtual void Exec() = 0;
    void Update() override { Exec(); }

    virtual int32_t GetGameKind() const = 0;
    virtual void SetGameKind(int32_t gameKind) = 0;
    virtual void SetupRules() = 0;
    virtual void StartPlay() = 0;
    virtual void ForceFinish() = 0;
    virtual bool IsFinished() const = 0;
    virtual bool IsPlayEnded() const = 0;
    virtual bool IsPointTargetReached() const = 0;
    virtual bool IsBeforeResult() const = 0;
    virtual bool GetEndRequest() const = 0;
    virtual void SetEndRequest() = 0;
    virtual void InitGame() = 0;
    virtual void ResetGame() = 0;
    virtual void EndGame() = 0;
    virtual void SetSeed(uint32_t seed) = 0;
    virtual uint32_t GetSeed() const = 0;
    virtual uint32_t GetTimerFrames() const { return 0; }

    PlayerCountersA* GetPlayerCountersA(uint32_t index) { return index < 4 ? &countersA_[index] : nullptr; }
    PlayerCountersB* GetPlayerCountersB(uint32_t index) { return index < 4 ? &countersB_[index] : nullptr; }
    void ClearPlayerCountersA();
    void ClearPlayerCountersB();

    // Story context (play context 8): the endless kinds' rule adjustments and the fall
    // levels of the current stage.
    virtual void AdjustStoryRules(RuleBlock* rules);
    // Each seat's field takes the stage's pair of fall levels (the computer's pair for a
    // computer seat): a blob seat the first, a four-block seat the second, and a swap slot the
    // first on its blob side and the second on its four-block side. A recorded replay keeps
    // each seat's pair, which its viewing plays again.
    virtual void ApplyStoryFieldSettings();
    // The story stage's goal comes from the match around the manager.
    uint8_t GetStageGoalType() const override { return link_->GetStageGoalType(); }
    uint8_t GetStageScoreVariant() const override { return link_->GetStageScoreVariant(); }

    // The match around the manager (not owned); null restores the offline defaults.
    void SetLink(ManagerLink* link) { link_ = link ? link : &defaultLink_; }
    ManagerLink* GetLink() const { return link_; }

protected:
    // The story's pair of fall levels of a seat: the blob game's and the four-block game's.
    struct StoryFallLevels {
        uint8_t blob = 0;
        uint8_t klotan = 0;
    };
    // The player selectors of a swap slot's blob and four-block sides (outside the swap kind
    // the first is the seat's player).
    static constexpr uint32_t kSwapBlobSide = 1;
    static constexpr uint32_t kSwapKlotanSide = 3;
    static void SetStoryFallLevel(Player::GumoPlayerBase* player, uint8_t level);

    ManagerLink defaultLink_;
    ManagerLink* link_ = &defaultLink_;
    PlayerCountersA countersA_[4] = {};
    PlayerCountersB countersB_[4] = {};
};

}  // namespace Gumo
