#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/trigger_search_cache.h"
#include "src/system/task_base.h"

namespace Gumo {
struct RuleBlock;
namespace Player {
class GumoPlayerBase;
}
namespace Score {

// One player's score: each chain step becomes points, and the same points feed the attack
// pool from which the garbage sent is taken.
class Base final : public TaskBase::WorkClass, public IBase {
public:
    static constexpr uint32_t kMaxScore = 99999999;
    static constexpr uint16_t kMaxCount = 9999;

    explicit Base(Player::GumoPlayerBase* owner);

    void Reset() override;
    void AddExtraCount(uint16_t n) override;
    void AddErase(uint32_t kind, uint32_t n) override;
    void EndStep() override;
    void ComputeChainBonus(uint32_t chain) override;
    uint32_t TakeAttack(uint32_t chain, uint32_t force) override;
    uint32_t EstimateAttack(uint32_t chain) override;
    void ComputeBestChainBonus() override;
    void ComputeAllClearBonus() override;
    void AddScore(uint32_t points, bool toPool) override;
    void ResetGame() override;
    uint32_t GetScore() const override { return score_; }
    void SetScore(uint32_t score) override { score_ = score; }
    uint32_t GetAttackPool() const override { return attackPool_; }
    void SetAttackPool(uint32_t pool) override { attackPool_ = pool; }
    void ClearEraseCounts() override;
    uint16_t GetStepErased() const override { return stepErased_; }
    uint16_t GetMaxGroup() const override { return maxGroup_; }
    uint16_t GetTotalErased() const override { return totalErased_; }
    void SetTotalErased(uint16_t n) override { totalErased_ = n; }
    uint16_t GetColourErased(uint32_t i) const override { return i < 5 ? colourErased_[i] : 0; }
    void SetColourErased(uint32_t i, uint16_t n) override {
        if (i < 5) colourErased_[i] = n;
    }
    uint16_t GetColourCount() const override { return colourCount_; }
    uint8_t GetMaxColours() const override { return maxColours_; }
    uint16_t GetStepColours() const override { return stepColours_; }
    uint16_t GetGameColours() const override { return gameColours_; }
    uint16_t GetLastExtra() const override { return lastExtra_; }
    uint16_t GetExtraTotal() const override { return extraTotal_; }
    uint32_t GetLastStepScore() const override { return lastStepScore_; }
    uint32_t GetBestChainBonus() const override { return bestChainBonus_; }
    uint32_t GetAllClearBonus() const override { return allClearBonus_; }
    uint32_t GetFinalScore() const override { return score_ + allClearBonus_ + bestChainBonus_; }
    void SetBonusPercent(uint8_t percent) override { bonusPercent_ = percent; }
    uint8_t GetBonusPercent() const override { return bonusPercent_; }
    const uint32_t* GetDigits() const override { return digits_; }
    void BuildScoreDigits() override;
    void BuildTotalDigits() override;
    IBase* Clone() override;
    void SetAttackScaleIndex(uint32_t index) override { attackScaleIndex_ = index; }
    uint32_t GetAttackBonus(uint32_t n) const override;

    // What a chain's steps do to the score, exactly as Reset, AddErase of each group, EndStep,
    // ComputeChainBonus and TakeAttack one step after the other, with the owner's rules, fall
    // level and rate read at most once for them all. `erases` are the chain's groups of colours, the
    // last of each step marked (the last group ends a step too); `chain` is the chain before
    // the first step and goes up by one a step, to at most 255; a chain ending on a step that
    // erased nothing resets once more. Answers the garbage the steps send; `colourSquares`
    // adds up, step by step, the square of the colours erased.
    // A chain counted lately with the same groups, owner's rules, fall level, rate and chain
    // powers, and the same state of the score that the count reads, is answered from memory.
    uint32_t CountChainSteps(const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count, bool endsWithReset,
                             uint8_t* chain, int32_t* colourSquares);
    // Counts every chain step by step rather than answering one counted lately from memory:
    // the same results the slow way, for tests to compare with.
    void SetReferenceCounting(bool on) { referenceCounting_ = on; }
    // From now on the erased counts (the total and each colour's) stay as they are: for a copy
    // of a score whose erased counts nobody reads, where every count would add to them only to
    // be dropped. Every other trace is counted as before.
    void KeepNoErasedCounts() { erasedCountsKept_ = false; }
    // Makes the table of counted chains now rather than at the first count, which comes in
    // the middle of play.
    void PrepareChainCounts();

    uint32_t GetStepBonus() const { return stepBonus_; }
    uint16_t GetEraseTerm() const { return eraseTerm_; }

private:
    const RuleBlock* Rules() const;
    uint32_t OwnerRate() const;
    // Reset with the owner's rules and fall level given.
    void ResetStep(const RuleBlock* rules, uint8_t speedFactor);
    // TakeAttack with the owner's rate once known (0 until then: it is asked for and kept).
    uint32_t TakeAttackAt(uint32_t chain, uint32_t force, uint32_t* knownRate);
    // The owner's chain power ComputeChainBonus reads for the chain.
    [[nodiscard]] uint32_t ChainPowerFor(uint32_t chain) const;
    // The count itself; `knownRate` is the owner's rate when read already, else 0.
    uint32_t CountChainStepsInFull(const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count, bool endsWithReset,
                                   uint8_t* chain, int32_t* colourSquares, const RuleBlock* rules, uint8_t speedFactor,
                                   uint32_t knownRate = 0);

    // Everything a count of a chain's steps reads (the groups, the owner's values, the
    // score's state) and what it leaves: the score's state after, the erased counts it added
    // (those add up on the score, to a cap, so they are kept as additions), its results.
    struct CountedChain {
        static constexpr uint32_t kMaxErases = ChainSimulate::TriggerSearchCache::kErases;
        // The rules' bytes a count reads: the flags, the chain threshold and the bonus tables
        // (the record is the owner's copy, which may be written between two counts).
        static constexpr size_t kRuleBytes = 40;
        struct Reads {
            const RuleBlock* rules;
            uint8_t ruleBytes[kRuleBytes];  // when hasRuleBytes
            bool hasRuleBytes;
            uint32_t rate;  // 0 when no step sends
            uint32_t attackPool;
            uint32_t score;
            uint32_t attackScaleIndex;
            uint32_t count;
            uint16_t maxGroup;
            uint16_t gameColours;
            uint8_t maxColours;
            uint8_t bonusPercent;
            uint8_t speedFactor;
            uint8_t chain;
            uint8_t endsWithReset;
            uint8_t steps;
            ChainSimulate::TriggerSearchCache::Erase erases[kMaxErases];
            uint32_t powers[kMaxErases];  // by step
        };
        Reads reads;
        bool used;
        // The state after.
        uint32_t stepBonus;
        uint32_t scoreAfter;
        uint32_t attackPoolAfter;
        uint32_t lastStepScore;
        uint16_t stepErased;
        uint16_t maxGroupAfter;
        uint16_t garbageErased;
        uint16_t itemCount;
        uint16_t stepColours;
        uint16_t gameColoursAfter;
        uint16_t colourCount;
        uint16_t eraseTerm;
        uint16_t lastExtra;
        uint8_t maxColoursAfter;
        // The additions to the erased counts: the total and each colour's, each only when made.
        uint32_t addedTotal;
        uint32_t addedColours[5];
        uint8_t totalAdded;
        uint8_t coloursAdded;  // a bit a colour
        // The results.
        uint32_t sent;
        uint8_t chainAfter;
        int32_t colourSquares;
    };
    static constexpr uint32_t kCountedChains = 256;
    static_assert(std::is_trivially_default_constructible_v<CountedChain>);
    // What the count of a chain (of at most kMaxErases groups) reads, into `reads`.
    void ReadCountInputs(const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count, bool endsWithReset,
                         uint8_t chain, const RuleBlock* rules, uint8_t speedFactor, CountedChain::Reads* reads) const;
    // Whether a count now would read what the kept count read.
    [[nodiscard]] bool ReadsAsKept(const CountedChain::Reads& kept, const ChainSimulate::TriggerSearchCache::Erase* erases,
                                   uint32_t count, bool endsWithReset, uint8_t chain, const RuleBlock* rules,
                                   uint8_t speedFactor) const;
    [[nodiscard]] uint32_t HashOfCount(const ChainSimulate::TriggerSearchCache::Erase* erases, uint32_t count, uint8_t chain) const;
    // Counts the chain of the entry's reads in full and keeps what it left.
    void KeepCount(CountedChain* entry);
    void ReplayCount(const CountedChain& entry);

    Player::GumoPlayerBase* owner_;
    const RuleBlock* rules_ = nullptr;
    uint32_t stepBonus_ = 0;
    uint16_t stepErased_ = 0;
    uint16_t maxGroup_ = 0;
    uint16_t totalErased_ = 0;
    uint16_t colourErased_[5] = {};
    uint16_t garbageErased_ = 0;
    uint16_t itemCount_ = 0;
    uint16_t stepColours_ = 0;
    uint16_t gameColours_ = 0;
    uint16_t colourCount_ = 0;
    uint8_t maxColours_ = 0;
    uint16_t eraseTerm_ = 0;
    uint8_t bonusPercent_ = 0;
    uint8_t speedFactor_ = 0;
    uint32_t score_ = 0;
    uint32_t attackPool_ = 0;
    uint32_t lastStepScore_ = 0;
    uint32_t allClearBonus_ = 0;
    uint32_t bestChainBonus_ = 0;
    uint32_t digits_[8] = {};
    uint16_t lastExtra_ = 0;
    uint16_t extraTotal_ = 0;
    uint32_t attackScaleIndex_ = 0;
    bool referenceCounting_ = false;
    bool erasedCountsKept_ = true;
    std::unique_ptr<CountedChain[]> countedChains_;  // kCountedChains by hash, made at the first count
};

}  // namespace Score
}  // namespace Gumo
