#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"

// The endless mode's display values.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct TokotonCommonParam {
    float dummy = 0.3f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(TokotonCommonParam) == 4);

struct TokotonHudParam {
    float dangerInRemainingTime = 10.0f;
    float timerShakeInterval = 10.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(TokotonHudParam) == 8);
static_assert(offsetof(TokotonHudParam, timerShakeInterval) == 4);

struct TokotonParam {
    TokotonCommonParam common;
    TokotonHudParam hud;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(TokotonParam) == 12);
static_assert(offsetof(TokotonParam, hud) == 4);

}  // namespace app::rfl
