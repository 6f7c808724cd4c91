#include "src/overlay/adventure/staff_roll_names.h"

#include <cmath>
#include <utility>

namespace app::adventure::StaffRoll {
namespace {

// A line is taken into a slot from just below the screen's bottom edge and let go once it
// has passed above the top; in scroll positions from the line's start.
constexpr int32_t kStaffEnterBelow = -60;
constexpr int32_t kStaffLeaveAbove = 1200;
// Where a slot's layers stand: its line's distance from the screen's centre, shown while
// inside these heights.
constexpr float kStaffCentre = 540.0f;
constexpr float kStaffLowest = -600.0f;
constexpr float kStaffHighest = 660.0f;
// Where every text waits before its line comes.
constexpr float kStaffWaitingY = -700.0f;

}  // namespace

StaffRollNameManager::StaffRollNameManager(std::vector<StaffLine> lines, uint32_t nameDuration, StaffNameLayers* layers)
    : lines_(std::move(lines)), list_(BuildStaffNameList(lines_, nameDuration)), layers_(layers),
      nodeSlot_(list_.nodes.size(), kNoNode) {
    if (layers_ == nullptr) return;
    for (uint32_t layer = 0; layer < kLayerCount; ++layer) {
        for (const StaffNameLayers::Kind kind : {StaffNameLayers::Kind::kName, StaffNameLayers::Kind::kPosition}) {
            layers_->SetShown(kind, layer, false);
            layers_->SetY(kind, layer, kStaffWaitingY);
        }
    }
}

bool StaffRollNameManager::HoldsSlot(size_t node) const {
    const int32_t slot = nodeSlot_[node];
    return slot != kNoNode && slots_[static_cast<size_t>(slot)].node == static_cast<int32_t>(node);
}

uint32_t StaffRollNameManager::GetUsedSlotCount() const {
    uint32_t used = 0;
    for (const Slot& slot : slots_) used += slot.node != kNoNode ? 1u : 0u;
    return used;
}

void StaffRollNameManager::Step() {
    scroll_ += list_.speed;
    const auto position = static_cast<int32_t>(std::trunc(scroll_));
    if (position == lastPosition_) return;
    lastPosition_ = position;
    TakeSlots(position);
    PlaceSlots(position);
}

void StaffRollNameManager::TakeSlots(int32_t position) {
    // Lines that have gone by and hold no slot are never looked at again.
    while (firstNode_ < list_.nodes.size() && !HoldsSlot(firstNode_) &&
           position - static_cast<int32_t>(list_.nodes[firstNode_].start) >= kStaffLeaveAbove) {
        ++firstNode_;
    }
    for (size_t node = firstNode_; node < list_.nodes.size(); ++node) {
        const int32_t distance = position - static_cast<int32_t>(list_.nodes[node].start);
        if (distance <= kStaffEnterBelow) break;
        if (distance >= kStaffLeaveAbove || nodeSlot_[node] != kNoNode) continue;
        for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
            if (slots_[slot].node != kNoNode) continue;
            ShowNode(slot, static_cast<int32_t>(node));
            break;
        }
    }
}

// Each of the line's two texts that names a role is a key for a position layer; any other
// text is shown as it stands in a name layer.
void StaffRollNameManager::ShowNode(uint32_t slot, int32_t node) {
    Slot& s = slots_[slot];
    s = Slot{node, 0, 0};
    nodeSlot_[static_cast<size_t>(node)] = static_cast<int32_t>(slot);
    const StaffLine& line = lines_[list_.nodes[static_cast<size_t>(node)].index];
    for (const std::string_view text : {line.upper, line.lower}) {
        if (text.empty()) continue;
        const bool key = text.starts_with(kKeyPrefix);
        const StaffNameLayers::Kind kind = key ? StaffNameLayers::Kind::kPosition : StaffNameLayers::Kind::kName;
        uint8_t& used = key ? s.positions : s.names;
        const uint32_t layer = slot * kLayersPerSlot + used;
        ++used;
        if (layers_ == nullptr) continue;
        layers_->SetText(kind, layer, text);
        layers_->SetShown(kind, layer, true);
    }
}

void StaffRollNameManager::PlaceSlots(int32_t position) {
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        const Slot& s = slots_[slot];
        if (s.node == kNoNode) continue;
        const float y = static_cast<float>(position) - list_.nodes[static_cast<size_t>(s.node)].start - kStaffCentre;
        if (y <= kStaffLowest || y >= kStaffHighest) {
            FreeSlot(slot);
            continue;
        }
        if (layers_ == nullptr) continue;
        float at = y;
        for (uint8_t i = 0; i < s.positions; ++i, at -= kStaffLineSpacing) {
            layers_->SetY(StaffNameLayers::Kind::kPosition, slot * kLayersPerSlot + i, at);
        }
        for (uint8_t i = 0; i < s.names; ++i, at -= kStaffLineSpacing) {
            layers_->SetY(StaffNameLayers::Kind::kName, slot * kLayersPerSlot + i, at);
        }
    }
}

void StaffRollNameManager::FreeSlot(uint32_t slot) {
    Slot& s = slots_[slot];
    // The line keeps its mark: it has been shown and is not taken in again.
    s = Slot{};
    if (layers_ == nullptr) return;
    for (uint32_t i = 0; i < kLayersPerSlot; ++i) {
        layers_->SetShown(StaffNameLayers::Kind::kName, slot * kLayersPerSlot + i, false);
        layers_->SetShown(StaffNameLayers::Kind::kPosition, slot * kLayersPerSlot + i, false);
    }
}

}  // namespace app::adventure::StaffRoll
