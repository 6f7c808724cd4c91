#include "src/game/gumo/field/chain_statistics.h"

#include <algorithm>
#include <iterator>

namespace Gumo::Field {

void ChainStatistics::BeginPass() {
    passErased_ = 0;
    for (uint8_t& c : passColours_) c = 0;
}

void ChainStatistics::EndPass(uint32_t chain) {
    mostErasedInPass_ = std::max(mostErasedInPass_, passErased_);
    totalErased_ += passErased_;
    const uint32_t colours = static_cast<uint32_t>(std::count(std::begin(passColours_), std::end(passColours_), 1));
    if (colours >= 2 && colours <= 4) ++multiColourPasses_[colours - 2];
    if (chain == 1) {
        std::copy(std::begin(passColours_), std::end(passColours_), std::begin(firstStepColours_));
    } else if (chain == 2) {
        for (uint32_t i = 0; i < kColours; ++i) {
            if (firstStepColours_[i]) ++secondStepColourCounts_[i];
        }
    }
}

void ChainStatistics::CountChain(uint32_t chain) {
    static constexpr uint8_t kThresholds[kBigChainSteps] = {3, 4, 5, 6, 7};
    for (uint32_t i = 0; i < kBigChainSteps; ++i) {
        if (chain >= kThresholds[i]) ++bigChainCounts_[i];
    }
}

void ChainStatistics::ClearTurnCounters() {
    totalErased_ = 0;
    for (uint32_t& n : multiColourPasses_) n = 0;
    for (uint32_t& n : firstPassColourCounts_) n = 0;
}

uint8_t ChainStatistics::ToBits(const uint8_t (&colours)[kColours]) {
    uint8_t bits = 0;
    for (uint32_t i = 0; i < kColours; ++i) {
        if (colours[i]) bits |= static_cast<uint8_t>(1u << i);
    }
    return bits;
}

}  // namespace Gumo::Field
