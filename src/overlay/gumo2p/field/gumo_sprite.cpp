#include "src/overlay/gumo2p/field/gumo_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "src/game/gumo/gumo_sprite_table.h"
#include "src/game/match/operate/operate_rotation.h"
#include "src/graphic/graphic.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kTableSteps = 4096;
constexpr uint32_t kAngleUnitsPerStep = 16;
constexpr float kTableRounding = 1000.0f;
constexpr uint32_t kSheetColumns = 32;
constexpr float kCellPitchX = 72.0f;
constexpr float kCellPitchY = 68.0f;
constexpr float kCellMargin = 4.0f;
constexpr float kLargeAreaTop = 6.0f * kCellPitchY;
constexpr float kLargeRowPitch = 128.0f;
constexpr uint32_t kBlobColours = 5;
// Skins whose wide pair is drawn from the pair body and centred half a cell off.
constexpr int32_t kWideFromPairSkins[] = {5, 11, 14};

bool IsWideFromPairSkin(int32_t skin) {
    for (const int32_t s : kWideFromPairSkins) {
        if (s == skin) return true;
    }
    return false;
}

bool IsUnitScale(float x, float y) {
    constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
    return std::fabs(x - 1.0f) <= kEpsilon && std::fabs(y - 1.0f) <= kEpsilon;
}

struct SheetTable {
    std::array<CellRect, kCellTableSize> cells{};
};

// Every cell on a 72 x 68 pitch, 32 to a row from cell 0, with the large parts of each colour (face,
// pair, triple, wide pair and giant bodies) in a band of their own below the cells.
SheetTable BuildSheetTable() {
    SheetTable table;
    for (uint32_t i = 0; i < kCellTableSize; ++i) {
        const uint32_t row = i / kSheetColumns;
        const uint32_t column = i % kSheetColumns;
        table.cells[i] = {static_cast<float>(column) * kCellPitchX + kCellMargin,
                          static_cast<float>(row) * kCellPitchY + kCellMargin, kAuthoredCellWidth, kAuthoredCellHeight};
    }
    for (uint32_t colour = 1; colour <= kBlobColours; ++colour) {
        const uint32_t base = ColourBaseCell(colour);
        const float top = kLargeAreaTop + static_cast<float>(colour - 1) * kLargeRowPitch + kCellMargin;
        table.cells[base + kFaceCell] = {kCellMargin, top, 64.0f, 60.0f};
        table.cells[base + kPairBodyCell] = {72.0f + kCellMargin, top, 64.0f, 120.0f};
        table.cells[base + kTripleBodyCell] = {144.0f + kCellMargin, top, 128.0f, 120.0f};
        table.cells[base + kWidePairBodyCell] = {280.0f + kCellMargin, top, 128.0f, 60.0f};
        table.cells[base + kGiantCell] = {416.0f + kCellMargin, top, 128.0f, 120.0f};
    }
    return table;
}

const SheetTable& Sheet() {
    static const SheetTable table = BuildSheetTable();
    return table;
}

// Evaluated by the compiler (it folds the sine, cosine and rounding), so that no process
// pays for the table at run time.
constexpr std::array<SineCosine, kTableSteps> BuildSineTable() {
    std::array<SineCosine, kTableSteps> table{};
    for (uint32_t i = 0; i < kTableSteps; ++i) {
        const double radians = 2.0 * std::numbers::pi * static_cast<double>(i) / kTableSteps;
        table[i].sin = static_cast<float>(std::round(std::sin(radians) * kTableRounding) / kTableRounding);
        table[i].cos = static_cast<float>(std::round(std::cos(radians) * kTableRounding) / kTableRounding);
    }
    return table;
}

// Turns (a, b) about (cx, cy) the way every sprite of the displays turns.
void Turn(float cx, float cy, SineCosine t, float* a, float* b) {
    const float dx = *a - cx;
    const float dy = *b - cy;
    *a = dx * t.cos + dy * t.sin + cx;
    *b = dy * t.cos - dx * t.sin + cy;
}

SpriteQuad TurnedQuad(const SpriteParams& p, float left, float top, float right, float bottom, float s0, float s1,
                      float t0, float t1) {
    SpriteQuad quad{{{left, top, s0, t0}, {right, top, s1, t0}, {left, bottom, s0, t1}, {right, bottom, s1, t1}}};
    if (p.angle != 0) {
        const SineCosine t = TableSineCosine(p.angle);
        for (SpriteCorner& corner : quad) Turn(p.x, p.y, t, &corner.x, &corner.y);
    }
    return quad;
}

Vec2 RotateVector(Vec2 v, uint16_t angle) {
    const SineCosine t = TableSineCosine(angle);
    return {v.x * t.cos + v.y * t.sin, v.y * t.cos - v.x * t.sin};
}

struct PieceContext {
    SpriteSink& sink;
    const CellRect* table;
    const GumoSkinState& skin;
    uint32_t animFrame;
    const PieceParams& p;
    float w;
    float h;
    Vec2 centre;
};

float NormalFrameStep(const PieceContext& c) {
    if (c.skin.GetSkin() == kAnimatedSkin) return kFrameStepNormal;
    return c.p.small ? kFrameStepSmall : kFrameStepNormal;
}

// One cell of the piece at a point, cell-sized and anchored at its centre.
void DrawSingle(const PieceContext& c, uint32_t colour, Vec2 at) {
    const uint32_t base = ColourBaseCell(colour);
    if (base == kNoColourCell) return;
    const CellRect& cell = c.table[base];
    SpriteParams sprite;
    sprite.x = at.x;
    sprite.y = at.y;
    sprite.depth = c.p.depth;
    sprite.anchorX = c.w * 0.5f;
    sprite.anchorY = c.h * 0.5f;
    sprite.width = c.w;
    sprite.height = c.h;
    sprite.frameStep = kFrameStepNormal;
    sprite.animFrame = c.animFrame;
    DrawGumoSprite(c.sink, cell, sprite);
}

Vec2 PartPoint(const PieceContext& c, uint32_t part, uint16_t angle) {
    const Vec2 offset = Operate::OperateRotation::PartDrawOffset(angle, part);
    return {c.centre.x + offset.x * c.w, c.centre.y + offset.y * c.h};
}

// The body of a large blob and its face, interpolated between the quadrants of the previous
// and the current angle.
void DrawLargeBlob(const PieceContext& c, uint32_t colour, uint32_t bodyOffset, uint32_t faceRow, Vec2 at,
                   uint16_t angle, float anchorXFraction, float frameStep) {
    const uint32_t base = ColourBaseCell(colour);
    if (base == kNoColourCell) return;
    const CellRect& body = c.table[base + bodyOffset];
    const float scaleX = c.p.cellWidth / kAuthoredCellWidth;
    const float scaleY = c.p.cellHeight / kAuthoredCellHeight;
    const float bodyWidth = body.width * scaleX * c.p.scaleX;
    const float bodyHeight = body.height * scaleY * c.p.scaleY;
    if (c.p.partMask == 0 || c.p.partMask == 1) {
        SpriteParams sprite;
        sprite.x = at.x;
        sprite.y = at.y;
        sprite.depth = c.p.depth;
        sprite.anchorX = bodyWidth * anchorXFraction;
        sprite.anchorY = bodyHeight * 0.75f;
        sprite.width = bodyWidth;
        sprite.height = bodyHeight;
        sprite.angle = static_cast<uint16_t>(-angle);
        sprite.frameStep = frameStep;
        sprite.animFrame = c.animFrame;
        DrawGumoSprite(c.sink, body, sprite);
    }
    if (c.p.partMask != 0 && c.p.partMask != 2) return;
    const int8_t* entry = c.skin.GetFaceEntry(colour, faceRow, c.p.small);
    const uint32_t q1 = static_cast<uint32_t>(c.p.previousAngle / kQuarterTurn) & 3u;
    const uint32_t q2 = static_cast<uint32_t>(angle / kQuarterTurn) & 3u;
    const float halfW = bodyWidth * 0.5f;
    const float halfH = bodyHeight * 0.5f;
    const Vec2 a = ComputeFaceOffset(entry, q1, halfW, halfH, scaleX, scaleY);
    const Vec2 b = ComputeFaceOffset(entry, q2, halfW, halfH, scaleX, scaleY);
    const float t = static_cast<float>(static_cast<uint16_t>(angle - c.p.previousAngle) % kQuarterTurn) / 64.0f;
    const Vec2 offset{a.x + (b.x - a.x) * t / 256.0f, a.y + (b.y - a.y) * t / 256.0f};
    const Vec2 turned = RotateVector(offset, static_cast<uint16_t>(-angle));
    const CellRect& face = c.table[base + kFaceCell];
    SpriteParams sprite;
    sprite.x = at.x + turned.x - halfW;
    sprite.y = at.y + turned.y - halfH;
    sprite.depth = c.p.depth;
    sprite.width = face.width * scaleX * c.p.scaleX;
    sprite.height = face.height * scaleY * c.p.scaleY;
    sprite.anchorX = sprite.width * 0.5f;
    sprite.anchorY = sprite.height * 0.5f;
    sprite.frameStep = frameStep;
    sprite.animFrame = c.animFrame;
    DrawGumoSprite(c.sink, face, sprite);
}

void DrawLargePair(const PieceContext& c, uint32_t colour, Vec2 at, uint16_t angle) {
    DrawLargeBlob(c, colour, kPairBodyCell, 0, at, angle, 0.5f, NormalFrameStep(c));
}

void DrawLargeTriple(const PieceContext& c, uint32_t colour, Vec2 at, uint16_t angle) {
    const float step = c.skin.GetSkin() == kAnimatedSkin ? kFrameStepNormal : NormalFrameStep(c) * 2.0f;
    DrawLargeBlob(c, colour, kTripleBodyCell, 1, at, angle, 0.25f, step);
}

void DrawLargePairWide(const PieceContext& c, uint32_t colour, Vec2 at, uint16_t angle) {
    const bool fromPair = IsWideFromPairSkin(c.skin.GetSkin());
    DrawLargeBlob(c, colour, fromPair ? kPairBodyCell : kWidePairBodyCell, fromPair ? 0 : 2, at, angle, 0.5f,
                  NormalFrameStep(c));
}

// The half-cell vector (w / 2, -h / 2) turned by the negated angle and a number of quarters.
Vec2 QuarterPoint(const PieceContext& c, uint16_t angle, uint32_t quarters) {
    const Vec2 half{c.w * 0.5f, -c.h * 0.5f};
    const Vec2 v = RotateVector(half, static_cast<uint16_t>(-angle + quarters * kQuarterTurn));
    return {c.centre.x + v.x, c.centre.y + v.y};
}

void DrawFourCells(const PieceContext& c, const PieceDraw& piece, uint32_t shape) {
    const uint16_t angle = c.p.angle;
    switch (shape) {
        case 0: {
            const uint32_t base = ColourBaseCell(piece.colour[0]);
            if (base == kNoColourCell) return;
            SpriteParams sprite;
            sprite.x = c.p.x + c.w;
            sprite.y = c.p.y - c.h * 0.25f;
            sprite.depth = c.p.depth;
            const CellRect& giant = c.table[base + kGiantCell];
            sprite.width = giant.width * c.p.cellWidth / kAuthoredCellWidth * c.p.scaleX;
            sprite.height = giant.height * c.p.cellHeight / kAuthoredCellHeight * c.p.scaleY;
            sprite.anchorX = sprite.width * 0.5f;
            sprite.anchorY = sprite.height * 0.5f;
            sprite.frameStep = c.p.small && c.skin.GetSkin() != kAnimatedSkin ? kFrameStepGiantSmall : kFrameStepLarge;
            sprite.animFrame = c.animFrame;
            DrawGumoSprite(c.sink, giant, sprite);
            return;
        }
        case 1: {
            const float shift = IsWideFromPairSkin(c.skin.GetSkin()) ? 0.5f : 1.0f / 3.0f;
            const Vec2 back = RotateVector({0.0f, c.h * shift}, static_cast<uint16_t>(-angle));
            DrawLargePairWide(c, piece.colour[0], {c.centre.x - back.x, c.centre.y - back.y}, angle);
            if (piece.colour[2] != 0) {
                const uint16_t opposite = static_cast<uint16_t>(angle + 2 * kQuarterTurn);
                const Vec2 other = RotateVector({0.0f, c.h * shift}, static_cast<uint16_t>(-opposite));
                DrawLargePairWide(c, piece.colour[2], {c.centre.x - other.x, c.centre.y - other.y}, opposite);
            }
            return;
        }
        case 2:
            DrawLargePair(c, piece.colour[0], c.centre, angle);
            DrawSingle(c, piece.colour[3], QuarterPoint(c, angle, 0));
            DrawSingle(c, piece.colour[2], QuarterPoint(c, angle, 1));
            return;
        case 3:
            DrawLargeTriple(c, piece.colour[0], c.centre, angle);
            DrawSingle(c, piece.colour[3], PartPoint(c, 1, angle));
            return;
        default: {
            const uint32_t order[4] = {piece.colour[0], piece.colour[1], piece.colour[3], piece.colour[2]};
            for (uint32_t i = 0; i < 4; ++i) DrawSingle(c, order[i], QuarterPoint(c, angle, 2 + i));
            return;
        }
    }
}

}  // namespace

SineCosine TableSineCosine(uint16_t angle) {
    static constexpr std::array<SineCosine, kTableSteps> kTable = BuildSineTable();
    return kTable[angle / kAngleUnitsPerStep];
}

void GumoSkinState::SetSkin(int32_t skin, const uint8_t* geometry) {
    skin_ = skin;
    animate_ = true;
    if (geometry != nullptr) {
        std::memcpy(faces_.data(), geometry, faces_.size());
    } else {
        faces_.fill(0);
    }
}

uint32_t GumoSkinState::GetAnimFrame(uint32_t sceneFrame) const {
    if (skin_ != kAnimatedSkin || !animate_) return 0;
    return (sceneFrame / kFramesPerAnimationStep) % kAnimationFrames;
}

const int8_t* GumoSkinState::GetFaceEntry(uint32_t colour, uint32_t row, bool small) const {
    const uint32_t c = colour >= 1 && colour <= kBlobColours ? colour - 1 : 0;
    const uint32_t r = (row < 3 ? row : 0) + (small ? 3 : 0);
    return &faces_[r * kFaceRowBytes + c * kFaceEntryBytes];
}

const CellRect* GetCellTableNormal(int32_t /*skin*/) { return Sheet().cells.data(); }
const CellRect* GetCellTableNormal2(int32_t /*skin*/) { return Sheet().cells.data(); }
const CellRect* GetCellTableLarge(int32_t /*skin*/) { return Sheet().cells.data(); }
const CellRect* GetCellTableLarge2(int32_t /*skin*/) { return Sheet().cells.data(); }
const CellRect* GetDefaultSkinTable() { return Sheet().cells.data(); }

const CellRect* GetWarningIconTable() {
    // Below the large blobs: the largest unit's picture at its own size, then six cells.
    static constexpr CellRect kIcons[7] = {{4, 1052, 128, 120}, {140, 1052, 64, 60}, {212, 1052, 64, 60},
                                           {284, 1052, 64, 60}, {356, 1052, 64, 60}, {428, 1052, 64, 60},
                                           {500, 1052, 64, 60}};
    return kIcons;
}

uint32_t ColourBaseCell(uint32_t colour) {
    return IsColorKind(colour) ? GetObjSpriteCell(static_cast<int32_t>(colour)) : kNoColourCell;
}

void ImmediateSpriteSink::Quad(const SpriteQuad& quad, float depth) {
    graphic_.Begin(Graphic::kTriangleStrip);
    for (const SpriteCorner& corner : quad) {
        graphic_.TexCoordTexels(corner.u, corner.v);
        graphic_.Vertex3(corner.x, -corner.y, depth);
    }
    graphic_.End();
}

void BatchedSpriteSink::Quad(const SpriteQuad& quad, float depth) {
    for (const SpriteCorner& corner : quad) graphic_.AddQuadVertex(corner.x, -corner.y, depth, corner.u, corner.v);
}

void EdgeClippedSpriteSink::Quad(const SpriteQuad& quad, float depth) {
    // Walk the quad's outline (top-left, top-right, bottom-right, bottom-left) and keep the
    // side below the edge; a parallelogram's texture coordinates are linear along its sides.
    const SpriteCorner ring[4] = {quad[0], quad[1], quad[3], quad[2]};
    float top = ring[0].y;
    float bottom = ring[0].y;
    for (const SpriteCorner& c : ring) {
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    if (top >= edgeY_) {
        target_.Quad(quad, depth);
        return;
    }
    if (bottom <= edgeY_) return;
    // A corner on the edge counts as outside: it comes back as the cut of a side going in.
    std::array<SpriteCorner, 5> kept{};
    uint32_t count = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const SpriteCorner& a = ring[i];
        const SpriteCorner& b = ring[(i + 1) % 4];
        const bool aIn = a.y > edgeY_;
        const bool bIn = b.y > edgeY_;
        if (aIn) kept[count++] = a;
        if (aIn != bIn && count < kept.size()) {
            const float t = (edgeY_ - a.y) / (b.y - a.y);
            kept[count++] = {a.x + (b.x - a.x) * t, edgeY_, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
        }
    }
    // A quad goes out as the triangles (0, 1, 2) and (1, 2, 3).
    if (count == 3) {
        target_.Quad({{kept[0], kept[1], kept[2], kept[2]}}, depth);
    } else if (count == 4) {
        target_.Quad({{kept[0], kept[1], kept[3], kept[2]}}, depth);
    } else if (count == 5) {
        target_.Quad({{kept[0], kept[1], kept[4], kept[2]}}, depth);
        target_.Quad({{kept[2], kept[3], kept[4], kept[4]}}, depth);
    }
}

void DrawCellQuad(SpriteSink& sink, const CellRect& cell, float x, float y, float depth, float width, float height) {
    const float s1 = cell.u + cell.width;
    const float t1 = cell.v + cell.height;
    sink.Quad({{{x, y, cell.u, cell.v}, {x + width, y, s1, cell.v}, {x, y + height, cell.u, t1},
                {x + width, y + height, s1, t1}}},
              depth);
}

void DrawGumoSprite(SpriteSink& sink, const CellRect& cell, const SpriteParams& p) {
    const float s0 = static_cast<float>(p.animFrame) * p.frameStep + cell.u;
    const float s1 = s0 + cell.width;
    float anchorX = p.anchorX;
    float anchorY = p.anchorY;
    if (!IsUnitScale(p.scaleX, p.scaleY)) {
        anchorX *= p.scaleX;
        anchorY *= p.scaleY;
    }
    const float left = p.x - anchorX;
    const float top = p.y - anchorY;
    sink.Quad(TurnedQuad(p, left, top, left + p.width * p.scaleX, top + p.height * p.scaleY, s0, s1, cell.v,
                         cell.v + cell.height),
              p.depth);
}

void DrawCellQuadFlipped(SpriteSink& sink, const CellRect& cell, float x, float y, float depth, float width,
                         float height, bool mirrored) {
    SpriteParams p;
    p.x = x;
    p.y = y;
    p.depth = depth;
    p.width = width;
    p.height = height;
    if (!mirrored) {
        DrawGumoSprite(sink, cell, p);
        return;
    }
    const float s0 = cell.u + cell.width;
    const float s1 = cell.u;
    sink.Quad(TurnedQuad(p, x, y, x + width, y + height, s0, s1, cell.v, cell.v + cell.height), depth);
}

void DrawCellQuadRotated(SpriteSink& sink, const CellRect& cell, const SpriteParams& p) {
    float anchorX = p.anchorX;
    float anchorY = p.anchorY;
    float width = p.width;
    float height = p.height;
    if (!IsUnitScale(p.scaleX, p.scaleY)) {
        anchorX *= p.scaleX;
        anchorY *= p.scaleY;
        width *= p.scaleX;
        height *= p.scaleY;
    }
    const float left = p.x - anchorX;
    const float top = p.y - anchorY;
    sink.Quad(TurnedQuad(p, left, top, left + width, top + height, cell.u, cell.u + cell.width, cell.v,
                         cell.v + cell.height),
              p.depth);
}

Vec2 ComputeFaceOffset(const int8_t* e, uint32_t quadrant, float halfWidth, float halfHeight, float unitX,
                       float unitY) {
    const auto at = [&](int i) { return static_cast<float>(e[i]) * 4.0f; };
    switch (quadrant & 3u) {
        case 0: return {at(0) * unitX + halfWidth, at(1) * unitY + halfHeight};
        case 1: return {at(3) * unitX + halfHeight, -halfWidth - at(2) * unitY};
        case 2: return {-halfWidth - at(4) * unitX, -halfHeight - at(5) * unitY};
        default: return {-halfHeight - at(7) * unitX, at(6) * unitY + halfWidth};
    }
}

void DrawGumoPiece(SpriteSink& sink, const CellRect* table, const GumoSkinState& skin, uint32_t animFrame,
                   const PieceDraw& piece, const PieceParams& p) {
    if (table == nullptr) return;
    const float w = p.cellWidth * p.scaleX;
    const float h = p.cellHeight * p.scaleY;
    const PieceContext c{sink, table, skin, animFrame, p, w, h, {p.x + w * 0.5f, p.y + h * 0.5f}};
    const uint32_t count = piece.word >> 8;
    const uint32_t shape = piece.word & 0xFu;
    switch (count) {
        case 1:
            DrawSingle(c, piece.colour[0], c.centre);
            return;
        case 2:
            if (shape == 0 && piece.colour[0] == piece.colour[1]) {
                DrawLargePair(c, piece.colour[0], c.centre, p.angle);
                return;
            }
            DrawSingle(c, piece.colour[0], c.centre);
            DrawSingle(c, piece.colour[1], PartPoint(c, 1, p.angle));
            return;
        case 3:
            if (piece.colour[0] == piece.colour[1] && piece.colour[1] == piece.colour[2]) {
                DrawLargeTriple(c, piece.colour[0], c.centre, p.angle);
                return;
            }
            DrawLargePair(c, piece.colour[0], c.centre,
                          shape == 0 ? p.angle : static_cast<uint16_t>(p.angle + kQuarterTurn));
            DrawSingle(c, shape == 0 ? piece.colour[2] : piece.colour[1], PartPoint(c, 2, p.angle));
            return;
        case 4:
            DrawFourCells(c, piece, shape);
            return;
        default:
            return;
    }
}

}  // namespace Gumo::P2P
