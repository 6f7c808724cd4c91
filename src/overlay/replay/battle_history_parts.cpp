#include "src/overlay/replay/battle_history_parts.h"

#include <algorithm>

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"

namespace Gumo::P2P {

bool BattleHistoryLayerPool::Give(rk::ui::LayerController* layer) {
    if (layer == nullptr || count_ >= kCapacity) return false;
    layers_[count_++] = layer;
    return true;
}

rk::ui::LayerController* BattleHistoryLayerPool::Take() {
    if (count_ == 0) return nullptr;
    rk::ui::LayerController* layer = layers_[--count_];
    layers_[count_] = nullptr;
    return layer;
}

namespace battle_history_icons {

static_assert(kGarbageSlots == OjamaGauge::GumoOjamaGaugeBase::kIconCount);

uint32_t BlockIconCrop(uint8_t blockAttribute) {
    return blockAttribute >= 1 && blockAttribute <= kLastBlockCrop ? blockAttribute : 0;
}

// The split leaves a slot no denomination fits as it was, so every slot starts empty; a value
// past the largest denomination shows as the largest rather than at a crop that is not there.
std::array<int32_t, kGarbageSlots> GarbageIconCrops(int32_t amount, bool noIcons, bool fromSecondDenomination) {
    std::array<int32_t, kGarbageSlots> crops;
    crops.fill(kHidden);
    if (noIcons || amount <= 0) return crops;
    uint32_t icons[kGarbageSlots] = {};
    OjamaGauge::SplitOjamaIcons(static_cast<uint32_t>(amount), fromSecondDenomination ? 1u : 0u, icons);
    for (uint32_t i = 0; i < kGarbageSlots; ++i) {
        if (icons[i] == 0) continue;
        crops[i] = static_cast<int32_t>(kLargestDenomination - std::min(icons[i], kLargestDenomination));
    }
    return crops;
}

}  // namespace battle_history_icons

}  // namespace Gumo::P2P
