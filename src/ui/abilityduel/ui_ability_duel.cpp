#include "src/ui/abilityduel/ui_ability_duel.h"

#include <algorithm>

namespace app::ui {

UIAbilityDuel::BuffIconState::BuffIconState(qel::fnd::IAllocator* allocator) : queued(allocator), merged(allocator) {
    if (queued.Capacity() < kQueuedReserve) {
        (void)queued.Reserve(std::max<uint64_t>(kQueuedReserve, queued.Capacity() * 2));
    }
}

}  // namespace app::ui
