#include "src/game/blob_rules/color_buf/color_buf_ability.h"

#include <algorithm>

namespace Gumo::ColorBuf {
namespace {

// The order in which the colours not taken by the team fill the palette.
constexpr uint32_t kFillOrder[5] = {1, 3, 2, 4, 5};
constexpr uint32_t kGroupColour[5] = {1, 2, 3, 4, 5};

// One per process: the character table the higher layer registers at start is the same for
// every match and holds no match's state.
Ability::CharacterGroupFn g_groupLookup = nullptr;

uint32_t RankOf(uint32_t colour) {
    for (uint32_t i = 0; i < 5; ++i) {
        if (kFillOrder[i] == colour) return i;
    }
    return 5;
}

}  // namespace

void Ability::SetCharacterGroupLookup(CharacterGroupFn lookup) { g_groupLookup = lookup; }

uint32_t Ability::CharacterColour(uint8_t character) {
    const uint8_t group = g_groupLookup && character != kNoCharacter ? g_groupLookup(character) : 0;
    return group <= 4 ? kGroupColour[group] : 1;
}

Ability::Ability(TaskBase* owner, uint8_t smallestCount, const uint8_t teamCharacters[3])
    : Base(owner, smallestCount) {
    for (int i = 0; i < 3; ++i) teamCharacters_[i] = teamCharacters ? teamCharacters[i] : kNoCharacter;
}

void Ability::ResetPalette() {
    bool taken[6] = {};
    uint32_t filled = 0;
    for (uint8_t character : teamCharacters_) {
        if (character == kNoCharacter) continue;
        const uint8_t group = g_groupLookup ? g_groupLookup(character) : 0;
        const uint32_t colour = group <= 4 ? kGroupColour[group] : 1;
        if (colour < 1 || colour > 5 || taken[colour]) continue;
        taken[colour] = true;
        palette_[filled++] = colour;
    }
    for (uint32_t colour : kFillOrder) {
        if (!taken[colour] && filled < kPaletteSize) palette_[filled++] = colour;
    }
}

bool Ability::GetPalette(std::vector<uint32_t>& out, uint8_t n) const {
    if (!Base::GetPalette(out, n)) return false;
    std::sort(out.begin(), out.end(), [](uint32_t a, uint32_t b) { return RankOf(a) < RankOf(b); });
    return true;
}

uint32_t Ability::GetPaletteColorOfCount(uint8_t count, uint8_t position) const {
    if (position >= count) return 0;
    std::vector<uint32_t> colours;
    if (!GetPalette(colours, count)) return 0;
    return colours[position];
}

}  // namespace Gumo::ColorBuf
