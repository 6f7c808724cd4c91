#pragma once
#include <cstdint>

#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"

namespace Klotan::ChainSeed {

// The four-block chain seed: the source of the rush data of each rush level (rise pattern,
// piece sequence, time allowance, score per line and required lines) for the selected
// variant. It places nothing itself: the rush field raises the pattern.
class Base : public Gumo::ChainSeed::GumoChainSeedBase {
public:
    static constexpr int32_t kLevelCount = 13;
    static constexpr int32_t kVariantCount = 8;
    static constexpr int32_t kPatternRows = 20;
    static constexpr int32_t kPatternColumns = 10;
    static constexpr int32_t kSequenceLength = 14;

    explicit Base(Gumo::Player::GumoPlayerBase* owner);

    void SelectSeed(uint8_t key, int32_t index) override;
    bool DropSeed() override;
    // Disarms and reports whether a seed was armed.
    bool PlaceSeed() override;
    virtual uint8_t GetPatternSize(uint8_t n) const;

    // 20 rows of 10 codes, the first row highest: 0 empty, 1..8 a cell of value code - 1.
    const uint8_t* GetRisePattern(int32_t level) const;
    // One of two fixed boards of 20 rows plus an end row: the second for n = 3, 4 or 5.
    const uint8_t* GetBoardPattern(int32_t n) const;
    const int32_t* GetPieceSequence(int32_t level) const;
    uint32_t GetTimeAllowance(int32_t level) const;
    uint32_t GetScorePerLine(int32_t level) const;
    uint32_t GetRequiredLines(int32_t level) const;

    uint8_t GetVariant() const { return variant_; }
    void SetVariant(uint8_t variant) { variant_ = static_cast<uint8_t>(variant % kVariantCount); }
    void Arm() { armed_ = 1; }

private:
    uint8_t variant_ = 0;
};

}  // namespace Klotan::ChainSeed
