#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"

// Four-block garbage on blob players: its delay and a simultaneous-erase bonus table.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct SameTimeEraseCountBonusParam {
    uint32_t borderEraseCount = 0;
    uint32_t ojamaCount = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(SameTimeEraseCountBonusParam) == 8);
static_assert(offsetof(SameTimeEraseCountBonusParam, ojamaCount) == 4);

struct Gumo2KlotanParam {
    float attackDelayFrameKlo2Gumo = 1.0f;
    SameTimeEraseCountBonusParam sameTimeEraseCountBonusTable[20];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(Gumo2KlotanParam) == 164);
static_assert(offsetof(Gumo2KlotanParam, sameTimeEraseCountBonusTable) == 4);

}  // namespace app::rfl
