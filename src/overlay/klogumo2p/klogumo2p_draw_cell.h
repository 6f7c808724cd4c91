#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/klotan2p/klotan2p_draw_block.h"

class Graphic;

namespace KloGumo::Operate {
struct FallingRecord;
}

namespace KloGumo::P2P {

using Gumo::Vec2;

// The mixed field's four-block cells are cut from the four-block block sheet: cell kinds 0 to
// 12 of the mixed rules name ten entries (colours 0 to 6, the plain block twice, the guide);
// kinds outside the table take entry 0.
inline constexpr uint32_t kMixCellEntries = 10;
inline constexpr int32_t kMixGuideOutlineKind = 12;
inline constexpr int32_t kMixGuideFillKind = 13;
[[nodiscard]] uint32_t MixBlockCellEntry(int32_t kind);
// Whether a cell kind follows the animated skin's frames (the plain blocks and the guide never do).
[[nodiscard]] bool MixBlockCellAnimates(int32_t kind);
// The sheet rectangle of an entry.
[[nodiscard]] const Klotan::P2P::BlockCellRect& MixBlockCellRect(const Klotan::P2P::BlockSpriteTables& tables,
                                                                   uint32_t entry);

// The top-left corner of a field cell in the field's own pixels (y down): column 1 is the first
// column inside the left wall and row 4 the first visible row.
[[nodiscard]] Vec2 MixFieldCellOrigin(int32_t column, int32_t row, Vec2 cellSize, Vec2 origin);

// One cell of a kind covering (x, y) to (x + width, y + height), y down, as two triangles into
// the batch the caller opened with the block sheet bound.
void DrawMixBlockCell(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, float x, float y, int32_t kind,
                      float width, float height, uint32_t animationFrame);
// The cell of a field position at its place (kind 12 the guide's outline, 13 its fill).
void DrawMixFieldBlockCell(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, int32_t column, int32_t row,
                           Vec2 cellSize, Vec2 origin, int32_t kind, uint32_t animationFrame);

// A piece record of the mixed rules is a four-block piece from shape code 5 on, except that
// code 6 is one only while its four-block flag (the blink phase) is set; the empty record is
// none.
[[nodiscard]] bool IsFourBlockRecord(const Operate::FallingRecord& record);

}  // namespace KloGumo::P2P
