#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"

// The notice shown when a controller is disconnected.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct DisconnectedDeviceNoticeParam {
    uint8_t numReps = 2;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(DisconnectedDeviceNoticeParam) == 1);

}  // namespace app::rfl
