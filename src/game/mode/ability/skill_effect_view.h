#pragma once

#include <cstdint>

namespace Klotan {
class SlideListener;
}

namespace Ability {

// A point of a side's field in cells: across from the first playable column, down from the
// first shown row; a cell's middle lies at +0.5.
struct SkillFieldPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// What a side's skill-effect display is shown as the side's skills start: the targets they
// chose, the buffs, the alignment's moves. A drawn match fills it; a headless match has none,
// and the skills work the same either way, since nothing here goes back to the rules.
class SkillEffectView {
public:
    virtual ~SkillEffectView() = default;

    // Blob skills: the colour changes of the targets (index 0 to 49, colour 1 to 5) and their
    // reset, the new colours of the falling pair's parts (part 0 to 3), and the remembered
    // objects of the last landed pair vanishing (index 0 to 3, in their own colour).
    virtual void ClearColourChanges() = 0;
    virtual void ShowColourChange(uint32_t colour, uint32_t index, SkillFieldPoint at) = 0;
    virtual void ShowPairPartColour(uint32_t colour, uint32_t part, SkillFieldPoint at) = 0;
    virtual void ShowObjectErase(uint32_t colour, uint32_t index, SkillFieldPoint at) = 0;

    // Four-block skills: a piece (kind 0 to 6) shown where it is, the bottom rows locked on,
    // a base pattern's support (kind 12 to 15) and the listener that shows each cell the
    // alignment moves (null: the moves are not shown).
    virtual void ShowPiece(int32_t kind, SkillFieldPoint at) = 0;
    virtual void ShowLockOn(uint32_t rows) = 0;
    virtual void ShowSupport(uint32_t kind, SkillFieldPoint at) = 0;
    virtual Klotan::SlideListener* GetAlignmentListener() = 0;

    // Both: garbage cleared at the field's warning, and a buff or debuff badge (kind 25 to 36)
    // in the user's colour group (0 to 4).
    virtual void ShowGarbageClear() = 0;
    virtual void ShowBuff(uint32_t kind, bool blob, uint32_t colourGroup) = 0;
};

}  // namespace Ability
