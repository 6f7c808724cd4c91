#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/reflection/rfl_type_record.h"
#include "src/game/param/param_enums.h"

// Per-character flags.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct CharacterParam {
    int8_t style = Style::NONE;
    bool hasFlipedTexture = false;
    int8_t voiceChangedResSuffixType = CharacterResourceSuffixType::NONE;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(CharacterParam) == 3);
static_assert(offsetof(CharacterParam, hasFlipedTexture) == 1);
static_assert(offsetof(CharacterParam, voiceChangedResSuffixType) == 2);

struct CharacterCommonParam {
    CharacterParam charaParam[42];

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(CharacterCommonParam) == 126);

}  // namespace app::rfl
