#pragma once
#include <cstdint>

#include "engine/render/base/type_tag.h"
#include "engine/render/resource/item_pool.h"

namespace rk::vadrel {

// The drawable object of a model in a scene. Only what item trees read is here yet: the
// per-level handle that setting the instance up fills (-1 until then, 0 when it has nothing
// to draw).
class ModelInstance : public ItemTreeObject {
public:
    static constexpr uint64_t kTag = kTagModelInstance;

    int32_t levelHandle = -1;
    uint32_t levelWord = 0;
};

}  // namespace rk::vadrel
