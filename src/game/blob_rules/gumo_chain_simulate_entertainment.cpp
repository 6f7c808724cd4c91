#include "src/game/blob_rules/gumo_chain_simulate_entertainment.h"

#include <algorithm>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::ChainSimulate {

Entertainment::Entertainment(Player::GumoPlayerBase* owner) : GumoChainSimulateBase(owner) {
    // The base constructor made the copy before this object's own buffers existed.
    Field::GumoFieldBase* field = owner ? owner->GetField() : nullptr;
    if (field && field->GetFieldType() != 2) CopyField(field);
    ResetResult();
}

void Entertainment::CopyField(Field::GumoFieldBase* field) {
    GumoChainSimulateBase::CopyField(field);
    const size_t count = GetCellCount();
    result_.triggerMap.assign(count, 0);
    watchVisited_.assign(count, 0);
    watchCells_.assign(count, CompactCell{0, 0, 0});
}

void Entertainment::ResetResult() {
    std::fill(result_.triggerMap.begin(), result_.triggerMap.end(), 0);
    result_.bestChain = 0;
    result_.done = 0;
    scanColumn_ = 1;
    scanRow_ = 3;
    tickCount_ = 0;
    pending_ = 0;
}

void Entertainment::StartEvaluation(Field::GumoFieldBase* field) {
    if (pending_ || !field) return;
    LoadFromField(field);
    std::copy(cells_.begin(), cells_.end(), watchCells_.begin());
    std::fill(watchVisited_.begin(), watchVisited_.end(), 0);
    ResetResult();
    pending_ = 1;
}

void Entertainment::SimulateFrom(int32_t start) {
    std::copy(watchCells_.begin(), watchCells_.end(), cells_.begin());
    watchVisited_[static_cast<size_t>(start)] = 1;
    queue_[0] = static_cast<uint16_t>(start);
    const uint32_t size = CollectLinked(0, 1, watchVisited_.data());
    EraseGroup(size);
    SetCandidateCount(1);
    SetCandidate(0, static_cast<uint16_t>(start));
    ApplyGravity(cells_.data());
    const uint8_t chain = Simulate(1, nullptr, nullptr);
    if (chain < result_.bestChain) return;
    if (chain > result_.bestChain) {
        if (result_.bestChain != 0) std::fill(result_.triggerMap.begin(), result_.triggerMap.end(), 0);
        result_.bestChain = chain;
    }
    for (uint32_t i = 0; i < size; ++i) result_.triggerMap[queue_[i]] = 1;
}

void Entertainment::StepEvaluation() {
    if (!pending_) return;
    tickCount_ = 0;
    while (scanRow_ <= rows_ - 2) {
        while (scanColumn_ <= columns_ - 2) {
            const int32_t index = GetCellIndex(scanColumn_, scanRow_);
            const uint8_t kind = watchCells_[static_cast<size_t>(index)].kind;
            bool simulated = false;
            if (kind >= kKindColorFirst && kind <= kKindColorLast && !watchVisited_[static_cast<size_t>(index)] &&
                CanExtendIn(watchCells_.data(), index, rows_) > 0) {
                SimulateFrom(index);
                simulated = true;
            }
            ++scanColumn_;
            if (simulated && ++tickCount_ >= kSimulationsPerTick) return;
        }
        scanColumn_ = 1;
        ++scanRow_;
    }
    result_.done = 1;
    pending_ = 0;
}

}  // namespace Gumo::ChainSimulate
