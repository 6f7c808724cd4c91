#pragma once
#include <cstdint>

class ResTex;

namespace Gumo::GameMode::Party {

// What the match scene's party display draws for the rules: the item-name banner over a
// player's field and the good and bad effects over a player's next pieces. The scene fills it
// and hands it to the party mode; without a scene (headless matches) there is none.
class PartySceneDisplay {
public:
    // Shows the banner of an item (or of points taken, 11) over the player's field; false
    // when the player has no field display, and the banner stays hidden.
    virtual bool ShowItemName(uint32_t player, uint32_t item) = 0;
    virtual void HideItemName(uint32_t player) = 0;
    // The good or bad notices over the player's next pieces an item changed.
    virtual void ShowNextGood(uint32_t player) = 0;
    virtual void ShowNextBad(uint32_t player) = 0;
    // The sheet the items standing in the fields are cut from; none leaves them undrawn.
    [[nodiscard]] virtual ResTex* GetItemTexture() const { return nullptr; }

protected:
    ~PartySceneDisplay() = default;
};

}  // namespace Gumo::GameMode::Party
