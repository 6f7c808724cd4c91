#pragma once
#include <cstdint>

namespace platform::online {

// How a link mistreats the unreliable packets it carries. Percentages are per packet;
// delays are counted in the receiver's callback runs.
struct LinkConditions {
    uint32_t dropPercent = 0;
    uint32_t duplicatePercent = 0;
    // A reordered packet is held back by one to maxDelayRuns extra callback runs, so that
    // packets sent after it overtake it.
    uint32_t reorderPercent = 0;
    uint32_t maxDelayRuns = 0;
    uint64_t seed = 1;
};

// What happens to one packet: it arrives `copies` times (0 = lost), after `delayRuns`.
struct LinkFate {
    uint32_t copies = 1;
    uint32_t delayRuns = 0;
};

// A seeded, repeatable packet fate generator: the same seed and the same sequence of
// packets give the same losses, duplicates and delays on every run.
class LossyLink {
public:
    LossyLink() = default;
    explicit LossyLink(const LinkConditions& conditions);

    [[nodiscard]] LinkFate NextFate();
    [[nodiscard]] bool IsPerfect() const;
    [[nodiscard]] const LinkConditions& GetConditions() const { return conditions_; }

private:
    [[nodiscard]] uint32_t NextPercent();
    [[nodiscard]] uint64_t NextWord();

    LinkConditions conditions_{};
    uint64_t state_ = 1;
};

}  // namespace platform::online
