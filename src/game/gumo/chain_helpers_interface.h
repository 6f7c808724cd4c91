#pragma once
#include <cstdint>

namespace Gumo {
namespace Field {
class GumoFieldBase;
}

namespace ChainSimulate {

// The player's chain simulator: predicts the chain standing on a field.
class ISimulator {
public:
    virtual ~ISimulator() = default;
    virtual void LoadFromField(Field::GumoFieldBase* field) = 0;
    // Simulates from the given chain count; answers the chain length, value in *value.
    virtual uint8_t Simulate(uint8_t chainCount, uint32_t* value) = 0;
    // The most colours erased in one step of the last simulation.
    virtual uint8_t GetMaxColours() const { return 0; }
};

struct WatchResult {
    uint8_t bestChain = 0;
    uint32_t value = 0;
};

// The background evaluation of a player's field.
class IFieldWatcher {
public:
    virtual ~IFieldWatcher() = default;
    virtual void Step() = 0;
    virtual void ResetResult() = 0;
    virtual void StartEvaluation(Field::GumoFieldBase* field) = 0;
    virtual bool IsFinished() const = 0;
    virtual WatchResult GetResult() const = 0;
};

}  // namespace ChainSimulate

namespace ChainSeed {

// The player's chain seed: preset chain patterns dropped into the field.
class ISeed {
public:
    virtual ~ISeed() = default;
    virtual bool DropSeed() = 0;
    virtual void SelectSeed(uint32_t key, int32_t index) = 0;
};

}  // namespace ChainSeed
}  // namespace Gumo
