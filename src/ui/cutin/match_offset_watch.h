#pragma once
#include <cstdint>

#include "src/ui/cutin/cutin_sousai_task.h"

namespace Gumo::P2P {

// The offset cut-ins' view of the running match: what the current manager's players and
// their rules fields answer. It only reads.
class MatchOffsetWatch final : public OffsetWatch {
public:
    static constexpr uint32_t kGarbageListEntries = 16;

    [[nodiscard]] uint32_t GetPendingGarbage(uint32_t player) const override;
    [[nodiscard]] bool IsFieldOver(uint32_t player) const override;
    [[nodiscard]] uint32_t GetChainAttack(uint32_t player) const override;
    [[nodiscard]] bool IsFeverRunning(uint32_t player) const override;
    [[nodiscard]] bool IsGarbageFromBlocks(uint32_t player) const override;
    [[nodiscard]] float GetSpeed() const override;
    [[nodiscard]] bool HasLiveAttacker(uint32_t player) const override;
};

}  // namespace Gumo::P2P
