#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"

#include "src/game/klogumo/operate/falling_record.h"
#include "src/graphic/graphic.h"

namespace KloGumo::P2P {
namespace {

constexpr uint32_t kEntryOfKind[13] = {0, 1, 2, 3, 4, 5, 6, 9, 7, 7, 7, 7, 8};
constexpr uint32_t kPlainEntry = 7;
constexpr uint32_t kPlainCopyEntry = 9;
constexpr uint32_t kGuideEntry = 8;
constexpr int32_t kPlainKind = 7;
constexpr int32_t kPlainGarbageKind = 9;
constexpr float kAnimationGap = 8.0f;
constexpr int32_t kFirstVisibleRow = 4;

}  // namespace

uint32_t MixBlockCellEntry(int32_t kind) {
    if (kind < 0 || kind > kMixGuideOutlineKind) return 0;
    return kEntryOfKind[kind];
}

bool MixBlockCellAnimates(int32_t kind) {
    return kind >= 0 && kind < kMixGuideOutlineKind && kind != kPlainKind && kind != kPlainGarbageKind;
}

const Klotan::P2P::BlockCellRect& MixBlockCellRect(const Klotan::P2P::BlockSpriteTables& tables, uint32_t entry) {
    using Tables = Klotan::P2P::BlockSpriteTables;
    if (entry == kPlainEntry || entry == kPlainCopyEntry) return tables.GetMinoCell(Tables::kKindMixedGarbage);
    if (entry == kGuideEntry) return tables.GetMinoCell(Tables::kKindGhost);
    return tables.GetMinoCell(entry < kMixCellEntries ? entry : 0);
}

Vec2 MixFieldCellOrigin(int32_t column, int32_t row, Vec2 cellSize, Vec2 origin) {
    return {static_cast<float>(column - 1) * cellSize.x + origin.x,
            static_cast<float>(row - kFirstVisibleRow) * cellSize.y + origin.y};
}

void DrawMixBlockCell(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, float x, float y, int32_t kind,
                      float width, float height, uint32_t animationFrame) {
    const Klotan::P2P::BlockCellRect& cell = MixBlockCellRect(tables, MixBlockCellEntry(kind));
    const bool animated = tables.IsAnimated() && MixBlockCellAnimates(kind);
    const float vShift = animated ? (static_cast<float>(cell.height) + kAnimationGap) * static_cast<float>(animationFrame) : 0.0f;
    Klotan::P2P::EmitBlockQuad(g, x, -y, x + width, -(y + height), cell, vShift);
}

void DrawMixFieldBlockCell(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, int32_t column, int32_t row,
                           Vec2 cellSize, Vec2 origin, int32_t kind, uint32_t animationFrame) {
    const Vec2 at = MixFieldCellOrigin(column, row, cellSize, origin);
    if (kind == kMixGuideOutlineKind) {
        Klotan::P2P::EmitBlockQuad(g, at.x, -at.y, at.x + cellSize.x, -(at.y + cellSize.y), tables.GetOverlayCell(), 0.0f);
        return;
    }
    const int32_t drawn = kind == kMixGuideFillKind ? kMixGuideOutlineKind : kind;
    DrawMixBlockCell(g, tables, at.x, at.y, drawn, cellSize.x, cellSize.y, animationFrame);
}

bool IsFourBlockRecord(const Operate::FallingRecord& record) {
    if (!record.IsBlockPiece()) return false;
    return record.ShapeCode() != Operate::kBlinkShapeCode || record.blinkPhase != 0;
}

}  // namespace KloGumo::P2P
