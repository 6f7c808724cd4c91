#pragma once
#include <cstdint>
#include <span>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/gumo_sprite.h"
#include "src/overlay/klotan2p/klotan2p_draw_block.h"

class Graphic;

namespace KloGumo {
class KlotanPiece;
namespace Operate {
struct FallingRecord;
}
}  // namespace KloGumo

namespace KloGumo::P2P {

using Gumo::Vec2;

// The mixed field's four-block cells are cut from the mixed cell sheet: cell kinds 0 to 12 of
// the mixed rules name ten entries (colours 0 to 6, the plain block twice, the guide's fill);
// kinds outside the table take entry 0. The block tables say only whether the animated skin's
// cells are the ones shown.
inline constexpr uint32_t kMixCellEntries = 10;
inline constexpr int32_t kMixGuideOutlineKind = 12;
inline constexpr int32_t kMixGuideFillKind = 13;
[[nodiscard]] uint32_t MixBlockCellEntry(int32_t kind);
// Whether a cell kind follows the animated skin's frames (the plain blocks and the guide never do).
[[nodiscard]] bool MixBlockCellAnimates(int32_t kind);
// The sheet rectangle of an entry.
[[nodiscard]] const Klotan::P2P::BlockCellRect& MixBlockCellRect(const Klotan::P2P::BlockSpriteTables& tables,
                                                                   uint32_t entry);
// The sheet rectangle of the guide's outline.
[[nodiscard]] const Klotan::P2P::BlockCellRect& MixGuideOutlineRect(const Klotan::P2P::BlockSpriteTables& tables);

// The top-left corner of a field cell in the field's own pixels (y down): column 1 is the first
// column inside the left wall and row 4 the first visible row.
[[nodiscard]] Vec2 MixFieldCellOrigin(int32_t column, int32_t row, Vec2 cellSize, Vec2 origin);

// One cell of a kind covering (x, y) to (x + width, y + height), y down, as two triangles into
// the batch the caller opened with the block sheet bound.
void DrawMixBlockCell(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, float x, float y, int32_t kind,
                      float width, float height, uint32_t animationFrame);
// As DrawMixBlockCell, the quad turned by a 16-bit angle about its centre (x + width / 2,
// y + height / 2); angle 0 is the unturned cell.
void DrawMixBlockCellRotated(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, int32_t kind, float x, float y,
                             float width, float height, uint16_t angle, uint32_t animationFrame);
// The cell of a field position at its place (kind 12 the guide's outline, 13 its fill).
void DrawMixFieldBlockCell(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, int32_t column, int32_t row,
                           Vec2 cellSize, Vec2 origin, int32_t kind, uint32_t animationFrame);

// A four-block cell placed for drawing: its top-left corner (y down), kind and alpha.
struct MixBlockCellPlace {
    float x = 0.0f;
    float y = 0.0f;
    int32_t kind = 0;
    float alpha = 1.0f;
};
// The tone that draws cells as they are.
inline constexpr uint16_t kMixUntoned = 0x7FFF;
// Placed cells of one size in one quad batch, with the block sheet bound by the caller; each
// tinted by an RGB555 tone (0x7FFF draws them as they are).
void DrawMixBlockCells(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables,
                       std::span<const MixBlockCellPlace> cells, Vec2 size, uint32_t animationFrame, uint16_t tone);
// The falling four-block piece of the mixed field: each part on the cell it stands on, never
// toned, whatever else the field tones down, as quads (y down) into a sink.
void DrawMixFallingPiece(Gumo::P2P::SpriteSink& sink, const Klotan::P2P::BlockSpriteTables& tables,
                         std::span<const MixBlockCellPlace> parts, Vec2 cellSize, uint32_t animationFrame);

// A blob-sheet cell of the mixed displays as a sprite centred on (x, y): sized by the scale
// when asked to and when it is not (1, 1), turned about the centre, its u moved by the
// animation frame times the frame step.
void DrawMixCellQuad(Gumo::P2P::SpriteSink& sink, const Gumo::P2P::CellRect& cell, Vec2 centre, Vec2 size, Vec2 scale,
                     uint16_t angle, bool applyScale, float frameStep, uint32_t animFrame);
// A blob-sheet cell whose top-left corner is (left, top), sized by the scale when it is not
// (1, 1) and turned about that corner.
void DrawMixCellQuadTurned(Gumo::P2P::SpriteSink& sink, const Gumo::P2P::CellRect& cell, Vec2 topLeft, Vec2 size,
                           Vec2 scale, uint16_t angle, float depth);

// What a piece of the mixed next and hold displays is drawn with: the blob sheet's cells and
// skin, the skin's animation frame, the cell of a blob piece, the pitch of a piece of the
// blinking kind shown as blobs, and the depth.
struct MixPieceStyle {
    const Gumo::P2P::CellRect* cellTable = nullptr;
    const Gumo::P2P::GumoSkinState* skin = nullptr;
    uint32_t animFrame = 0;
    Vec2 blobCell;
    Vec2 blockCell;
    float depth = 0.0f;
};
// A piece of the next or hold display from the blob sheet, its top-left corner at `position`
// and its cells scaled by `scale`: a blob piece of two to four parts as the blob display draws
// it; a four-part piece of the blinking kind with its shape given, the shape's blocks as blobs
// of the colours its parts land in, each block at its offset from the shape's cell on the
// block pitch. Any other part count draws nothing.
void DrawMixPiece(Gumo::P2P::SpriteSink& sink, const Operate::FallingRecord& record, const KlotanPiece* shape,
                  Vec2 position, Vec2 scale, const MixPieceStyle& style);

// A piece record of the mixed rules is a four-block piece from shape code 5 on, except that
// code 6 is one only while its four-block flag (the blink phase) is set; the empty record is
// none.
[[nodiscard]] bool IsFourBlockRecord(const Operate::FallingRecord& record);

}  // namespace KloGumo::P2P
