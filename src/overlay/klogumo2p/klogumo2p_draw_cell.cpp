#include "src/overlay/klogumo2p/klogumo2p_draw_cell.h"

#include <array>

#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/operate/falling_record.h"
#include "src/game/klogumo/operate/rotation_cells.h"
#include "src/graphic/graphic.h"
#include "src/system/table_sin_cos.h"

namespace KloGumo::P2P {
namespace {

constexpr uint32_t kEntryOfKind[13] = {0, 1, 2, 3, 4, 5, 6, 9, 7, 7, 7, 7, 8};
constexpr uint32_t kPlainEntry = 7;
constexpr uint32_t kPlainCopyEntry = 9;
// The mixed cell sheet: one row of 48 x 44 cells on a 56-texel pitch (colours 0 to 6, the plain
// block, the guide's fill), the animated skin's row lower down with its frames below it, and
// the guide's outline apart.
constexpr uint16_t kMixCellLeft = 4;
constexpr uint16_t kMixCellPitch = 56;
constexpr uint16_t kMixCellWidth = 48;
constexpr uint16_t kMixCellHeight = 44;
constexpr uint16_t kMixCellTop = 48;
constexpr uint16_t kMixAnimatedCellTop = 180;
constexpr Klotan::P2P::BlockCellRect kMixGuideOutline = {408, 100, kMixCellWidth, kMixCellHeight};
constexpr Klotan::P2P::BlockCellRect kMixAnimatedGuideOutline = {452, 232, kMixCellWidth, kMixCellHeight};

constexpr std::array<Klotan::P2P::BlockCellRect, kMixCellEntries> MixCellRow(uint16_t top) {
    std::array<Klotan::P2P::BlockCellRect, kMixCellEntries> row{};
    for (uint32_t i = 0; i < kMixCellEntries; ++i) {
        const uint32_t drawn = i == kPlainCopyEntry ? kPlainEntry : i;
        row[i] = {static_cast<uint16_t>(kMixCellLeft + kMixCellPitch * drawn), top, kMixCellWidth, kMixCellHeight};
    }
    return row;
}
constexpr std::array<Klotan::P2P::BlockCellRect, kMixCellEntries> kMixCells = MixCellRow(kMixCellTop);
constexpr std::array<Klotan::P2P::BlockCellRect, kMixCellEntries> kMixAnimatedCells = MixCellRow(kMixAnimatedCellTop);
constexpr int32_t kPlainKind = 7;
constexpr int32_t kPlainGarbageKind = 9;
constexpr float kAnimationGap = 8.0f;
constexpr int32_t kFirstVisibleRow = 4;
constexpr uint32_t kFewestPieceParts = 2;
constexpr uint32_t kMostPieceParts = 4;

// The blocks of a piece of the blinking kind as blobs of the colours its parts land in.
void DrawBlocksAsBlobs(Gumo::P2P::SpriteSink& sink, const Operate::FallingRecord& record, const KlotanPiece& shape,
                       Vec2 position, Vec2 scale, const MixPieceStyle& style) {
    const Vec2 block{style.blockCell.x * scale.x, style.blockCell.y * scale.y};
    for (int32_t b = 0; b < shape.GetBlockCount(); ++b) {
        const Vec2 offset = Operate::GetBlockDrawOffset(shape, b);
        const uint32_t colour = Operate::GetPieceCellCode(record.pieceKind, static_cast<uint32_t>(b));
        const uint32_t cell = Gumo::P2P::ColourBaseCell(colour);
        if (cell >= Gumo::P2P::kCellTableSize) continue;
        Gumo::P2P::DrawCellQuad(sink, style.cellTable[cell], position.x + offset.x * block.x,
                                position.y + offset.y * block.y, style.depth, block.x, block.y);
    }
}

// The animated skin's frames lie one below the other.
float AnimationShift(const Klotan::P2P::BlockSpriteTables& tables, const Klotan::P2P::BlockCellRect& cell,
                     int32_t kind, uint32_t animationFrame) {
    if (!tables.IsAnimated() || !MixBlockCellAnimates(kind)) return 0.0f;
    return (static_cast<float>(cell.height) + kAnimationGap) * static_cast<float>(animationFrame);
}

}  // namespace

uint32_t MixBlockCellEntry(int32_t kind) {
    if (kind < 0 || kind > kMixGuideOutlineKind) return 0;
    return kEntryOfKind[kind];
}

bool MixBlockCellAnimates(int32_t kind) {
    return kind >= 0 && kind < kMixGuideOutlineKind && kind != kPlainKind && kind != kPlainGarbageKind;
}

const Klotan::P2P::BlockCellRect& MixBlockCellRect(const Klotan::P2P::BlockSpriteTables& tables, uint32_t entry) {
    const auto& row = tables.IsAnimated() ? kMixAnimatedCells : kMixCells;
    return row[entry < kMixCellEntries ? entry : 0];
}

const Klotan::P2P::BlockCellRect& MixGuideOutlineRect(const Klotan::P2P::BlockSpriteTables& tables) {
    return tables.IsAnimated() ? kMixAnimatedGuideOutline : kMixGuideOutline;
}

Vec2 MixFieldCellOrigin(int32_t column, int32_t row, Vec2 cellSize, Vec2 origin) {
    return {static_cast<float>(column - 1) * cellSize.x + origin.x,
            static_cast<float>(row - kFirstVisibleRow) * cellSize.y + origin.y};
}

void DrawMixBlockCell(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, float x, float y, int32_t kind,
                      float width, float height, uint32_t animationFrame) {
    const Klotan::P2P::BlockCellRect& cell = MixBlockCellRect(tables, MixBlockCellEntry(kind));
    Klotan::P2P::EmitBlockQuad(g, x, -y, x + width, -(y + height), cell, AnimationShift(tables, cell, kind, animationFrame));
}

void DrawMixFieldBlockCell(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, int32_t column, int32_t row,
                           Vec2 cellSize, Vec2 origin, int32_t kind, uint32_t animationFrame) {
    const Vec2 at = MixFieldCellOrigin(column, row, cellSize, origin);
    if (kind == kMixGuideOutlineKind) {
        Klotan::P2P::EmitBlockQuad(g, at.x, -at.y, at.x + cellSize.x, -(at.y + cellSize.y), MixGuideOutlineRect(tables),
                                   0.0f);
        return;
    }
    const int32_t drawn = kind == kMixGuideFillKind ? kMixGuideOutlineKind : kind;
    DrawMixBlockCell(g, tables, at.x, at.y, drawn, cellSize.x, cellSize.y, animationFrame);
}

void DrawMixBlockCellRotated(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables, int32_t kind, float x, float y,
                             float width, float height, uint16_t angle, uint32_t animationFrame) {
    if (angle == 0) {
        DrawMixBlockCell(g, tables, x, y, kind, width, height, animationFrame);
        return;
    }
    const Klotan::P2P::BlockCellRect& cell = MixBlockCellRect(tables, MixBlockCellEntry(kind));
    const float v0 = cell.y + AnimationShift(tables, cell, kind, animationFrame);
    const float u0 = cell.x;
    const float u1 = u0 + cell.width;
    const float v1 = v0 + cell.height;
    const float cx = x + width * 0.5f;
    const float cy = y + height * 0.5f;
    const float c = Platform::TableCos(angle);
    const float s = Platform::TableSin(angle);
    const auto emit = [&](float px, float py, float u, float v) {
        const float dx = px - cx;
        const float dy = py - cy;
        g.TexCoordTexels(u, v);
        g.Vertex3(cx + dx * c + dy * s, -(cy + dy * c - dx * s), 0.0f);
    };
    // Two triangles, as the unturned cell.
    emit(x, y, u0, v0);
    emit(x + width, y, u1, v0);
    emit(x, y + height, u0, v1);
    emit(x + width, y, u1, v0);
    emit(x, y + height, u0, v1);
    emit(x + width, y + height, u1, v1);
}

void DrawMixBlockCells(Graphic& g, const Klotan::P2P::BlockSpriteTables& tables,
                       std::span<const MixBlockCellPlace> cells, Vec2 size, uint32_t animationFrame, uint16_t tone) {
    if (cells.empty()) return;
    const auto channel = [&](uint32_t shift) { return static_cast<float>((tone >> shift) & 0x1Fu) / 31.0f; };
    g.Begin(Graphic::kBatchTypeQuads);
    for (const MixBlockCellPlace& cell : cells) {
        g.SetColor(channel(0), channel(5), channel(10));
        g.SetAlpha(cell.alpha);
        DrawMixBlockCell(g, tables, cell.x, cell.y, cell.kind, size.x, size.y, animationFrame);
    }
    g.End();
    g.SetAlpha(1.0f);
    g.SetColor(1.0f, 1.0f, 1.0f);
}

void DrawMixFallingPiece(Gumo::P2P::SpriteSink& sink, const Klotan::P2P::BlockSpriteTables& tables,
                         std::span<const MixBlockCellPlace> parts, Vec2 cellSize, uint32_t animationFrame) {
    for (const MixBlockCellPlace& part : parts) {
        const Klotan::P2P::BlockCellRect& cell = MixBlockCellRect(tables, MixBlockCellEntry(part.kind));
        const float u0 = cell.x;
        const float v0 = cell.y + AnimationShift(tables, cell, part.kind, animationFrame);
        const float u1 = u0 + cell.width;
        const float v1 = v0 + cell.height;
        const float right = part.x + cellSize.x;
        const float bottom = part.y + cellSize.y;
        sink.Quad({{{part.x, part.y, u0, v0}, {right, part.y, u1, v0}, {part.x, bottom, u0, v1}, {right, bottom, u1, v1}}},
                  0.0f);
    }
}

void DrawMixCellQuad(Gumo::P2P::SpriteSink& sink, const Gumo::P2P::CellRect& cell, Vec2 centre, Vec2 size, Vec2 scale,
                     uint16_t angle, bool applyScale, float frameStep, uint32_t animFrame) {
    Gumo::P2P::SpriteParams p;
    p.x = centre.x;
    p.y = centre.y;
    p.anchorX = size.x * 0.5f;
    p.anchorY = size.y * 0.5f;
    p.width = size.x;
    p.height = size.y;
    p.scaleX = applyScale ? scale.x : 1.0f;
    p.scaleY = applyScale ? scale.y : 1.0f;
    p.angle = angle;
    p.frameStep = frameStep;
    p.animFrame = animFrame;
    Gumo::P2P::DrawGumoSprite(sink, cell, p);
}

void DrawMixCellQuadTurned(Gumo::P2P::SpriteSink& sink, const Gumo::P2P::CellRect& cell, Vec2 topLeft, Vec2 size,
                           Vec2 scale, uint16_t angle, float depth) {
    Gumo::P2P::SpriteParams p;
    p.x = topLeft.x;
    p.y = topLeft.y;
    p.depth = depth;
    p.width = size.x;
    p.height = size.y;
    p.scaleX = scale.x;
    p.scaleY = scale.y;
    p.angle = angle;
    Gumo::P2P::DrawCellQuadRotated(sink, cell, p);
}

void DrawMixPiece(Gumo::P2P::SpriteSink& sink, const Operate::FallingRecord& record, const KlotanPiece* shape,
                  Vec2 position, Vec2 scale, const MixPieceStyle& style) {
    const uint32_t parts = record.PartCount();
    if (parts < kFewestPieceParts || parts > kMostPieceParts || style.cellTable == nullptr || style.skin == nullptr) {
        return;
    }
    if (parts == kMostPieceParts && record.ShapeCode() == Operate::kBlinkShapeCode && shape != nullptr) {
        DrawBlocksAsBlobs(sink, record, *shape, position, scale, style);
        return;
    }
    Gumo::P2P::PieceDraw piece;
    piece.word = record.shapeWord;
    for (uint32_t c = 0; c < kMostPieceParts; ++c) piece.colour[c] = record.colours[c];
    Gumo::P2P::PieceParams params;
    params.x = position.x;
    params.y = position.y;
    params.depth = style.depth;
    params.cellWidth = style.blobCell.x;
    params.cellHeight = style.blobCell.y;
    params.scaleX = scale.x;
    params.scaleY = scale.y;
    Gumo::P2P::DrawGumoPiece(sink, style.cellTable, *style.skin, style.animFrame, piece, params);
}

bool IsFourBlockRecord(const Operate::FallingRecord& record) {
    if (!record.IsBlockPiece()) return false;
    return record.ShapeCode() != Operate::kBlinkShapeCode || record.blinkPhase != 0;
}

}  // namespace KloGumo::P2P
