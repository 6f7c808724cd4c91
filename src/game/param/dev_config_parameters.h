#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/param_enums.h"

// Developer switches.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct DevConfigParameters {
    bool gismoEnabled = true;
    bool reportEnabled = false;
    int8_t replayMode = ReplayMode::REPLAY_MODE_OFF;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(DevConfigParameters) == 3);
static_assert(offsetof(DevConfigParameters, reportEnabled) == 1);
static_assert(offsetof(DevConfigParameters, replayMode) == 2);

}  // namespace app::rfl
