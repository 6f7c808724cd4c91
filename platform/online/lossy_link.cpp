#include "platform/online/lossy_link.h"

namespace platform::online {

namespace {
constexpr uint64_t kZeroSeedReplacement = 0x9E3779B97F4A7C15ull;
constexpr uint32_t kPercent = 100;
}  // namespace

LossyLink::LossyLink(const LinkConditions& conditions)
    : conditions_(conditions), state_(conditions.seed != 0 ? conditions.seed : kZeroSeedReplacement) {}

bool LossyLink::IsPerfect() const {
    return conditions_.dropPercent == 0 && conditions_.duplicatePercent == 0 &&
           conditions_.reorderPercent == 0 && conditions_.maxDelayRuns == 0;
}

uint64_t LossyLink::NextWord() {
    // xorshift64*: small, fast and the same on every machine.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

uint32_t LossyLink::NextPercent() { return static_cast<uint32_t>((NextWord() >> 32) % kPercent); }

LinkFate LossyLink::NextFate() {
    LinkFate fate;
    if (IsPerfect()) return fate;
    // Every packet draws the same number of words so that one packet's fate never shifts
    // the fates of those after it.
    const uint32_t drop = NextPercent();
    const uint32_t duplicate = NextPercent();
    const uint32_t reorder = NextPercent();
    const uint64_t delayWord = NextWord();
    if (drop < conditions_.dropPercent) fate.copies = 0;
    else if (duplicate < conditions_.duplicatePercent) fate.copies = 2;
    if (conditions_.maxDelayRuns > 0 && reorder < conditions_.reorderPercent) {
        fate.delayRuns = 1 + static_cast<uint32_t>((delayWord >> 33) % conditions_.maxDelayRuns);
    }
    return fate;
}

}  // namespace platform::online
