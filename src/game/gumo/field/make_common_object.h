#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_hard_color.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/obj/hard_ojama.h"
#include "src/game/gumo/obj/recycled_block_pool.h"
#include "src/game/gumo/obj/wall.h"

namespace Gumo::Field {

class GumoFieldBase;

// The kinds every blob field makes alike, with the field's own colour and garbage classes;
// nullptr for any other kind.
template <typename Color, typename Ojama>
Obj::GumoObjBase* MakeCommonObject(GumoFieldBase* field, int32_t column, int32_t row, uint32_t kind) {
    if (IsColorKind(kind)) return Obj::GumoObjBase::Make<Color>(field, column, row, kind);
    if (kind == kKindOjama) return Obj::GumoObjBase::Make<Ojama>(field, column, row);
    if (kind == kKindHardOjama) return Obj::GumoObjBase::Make<Obj::HardOjama>(field, column, row);
    if (kind >= kKindHardColorFirst && kind <= kKindHardColorLast) {
        return Obj::GumoObjBase::Make<Obj::GumoHardColor>(field, column, row, kind);
    }
    if (kind == kKindWall) return Obj::GumoObjBase::Make<Obj::Wall>(field, column, row);
    return nullptr;
}

// The sizes of the objects MakeCommonObject makes with those classes, and of the field's
// further object classes, for the blocks a field reserves.
template <typename Color, typename Ojama, typename... More>
inline constexpr std::array<std::size_t, 5 + sizeof...(More)> kCommonObjectSizes{
    sizeof(Color), sizeof(Ojama), sizeof(Obj::HardOjama), sizeof(Obj::GumoHardColor), sizeof(Obj::Wall),
    sizeof(More)...};
// Whether every one of those objects fits a block of the pool: a larger one is allocated anew
// each time one is made.
template <typename Color, typename Ojama, typename... More>
inline constexpr bool kCommonObjectsPooled = std::ranges::all_of(
    kCommonObjectSizes<Color, Ojama, More...>, [](std::size_t size) { return size <= Obj::RecycledBlockPool::kLargestBlock; });

}  // namespace Gumo::Field
