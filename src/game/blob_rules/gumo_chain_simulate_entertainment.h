#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/gumo_chain_simulate.h"

namespace Gumo::ChainSimulate {

// The field watcher of a human blob player: spread over the ticks, it searches the
// player's field for the group whose completion would set off the longest chain, at most
// two simulations a tick, and keeps that chain and the group's cells for the displays.
// Its buffers fit the field it watches, whatever its size.
class Entertainment : public GumoChainSimulateBase, public IFieldWatcher {
public:
    static constexpr uint32_t kSimulationsPerTick = 2;

    explicit Entertainment(Player::GumoPlayerBase* owner);

    void CopyField(Field::GumoFieldBase* field) override;
    void ResetResult() override;
    void StartEvaluation(Field::GumoFieldBase* field) override;
    void Step() override { StepEvaluation(); }
    bool IsFinished() const override { return pending_ == 0; }
    const WatchResult& GetResult() const override { return result_; }

    // Continues the scan for at most two simulations.
    void StepEvaluation();
    bool IsEvaluationDone() const { return IsFinished(); }
    uint8_t GetScanColumn() const { return scanColumn_; }
    uint8_t GetScanRow() const { return scanRow_; }

private:
    void SimulateFrom(int32_t start);

    WatchResult result_;
    uint8_t scanColumn_ = 1;
    uint8_t scanRow_ = 3;
    uint8_t tickCount_ = 0;
    uint8_t pending_ = 0;
    std::vector<uint8_t> watchVisited_;
    std::vector<CompactCell> watchCells_;
};

}  // namespace Gumo::ChainSimulate
