#pragma once
#include <cstdint>
#include <vector>

namespace Gumo {
namespace Field {
class GumoFieldBase;
}

namespace ChainSimulate {

// The player's chain simulator: predicts the chain standing on a field without touching it.
class ISimulator {
public:
    virtual ~ISimulator() = default;
    virtual void LoadFromField(Field::GumoFieldBase* field) = 0;
    // Resolves the loaded copy from the given chain count; answers the final chain count.
    // attack receives the garbage the steps send, penalty the plan's shape penalty; either
    // may be null.
    virtual uint8_t Simulate(uint8_t chain, uint32_t* attack, int32_t* penalty) = 0;
    // The most colours erased in one step of the last simulation.
    virtual uint8_t GetMaxColours() const { return 0; }
};

// The watcher's evaluation of a field: the cells of the groups whose completion sets off
// the longest chain (one byte per cell, by cell index), and that chain.
struct WatchResult {
    std::vector<uint8_t> triggerMap;
    uint8_t bestChain = 0;
    uint8_t done = 0;
};

// The background evaluation of a player's field, spread over the ticks.
class IFieldWatcher {
public:
    virtual ~IFieldWatcher() = default;
    virtual void ResetResult() = 0;
    virtual void StartEvaluation(Field::GumoFieldBase* field) = 0;
    // One tick of the evaluation.
    virtual void Step() = 0;
    // True when no evaluation is pending.
    virtual bool IsFinished() const = 0;
    virtual const WatchResult& GetResult() const = 0;
};

}  // namespace ChainSimulate

namespace ChainSeed {

// The player's chain seed: preset chain patterns dropped into the field.
class ISeed {
public:
    virtual ~ISeed() = default;
    // Arms a pattern of the key's group (a negative index draws one at random).
    virtual void SelectSeed(uint8_t key, int32_t index) = 0;
    virtual void Disarm() = 0;
    // Drops the armed pattern into the field; false when nothing is armed.
    virtual bool DropSeed() = 0;
    // Puts the armed pattern into the field's cells at once; false when nothing is armed.
    virtual bool PlaceSeed() = 0;
};

}  // namespace ChainSeed
}  // namespace Gumo
