#pragma once
#include <cstdint>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"

namespace KloGumo::ChainSeed {

// The mixed modes' pattern files: set 0 the normal drop patterns, set 1 the small-blob ones.
class Manager : public Gumo::ChainSeed::Manager {
public:
    static constexpr int32_t kNormalSet = 0;
    static constexpr int32_t kSmallSet = 1;

    Manager(TaskBase* parent, int32_t set) : Gumo::ChainSeed::Manager(parent, set) {}
    // Releases the loaded files and loads the three files of a set.
    bool Load(int32_t set);
};

// A mixed player's chain seed: as the blob seed, but the pattern stops above the mixed
// grid's four hidden rows and the brain is told the anchor below them.
class KloGumoChainSeed : public Gumo::ChainSeed::GumoChainSeedBase {
public:
    static constexpr int32_t kHiddenRows = 4;

    using GumoChainSeedBase::GumoChainSeedBase;
    bool DropSeed() override;
};

}  // namespace KloGumo::ChainSeed
