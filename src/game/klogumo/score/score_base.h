#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/system/task_base.h"

namespace Gumo {
struct RuleBlock;
namespace Player {
class GumoPlayerBase;
}
}  // namespace Gumo

namespace KloGumo::Score {

// A mixed player's score: points of blob steps and line clears, and the attack points from
// which the garbage sent is taken. Score and attack points grow together and saturate.
class Base : public TaskBase::WorkClass, public Gumo::Score::IBase {
public:
    static constexpr uint32_t kMaxScore = 99999999;
    static constexpr uint16_t kMaxCount = 9999;
    static constexpr uint32_t kExtraFlag = 0x20;
    static constexpr uint32_t kDigitCount = 8;

    explicit Base(Gumo::Player::GumoPlayerBase* owner);

    void Reset() override;
    // Reset of a step's counts for a caller that reset once already while the owner's rules
    // and fall level stay as they were: those are not asked again.
    void ResetCounts();
    void AddExtraCount(uint16_t n) override;
    void AddErase(uint32_t kind, uint32_t n) override;
    void EndStep() override;
    void ComputeChainBonus(uint32_t chain) override;
    uint32_t TakeAttack(uint32_t chain, uint32_t force) override;
    // TakeAttack for a caller that keeps the attack unit while the owner's stays as it was:
    // `*knownUnit` is the unit (never zero) once asked, zero before.
    uint32_t TakeAttackKeepingUnit(uint32_t chain, uint32_t force, uint32_t* knownUnit);
    uint32_t EstimateAttack(uint32_t chain) override;
    void ComputeBestChainBonus() override {}
    void ComputeAllClearBonus() override {}
    void AddScore(uint32_t points, bool toPool) override;
    void ResetGame() override;
    uint32_t GetScore() const override { return score_; }
    void SetScore(uint32_t score) override { score_ = score; }
    uint32_t GetAttackPool() const override { return attackPoints_; }
    void SetAttackPool(uint32_t pool) override { attackPoints_ = pool; }
    void ClearEraseCounts() override;
    uint16_t GetStepErased() const override { return stepCount_; }
    uint16_t GetMaxGroup() const override { return maxStepCount_; }
    uint16_t GetTotalErased() const override { return totalErased_; }
    void SetTotalErased(uint16_t n) override { totalErased_ = n; }
    uint16_t GetColourErased(uint32_t i) const override { return i < 5 ? colourErased_[i] : 0; }
    void SetColourErased(uint32_t i, uint16_t n) override {
        if (i < 5) colourErased_[i] = n;
    }
    uint16_t GetColourCount() const override { return colourCount_; }
    uint8_t GetMaxColours() const override { return maxColours_; }
    uint16_t GetStepColours() const override { return stepBits_; }
    uint16_t GetGameColours() const override { return matchColours_; }
    // The mixed rules keep no extra counts and no end-of-game bonuses.
    uint16_t GetLastExtra() const override { return 0; }
    uint16_t GetExtraTotal() const override { return 0; }
    uint32_t GetLastStepScore() const override { return lastStepScore_; }
    uint32_t GetBestChainBonus() const override { return 0; }
    uint32_t GetAllClearBonus() const override { return 0; }
    uint32_t GetFinalScore() const override { return score_; }
    void SetBonusPercent(uint8_t percent) override { bonusPercent_ = percent; }
    uint8_t GetBonusPercent() const override { return bonusPercent_; }
    const uint32_t* GetDigits() const override { return digits_; }
    void BuildScoreDigits() override;
    void BuildTotalDigits() override;
    IBase* Clone() override;
    void SetAttackScaleIndex(uint32_t) override {}
    uint32_t GetAttackBonus(uint32_t) const override { return 0; }

    uint32_t GetBonusSum() const { return bonusSum_; }
    uint32_t GetFormulaValue() const { return formulaValue_; }
    uint8_t GetFallLevelShown() const { return fallLevel_; }

private:
    const Gumo::RuleBlock* Rules() const;
    uint32_t AttackUnit() const;
    uint8_t PlayerIndex() const;
    void SendScore();

    Gumo::Player::GumoPlayerBase* owner_;
    const Gumo::RuleBlock* rules_ = nullptr;
    uint32_t bonusSum_ = 0;
    uint16_t stepCount_ = 0;
    uint16_t maxStepCount_ = 0;
    uint16_t stepBits_ = 0;
    uint16_t matchColours_ = 0;
    uint16_t colourCount_ = 0;
    uint8_t maxColours_ = 0;
    uint16_t bonusValue_ = 0;
    uint16_t garbageErased_ = 0;
    uint16_t totalErased_ = 0;
    uint16_t colourErased_[5] = {};
    uint8_t bonusPercent_ = 0;
    uint8_t fallLevel_ = 0;
    uint32_t formulaValue_ = 0;
    uint32_t lastStepScore_ = 0;
    uint32_t score_ = 0;
    uint32_t attackPoints_ = 0;
    uint32_t digits_[kDigitCount] = {};
    // The score the digits were last written for, while they show the score (not the formula).
    uint32_t digitsScore_ = 0;
    uint8_t digitsShowScore_ = 0;
};

}  // namespace KloGumo::Score
