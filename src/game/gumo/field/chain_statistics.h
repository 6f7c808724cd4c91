#pragma once
#include <cstdint>

namespace Gumo::Field {

// What a field keeps of its chains for the replay's action records and the results: the
// objects erased by the latest erase pass, the most one pass erased and the turn's total, the
// colours erased by the latest erase pass and by the chain's first step, the passes that
// erased several colours at once, the colours of a first step erased again in the second,
// and the chains that reached three to seven steps.
class ChainStatistics {
public:
    static constexpr uint32_t kColours = 5;

    // A new erase pass starts with no object and no colour erased.
    void BeginPass();
    // The pass erased one more object.
    void CountPassErased() { ++passErased_; }
    // An object erased outside the erase passes counts in the total alone.
    void CountErasedObject() { ++totalErased_; }
    // The pass erased a group of colour kind `kind` (1..5).
    void MarkColour(uint32_t kind) { passColours_[kind - 1] = 1; }
    // The pass that was step `chain` of its chain is over: its objects join the total.
    void EndPass(uint32_t chain);
    // A chain of `chain` steps ended.
    void CountChain(uint32_t chain);
    // The per-turn counts (the total erased among them) start again.
    void ClearTurnCounters();

    [[nodiscard]] uint8_t GetPassErased() const { return passErased_; }
    [[nodiscard]] uint8_t GetMostErasedInPass() const { return mostErasedInPass_; }
    [[nodiscard]] uint32_t GetTotalErased() const { return totalErased_; }

    // One bit per colour (bit 0 the first colour).
    [[nodiscard]] uint8_t GetPassColourBits() const { return ToBits(passColours_); }
    [[nodiscard]] uint8_t GetFirstStepColourBits() const { return ToBits(firstStepColours_); }
    [[nodiscard]] uint32_t GetMultiColourPasses(uint32_t colours) const {
        return colours >= 2 && colours <= 4 ? multiColourPasses_[colours - 2] : 0;
    }
    [[nodiscard]] uint32_t GetSecondStepColourCount(uint32_t colour) const {
        return colour >= 1 && colour <= kColours ? secondStepColourCounts_[colour - 1] : 0;
    }
    [[nodiscard]] uint32_t GetBigChainCount(uint32_t index) const {
        return index < kBigChainSteps ? bigChainCounts_[index] : 0;
    }

private:
    static constexpr uint32_t kBigChainSteps = 5;
    static uint8_t ToBits(const uint8_t (&colours)[kColours]);

    uint8_t passErased_ = 0;
    uint8_t mostErasedInPass_ = 0;
    uint32_t totalErased_ = 0;
    uint8_t passColours_[kColours] = {};
    uint8_t firstStepColours_[kColours] = {};
    uint32_t multiColourPasses_[3] = {};
    uint32_t firstPassColourCounts_[kColours] = {};
    uint32_t secondStepColourCounts_[kColours] = {};
    uint32_t bigChainCounts_[kBigChainSteps] = {};
};

}  // namespace Gumo::Field
