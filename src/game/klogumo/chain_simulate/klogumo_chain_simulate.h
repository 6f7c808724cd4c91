#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_chain_simulate.h"

namespace KloGumo::ChainSimulate {

// The chain simulator of a mixed player: the blob simulator's copy of the field and its
// trigger search, with four-block cells that never fall and never join a group, and none of
// the blob rules' item kinds. All scoring goes to a fresh score object of the player's own
// class, never to the real one.
class KloGumoChainSimulate : public Gumo::ChainSimulate::GumoChainSimulateBase {
public:
    explicit KloGumoChainSimulate(Gumo::Player::GumoPlayerBase* owner);

    uint8_t Simulate(uint8_t chain, uint32_t* attack, int32_t* evaluation) override;
    bool ApplyGravity(Gumo::ChainSimulate::CompactCell* cells) override;
    [[nodiscard]] bool IsSettled(const Gumo::ChainSimulate::CompactCell* cells) const override;
    void EraseSideEffect(Gumo::ChainSimulate::CompactCell* cell) override;
    void SetErasingSize(int32_t size) { minGroup_ = size; }

protected:
    void BeginChain() override;
    [[nodiscard]] bool HoldsPlace(uint8_t kind) const override;
};

}  // namespace KloGumo::ChainSimulate
