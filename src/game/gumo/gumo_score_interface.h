#pragma once
#include <cstdint>

namespace Gumo::Score {

// One player's score as the rules and displays reach it.
class IBase {
public:
    virtual ~IBase() = default;
    virtual void Reset() = 0;
    virtual void AddExtraCount(uint16_t n) = 0;
    virtual void AddErase(uint32_t kind, uint32_t n) = 0;
    virtual void EndStep() = 0;
    virtual void ComputeChainBonus(uint32_t chain) = 0;
    virtual uint32_t TakeAttack(uint32_t chain, uint32_t force) = 0;
    virtual uint32_t EstimateAttack(uint32_t chain) = 0;
    virtual void ComputeBestChainBonus() = 0;
    virtual void ComputeAllClearBonus() = 0;
    virtual void AddScore(uint32_t points, bool toPool) = 0;
    virtual void ResetGame() = 0;
    virtual uint32_t GetScore() const = 0;
    virtual void SetScore(uint32_t score) = 0;
    virtual uint32_t GetAttackPool() const = 0;
    virtual void SetAttackPool(uint32_t pool) = 0;
    virtual void ClearEraseCounts() = 0;
    virtual uint16_t GetStepErased() const = 0;
    virtual uint16_t GetMaxGroup() const = 0;
    virtual uint16_t GetTotalErased() const = 0;
    virtual void SetTotalErased(uint16_t n) = 0;
    virtual uint16_t GetColourErased(uint32_t colourIndex) const = 0;
    virtual void SetColourErased(uint32_t colourIndex, uint16_t n) = 0;
    virtual uint16_t GetColourCount() const = 0;
    virtual uint8_t GetMaxColours() const = 0;
    virtual uint16_t GetStepColours() const = 0;
    virtual uint16_t GetGameColours() const = 0;
    virtual uint16_t GetLastExtra() const = 0;
    virtual uint16_t GetExtraTotal() const = 0;
    virtual uint32_t GetLastStepScore() const = 0;
    virtual uint32_t GetBestChainBonus() const = 0;
    virtual uint32_t GetAllClearBonus() const = 0;
    virtual uint32_t GetFinalScore() const = 0;
    virtual void SetBonusPercent(uint8_t percent) = 0;
    virtual uint8_t GetBonusPercent() const = 0;
    virtual const uint32_t* GetDigits() const = 0;
    virtual void BuildScoreDigits() = 0;
    virtual void BuildTotalDigits() = 0;
    virtual IBase* Clone() = 0;
    virtual void SetAttackScaleIndex(uint32_t index) = 0;
    virtual uint32_t GetAttackBonus(uint32_t n) const = 0;
};

}  // namespace Gumo::Score
