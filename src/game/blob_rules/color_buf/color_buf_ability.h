#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/color_buf/color_buf_base.h"

namespace Gumo::ColorBuf {

// The colour buffer of one side of a skill battle: the colours of the side's team members
// come first in the palette.
class Ability : public Base {
public:
    static constexpr uint8_t kNoCharacter = 255;
    // The group (1..4, 0 = none) a character belongs to.
    using CharacterGroupFn = uint8_t (*)(uint8_t character);

    Ability(TaskBase* owner, uint8_t smallestCount, const uint8_t teamCharacters[3]);

    void ResetPalette() override;
    uint32_t GetPaletteColorOfCount(uint8_t count, uint8_t position) const override;
    bool GetPalette(std::vector<uint32_t>& out, uint8_t n) const override;

    // The out-game layer installs its character table; without one every character is
    // of no group.
    static void SetCharacterGroupLookup(CharacterGroupFn lookup);
    // The blob colour (1..5) of a character's group, the colour its colour skills use.
    [[nodiscard]] static uint32_t CharacterColour(uint8_t character);

private:
    uint8_t teamCharacters_[3];
};

}  // namespace Gumo::ColorBuf
