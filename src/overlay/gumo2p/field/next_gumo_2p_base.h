#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"

namespace Gumo::P2P {

// What every next display beside a field does, whichever pieces its rules deal: shows its
// pieces inside a mask, each over a soft shadow, moved as a whole by an offset.
class NextGumo2PBase : public DrawList::Obj {
public:
    using DrawList::Obj::Obj;

    virtual void SetOffset(float x, float y) = 0;
    // The party good and bad notices over the pieces an item changed; a plain display shows
    // none.
    virtual void ShowGood() {}
    virtual void ShowBad() {}
    // One piece at (x, y), its top left, drawn at `scale` over its shadow.
    virtual void DrawNextPiece(const PieceDraw& record, float x, float y, float scale) = 0;
    // The queue of the player.
    virtual void DrawNextPieces(uint32_t player) = 0;
    virtual void DrawNextMask() = 0;
    // How far the shadow falls from its piece.
    [[nodiscard]] virtual const Vec2& GetShadowOffset() const;
};

}  // namespace Gumo::P2P
