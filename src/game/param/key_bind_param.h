#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/param_enums.h"

// Controller key configurations.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct KeyDirection {
    int32_t key = InputKeyType::KEY_NONE;
    int32_t direction = enmDirectionInputType::D_INPUT_NONE;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(KeyDirection) == 8);
static_assert(offsetof(KeyDirection, direction) == 4);

struct KeyBindParam {
    KeyDirection keyDirection[2];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(KeyBindParam) == 16);

struct ConfigKeyBindParam {
    KeyBindParam keyBindParam[10];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(ConfigKeyBindParam) == 160);

struct GameConfigKeyBindParam {
    ConfigKeyBindParam configKeyBindParam[9];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(GameConfigKeyBindParam) == 1440);

}  // namespace app::rfl
