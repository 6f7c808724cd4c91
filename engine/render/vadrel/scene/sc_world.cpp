#include "engine/render/vadrel/scene/sc_world.h"

#include <algorithm>

namespace rk::vadrel {

SCWorld::~SCWorld() {
    for (RefCountObject* pool : pools_) {
        if (pool != nullptr) pool->Release();
    }
}

bool SCWorld::CreateItemPools(uint32_t n, const uint32_t* capacities, ItemPoolFactory makePool) {
    bool complete = makePool != nullptr;
    for (uint32_t i = 0; i < std::min(n, kPoolCount) && makePool != nullptr; ++i) {
        RefCountObject* pool = makePool(capacities[i]);
        if (pools_[i] != nullptr) pools_[i]->Release();
        pools_[i] = pool;
        complete = complete && pool != nullptr;
    }
    return complete && n <= kPoolCount;
}

}  // namespace rk::vadrel
