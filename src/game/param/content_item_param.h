#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/param_enums.h"

// Which fixed item cards each downloadable content package releases.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct ReleaseItemCardParam {
    bool isValid = false;
    int8_t contentID = ContentID::BONUS_DLC_JP;
    int8_t contentCardIDList[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ReleaseItemCardParam) == 18);
static_assert(offsetof(ReleaseItemCardParam, contentID) == 1);
static_assert(offsetof(ReleaseItemCardParam, contentCardIDList) == 2);

struct ContentItemParam {
    ReleaseItemCardParam releaseItemCard[16];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ContentItemParam) == 288);

}  // namespace app::rfl
