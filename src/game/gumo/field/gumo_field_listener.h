#pragma once
#include <cstdint>

#include "src/game/gumo/chain_helpers_interface.h"

namespace Gumo::Field {

// Told about field events by the field; every operation does nothing by default.
class GumoFieldListener {
public:
    virtual ~GumoFieldListener() = default;
    virtual void OnFieldEvent(uint32_t /*kind*/) {}
    virtual void OnLose(uint32_t /*playerIndex*/) {}
    virtual void OnWin() {}
    virtual void OnFieldDestroyed() {}
    virtual void OnResolveBegin(uint32_t /*playerIndex*/) {}
    virtual void OnItemUsed(uint32_t /*value*/) {}
    // The field watcher's evaluation of the field has finished.
    virtual void OnWatchResult(const ChainSimulate::WatchResult& /*result*/) {}
    virtual void OnChainLength(uint32_t /*playerIndex*/, uint32_t /*chainLength*/) {}
    virtual void OnFieldChanged() {}
    virtual void OnGroupErased(uint32_t /*playerIndex*/, uint32_t /*count*/) {}
    virtual void OnLinesCleared(uint32_t /*playerIndex*/, uint32_t /*lines*/) {}
    // The landed piece will set off a chain (told when the resolution starts).
    virtual void OnResolveStart(uint32_t /*playerIndex*/) {}
};

// Asked at the start of every field step whether the step may go on.
class StepObserver {
public:
    virtual ~StepObserver() = default;
    virtual bool MayStepGoOn() = 0;
};

}  // namespace Gumo::Field
