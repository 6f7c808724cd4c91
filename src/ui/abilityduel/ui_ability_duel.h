#pragma once
#include <cstdint>

#include "engine/core/container/array.h"

namespace rk::ui {
class LayerController;
}

namespace app::ui {

// The skill-battle HUD. Its display belongs to the skill-battle screens; what lives here is
// the per-side record behind its buff icons.
class UIAbilityDuel {
public:
    // One side's buff icons of the skill-battle HUD: the three slots on screen, the update lists
    // that arrived and are not yet applied, and their merge by kind (a later pair for a kind
    // replaces an earlier one). The HUD holds one per side and drives it.
    struct BuffIconState {
        static constexpr uint32_t kSlotCount = 3;
        static constexpr uint8_t kEmpty = 255;       // a free slot's kind and direction
        static constexpr uint8_t kRemove = 255;      // an update value that removes the kind
        static constexpr uint64_t kQueuedReserve = 3;

        struct Slot {
            uint8_t kind = kEmpty;
            uint8_t direction = kEmpty;  // 0 raised, any other value lowered
            rk::ui::LayerController* iconLayer = nullptr;
            uint8_t isNew = 0;
        };
        struct Update {
            uint8_t kind;
            uint8_t value;
        };
        static_assert(sizeof(Update) == 2);

        explicit BuffIconState(qel::fnd::IAllocator* allocator);

        uint32_t step = 0;
        Slot slots[kSlotCount];
        qel::ut::Array<qel::ut::Array<Update>> queued;
        qel::ut::Array<Update> merged;
    };
};

}  // namespace app::ui
