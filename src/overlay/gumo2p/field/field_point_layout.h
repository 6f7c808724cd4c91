#pragma once
#include <cstdint>

namespace rk::ui {
class GOCSprite;
}

namespace Gumo::P2P {

class Field2PBase;

// A point in a field display's scaled drawing space moved into the layout space of a sprite:
// the drawing transform's translation added, then placed about the centre of the sprite's
// first scene (or of its UI manager's screen for a project without scenes; without a sprite
// there is no such space and the point is placed about the origin), y pointing up. The
// point has four components; the last two become 0. False, with the point unchanged, when the
// field is not shown.
bool TransformFieldPoint(float point[4], const rk::ui::GOCSprite* sprite, const Field2PBase& field);
// The same with the field display of that player in the running match scene; false without
// one.
bool FieldPointToLayout(float point[4], const rk::ui::GOCSprite* sprite, int32_t player);

// The middle of a player's last landed piece, or of its piece in play, in the sprite's layout
// space: the mean of its blocks' cell centres in the field display's cells, moved as
// TransformFieldPoint moves a point. The four-block flag reads the player's four-block field
// instead of its blob field; of a four-block piece in play only the blocks in the shown rows
// count. False, with the point unchanged, when no block counts or the field is not shown.
bool GetLandedPieceLayoutPoint(float point[4], const rk::ui::GOCSprite* sprite, int32_t player, bool fourBlock);
bool GetActivePieceLayoutPoint(float point[4], const rk::ui::GOCSprite* sprite, int32_t player, bool fourBlock);

}  // namespace Gumo::P2P
