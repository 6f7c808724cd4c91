#include "src/overlay/klotan2p/klotan2p_draw_block.h"

#include <cmath>

#include "src/game/klotan/attack_tables.h"
#include "src/graphic/graphic.h"

namespace Klotan::P2P {
namespace {

constexpr uint16_t kCell = 36;
constexpr uint16_t kPieceStride = 44;
constexpr uint16_t kSheetTop = 4;
constexpr float kAnimationGap = 8.0f;
constexpr float kAnimationStep = 0.125f;
constexpr uint32_t kAnimationFrames = 4;
constexpr uint32_t kTopVisibleRow = 19;
constexpr uint32_t kItemCount = 10;
constexpr uint32_t kTrianglesBatch = 2;
constexpr float kScaleEpsilon = 1.1920929e-7f;

// Per skin column: the default sheet, then the animated skin's.
struct SkinCells {
    BlockCellRect piece7;
    BlockCellRect ghost;
    BlockCellRect pattern;
    BlockCellRect overlay;
    uint16_t smallIconY;
    BlockCellRect icon6;
    BlockCellRect icon7;
};
constexpr SkinCells kDefaultCells = {{444, 4, kCell, kCell}, {400, 4, kCell, kCell}, {472, 472, kCell, kCell},
                                     {364, 100, kCell, kCell}, 100, {4, 160, 92, 92}, {104, 160, 64, 64}};
constexpr SkinCells kAnimatedCells = {{464, 284, kCell, kCell}, {356, 48, kCell, kCell}, {356, 136, kCell, kCell},
                                      {356, 92, kCell, kCell}, 384, {400, 4, 92, 92}, {400, 104, 64, 60}};
constexpr BlockCellRect kMixedGarbage = {356, 4, kCell, kCell};
constexpr BlockCellRect kGarbage = {312, 4, kCell, kCell};
constexpr uint16_t kSmallIconSize = 52;
constexpr uint16_t kSmallIconX[6] = {4, 64, 124, 184, 244, 304};
// Top-left corners of the ten field items; each is 2 x 2 cells.
constexpr uint16_t kItemCorners[kItemCount][2] = {{436, 68}, {360, 68}, {4, 144},  {308, 144}, {384, 144},
                                                  {232, 144}, {72, 220}, {284, 68}, {156, 144}, {80, 144}};

}  // namespace

void EmitBlockQuad(Graphic& g, float left, float top, float right, float bottom, const BlockCellRect& cell,
                   float vShift) {
    const float u0 = cell.x;
    const float v0 = cell.y + vShift;
    const float u1 = u0 + cell.width;
    const float v1 = v0 + cell.height;
    const float corners[6][4] = {{left, top, u0, v0},    {right, top, u1, v0},  {left, bottom, u0, v1},
                                 {right, top, u1, v0},   {left, bottom, u0, v1}, {right, bottom, u1, v1}};
    for (const auto& c : corners) {
        g.TexCoordTexels(c[2], c[3]);
        g.Vertex3(c[0], c[1], 0.0f);
    }
}

void BlockSpriteTables::Load(uint32_t skin, bool filterActive) {
    Release();
    skin_ = skin;
    animated_ = skin == kAnimatedSkin && !filterActive;
    const SkinCells& cells = animated_ ? kAnimatedCells : kDefaultCells;
    for (uint16_t k = 0; k <= 6; ++k) mino_[k] = {static_cast<uint16_t>(4 + kPieceStride * k), kSheetTop, kCell, kCell};
    mino_[kKindPieceLast] = cells.piece7;
    mino_[kKindGhost] = cells.ghost;
    mino_[kKindMixedGarbage] = kMixedGarbage;
    mino_[kKindGarbage] = kGarbage;
    mino_[kKindPattern] = cells.pattern;
    overlay_ = cells.overlay;
    for (uint32_t i = 0; i < 6; ++i) warning_[i] = {kSmallIconX[i], cells.smallIconY, kSmallIconSize, kSmallIconSize};
    warning_[6] = cells.icon6;
    warning_[7] = cells.icon7;
    for (uint32_t item = 0; item < kItemCount; ++item) {
        const uint16_t x = kItemCorners[item][0];
        const uint16_t y = kItemCorners[item][1];
        items_[item * 4 + 0] = {x, y, kCell, kCell};
        items_[item * 4 + 1] = {static_cast<uint16_t>(x + kCell), y, kCell, kCell};
        items_[item * 4 + 2] = {x, static_cast<uint16_t>(y + kCell), kCell, kCell};
        items_[item * 4 + 3] = {static_cast<uint16_t>(x + kCell), static_cast<uint16_t>(y + kCell), kCell, kCell};
    }
    nonPosSlot_ = {true, {kCellSize, kCellSize}};
}

void BlockSpriteTables::Release() {
    skin_ = kNoSkin;
    animated_ = false;
    minoSlots_ = {};
    itemSlot_ = {};
    nonPosSlot_ = {};
    warningSetUp_ = false;
    warningScale_ = 1.0f;
}

uint32_t BlockSpriteTables::GetAnimationFrame(float frameCounter) const {
    if (!animated_) return 0;
    const auto frames = static_cast<int64_t>(frameCounter);
    return static_cast<uint32_t>(static_cast<int64_t>(static_cast<float>(frames) * kAnimationStep) % kAnimationFrames);
}

void BlockSpriteTables::SetupMinoRenders(uint32_t slot, float width, float height) {
    if (!IsLoaded() || slot >= kMinoSlots || minoSlots_[slot].setUp) return;
    minoSlots_[slot] = {true, {width, height}};
}

void BlockSpriteTables::SetupItemRenders(float width, float height) {
    if (!IsLoaded() || itemSlot_.setUp) return;
    itemSlot_ = {true, {width, height}};
}

void BlockSpriteTables::SetupOjamaWarningRenders(float scale) {
    if (!IsLoaded() || warningSetUp_) return;
    warningSetUp_ = true;
    warningScale_ = scale;
}

Vec2 BlockSpriteTables::GetMinoRenderSize(uint32_t slot) const {
    return slot < kMinoSlots ? minoSlots_[slot].size : Vec2{};
}

void BlockSpriteTables::DrawMinoCell(Graphic& g, const BlockCellRecord& record, uint32_t slot,
                                     uint32_t animationFrame) const {
    if (slot >= kMinoSlots) return;
    const Vec2 size = minoSlots_[slot].size;
    const BlockCellRect* cell = &overlay_;
    bool animates = false;
    if (record.mode == BlockCellRecord::kModeGhostOutline) {
        g.SetColor(1.0f, 1.0f, 1.0f);
    } else {
        const int32_t kind = record.mode == BlockCellRecord::kModeGhost ? kKindGhost : record.kind;
        if (kind < 0 || kind >= static_cast<int32_t>(kMinoCells)) return;
        animates = record.mode == BlockCellRecord::kModeNormal && animated_ && kind != kKindMixedGarbage &&
                   kind != kKindPattern;
        cell = &mino_[static_cast<uint32_t>(kind)];
        // The ghost takes the colour of the piece it previews; everything else is untinted.
        uint32_t colour = 0;
        if (kind == kKindGhost) {
            const uint32_t entry = record.kind >= 0 && record.kind < kKindGhost ? static_cast<uint32_t>(record.kind) : 0;
            colour = GetModeEffectValue(skin_, entry);
        }
        const Color tint = GetEntertainmentColor(colour);
        g.SetColor(tint.r, tint.g, tint.b);
    }
    g.SetAlpha(record.alpha);
    const float left = static_cast<float>(record.column) * size.x - 1.0f;
    const float top = -static_cast<float>(static_cast<int32_t>(kTopVisibleRow) - record.row) * size.y;
    const float shift = animates ? (cell->height + kAnimationGap) * static_cast<float>(animationFrame) : 0.0f;
    EmitBlockQuad(g, left, top, left + size.x, top - size.y, *cell, shift);
}

void BlockSpriteTables::DrawMinoSimple(Graphic& g, float x, float y, uint32_t kind, uint32_t slot,
                                       uint32_t animationFrame) const {
    if (slot >= kMinoSlots || kind >= kMinoCells) return;
    const Vec2 size = minoSlots_[slot].size;
    const BlockCellRect& cell = mino_[kind];
    const float shift = animated_ ? (cell.height + kAnimationGap) * static_cast<float>(animationFrame) : 0.0f;
    EmitBlockQuad(g, x, -y, x + size.x, -(y + size.y), cell, shift);
}

void BlockSpriteTables::DrawMinoNonPos(Graphic& g, uint32_t kind) const {
    if (kind >= kMinoCells) return;
    EmitBlockQuad(g, 0.0f, 0.0f, nonPosSlot_.size.x, -nonPosSlot_.size.y, mino_[kind], 0.0f);
}

void BlockSpriteTables::DrawItemCell(Graphic& g, const BlockCellRecord& record, uint32_t /*slot*/) const {
    const int32_t index = record.kind - kFirstItemKind;
    if (index < 0 || index >= static_cast<int32_t>(kItemCells)) return;
    const Vec2 size = itemSlot_.size;
    const float left = static_cast<float>(record.column) * size.x;
    const float top = -static_cast<float>(static_cast<int32_t>(kTopVisibleRow) - record.row) * size.y;
    EmitBlockQuad(g, left, top, left + size.x, top - size.y, items_[static_cast<uint32_t>(index)], 0.0f);
}

void BlockSpriteTables::DrawOjamaWarningIcon(Graphic& g, float x, float y, uint32_t icon) const {
    if (icon >= kWarningIcons) return;
    const BlockCellRect& cell = warning_[icon];
    const bool plain = std::fabs(warningScale_ - 1.0f) <= kScaleEpsilon;
    const float w = plain ? cell.width : cell.width * warningScale_;
    const float h = plain ? cell.height : cell.height * warningScale_;
    g.Begin(0);
    EmitBlockQuad(g, x, -y, x + w, -(y + h), cell, 0.0f);
    g.End();
}

}  // namespace Klotan::P2P
