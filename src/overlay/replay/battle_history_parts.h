#pragma once
#include <array>
#include <cstdint>

namespace rk::ui {
class LayerController;
}

namespace Gumo::P2P {

// The battle history's pool of pooled layers ("btn" or "line"): a column that comes into view
// takes one per entry, one that leaves gives them back. An empty pool gives none and a full
// one takes none, so that more shown entries than layers leave the extra ones undrawn.
class BattleHistoryLayerPool {
public:
    static constexpr uint32_t kCapacity = 52;

    // False when the pool is full or the layer is null.
    bool Give(rk::ui::LayerController* layer);
    // Null when the pool is empty.
    [[nodiscard]] rk::ui::LayerController* Take();
    [[nodiscard]] uint32_t GetCount() const { return count_; }

private:
    std::array<rk::ui::LayerController*, kCapacity> layers_{};
    uint32_t count_ = 0;
};

// The icons of a history button.
namespace battle_history_icons {

inline constexpr uint32_t kGarbageSlots = 6;
inline constexpr int32_t kHidden = -1;
// The block icon's crops: 1 to 7 by the piece, 0 for none.
inline constexpr uint8_t kLastBlockCrop = 7;
// Garbage icon slots show denominations 1 to 7 at crop 7 - denomination.
inline constexpr uint32_t kLargestDenomination = 7;

[[nodiscard]] uint32_t BlockIconCrop(uint8_t blockAttribute);
// The crop of each garbage icon slot for an amount (kHidden for an empty slot); no icons at
// all when `noIcons` is set.
[[nodiscard]] std::array<int32_t, kGarbageSlots> GarbageIconCrops(int32_t amount, bool noIcons, bool fromSecondDenomination);

}  // namespace battle_history_icons

}  // namespace Gumo::P2P
