#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/string/dynamic_string.h"

// Keyboard key names and formats and the mouse options.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct KeyboardKeyParamOne {
    uint8_t diKey[2] = {};
    qel::ut::DynamicString keyNames[9];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(KeyboardKeyParamOne) == 152);
static_assert(offsetof(KeyboardKeyParamOne, keyNames) == 8);

struct OptionMouseyParam {
    int32_t moveThreshould = 20;
    int32_t holdThreshould = 25;
    int32_t wheelThreshould = 10;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(OptionMouseyParam) == 12);
static_assert(offsetof(OptionMouseyParam, holdThreshould) == 4);
static_assert(offsetof(OptionMouseyParam, wheelThreshould) == 8);

struct InputParam {
    KeyboardKeyParamOne keyParams[22];
    qel::ut::DynamicString numericKeyPadFormats[9];
    int32_t optionAdimitMouseMoveThreshould = 20;
    OptionMouseyParam optionMouseParam;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(InputParam) == 3504);
static_assert(offsetof(InputParam, numericKeyPadFormats) == 3344);
static_assert(offsetof(InputParam, optionAdimitMouseMoveThreshould) == 3488);
static_assert(offsetof(InputParam, optionMouseParam) == 3492);

}  // namespace app::rfl
