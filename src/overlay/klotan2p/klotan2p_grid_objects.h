#pragma once
#include <cstdint>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"

namespace Klotan::P2P {

// Calls visit(column, object) for every object a field shows in its playable columns, the
// walls at either side left out. The callable is a template argument so that the walks the
// displays make every frame allocate nothing.
template <typename Visit>
void ForEachGridObject(const Gumo::Field::GumoFieldBase& rules, Visit&& visit) {
    const auto columns = static_cast<int32_t>(rules.GetColumnCount());
    for (int32_t column = 1; column < columns - 1; ++column) {
        Gumo::Obj::GumoObjBase* const* objects = rules.GetColumnObjects(column);
        if (objects == nullptr) continue;
        const uint8_t count = rules.GetColumnObjectCount(column);
        for (uint8_t i = 0; i < count; ++i) {
            if (objects[i] != nullptr) visit(column, *objects[i]);
        }
    }
}

}  // namespace Klotan::P2P
