#pragma once
#include <cstdint>

#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

// Makes an item pool of `capacity` records (one reference for the caller), or null.
using ItemPoolFactory = RefCountObject* (*)(uint32_t capacity);

// The world's model instances: pool i holds what the world pipeline registers into sort
// list i.
class SCWorld final : public NamedSceneComponent<SCWorld> {
public:
    static constexpr const char* kTypeName = "SCWorld";
    static constexpr uint32_t kPoolCount = 10;

    ~SCWorld() override;

    // Null for an index past the last.
    [[nodiscard]] RefCountObject* GetItemPool(uint32_t i) const { return i < kPoolCount ? pools_[i] : nullptr; }
    [[nodiscard]] RefCountObject* const* GetItemPools() const { return pools_; }
    // Replaces pools 0 to n - 1 with new pools of the given capacities (at most ten).
    // False when a pool could not be made (its slot stays empty).
    bool CreateItemPools(uint32_t n, const uint32_t* capacities, ItemPoolFactory makePool);

private:
    RefCountObject* pools_[kPoolCount] = {};
};

}  // namespace rk::vadrel
