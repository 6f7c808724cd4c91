#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"

class Graphic;

// The blob sprite drawing the field, next and effect displays share: cells cut from the
// current skin's sprite sheet (1,920 x 1,080 virtual screen, y down), drawn as textured quads
// through the legacy graphic, one quad per call and without allocation.
namespace Gumo::P2P {

// A sprite sheet rectangle in texels.
struct CellRect {
    float u = 0.0f;
    float v = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Sheets are authored for 64 x 60 cells; animation frames lie side by side.
inline constexpr float kAuthoredCellWidth = 64.0f;
inline constexpr float kAuthoredCellHeight = 60.0f;
inline constexpr float kFrameStepNormal = 72.0f;
inline constexpr float kFrameStepSmall = 48.0f;
inline constexpr float kFrameStepLarge = 136.0f;
inline constexpr float kFrameStepGiantSmall = 96.0f;
inline constexpr uint32_t kCellsPerColour = 32;
inline constexpr uint32_t kCellTableSize = 224;
// The answer of ColourBaseCell for anything that is not a blob colour: past every table.
inline constexpr uint32_t kNoColourCell = kCellTableSize;
// Large-blob parts at fixed distances from a colour's base cell.
inline constexpr uint32_t kFaceCell = 17;
inline constexpr uint32_t kPairBodyCell = 18;
inline constexpr uint32_t kTripleBodyCell = 19;
inline constexpr uint32_t kWidePairBodyCell = 20;
inline constexpr uint32_t kGiantCell = 21;
// The afterimage piece a blob's fall streak is drawn from.
inline constexpr uint32_t kStreakCell = 31;
inline constexpr int32_t kAnimatedSkin = 9;
inline constexpr uint16_t kQuarterTurn = 16384;

// 16-bit angles (65,536 a turn) from a table of 4,096 {sin, cos} pairs rounded to three
// decimals, one pair per 16 angle units.
struct SineCosine {
    float sin = 0.0f;
    float cos = 1.0f;
};
[[nodiscard]] SineCosine TableSineCosine(uint16_t angle);

// The skin a match draws with. The match scene holds it, so that two matches never share it.
class GumoSkinState {
public:
    static constexpr uint32_t kFaceEntryBytes = 8;
    static constexpr uint32_t kFaceRowBytes = 40;
    static constexpr uint32_t kAnimationFrames = 4;
    static constexpr uint32_t kFramesPerAnimationStep = 8;

    // Stores the skin, takes its face geometry and turns the skin animation on.
    void SetSkin(int32_t skin, const uint8_t* geometry);
    [[nodiscard]] int32_t GetSkin() const { return skin_; }
    void SetAnimationEnabled(bool on) { animate_ = on; }
    // The animated skin's frame (0..3) at a scene frame, else 0.
    [[nodiscard]] uint32_t GetAnimFrame(uint32_t sceneFrame) const;
    // The face entry of a colour (1..5) in a row (0 pairs, 1 triples, 2 wide pairs), the small
    // style's three rows after the normal ones.
    [[nodiscard]] const int8_t* GetFaceEntry(uint32_t colour, uint32_t row, bool small) const;

private:
    int32_t skin_ = 0;
    bool animate_ = true;
    std::array<int8_t, 240> faces_{};
};

// The cell tables of a skin; the animated skin keeps its own layout of the same sheet
// positions, so every style answers the one table of the sheet.
[[nodiscard]] const CellRect* GetCellTableNormal(int32_t skin);
[[nodiscard]] const CellRect* GetCellTableNormal2(int32_t skin);
[[nodiscard]] const CellRect* GetCellTableLarge(int32_t skin);
[[nodiscard]] const CellRect* GetCellTableLarge2(int32_t skin);
[[nodiscard]] const CellRect* GetDefaultSkinTable();
// The garbage warning icons of the skin sheet, kinds 1 (the largest unit) to 7 (one blob).
[[nodiscard]] const CellRect* GetWarningIconTable();

// One corner of a quad: screen position (y down) and texel coordinates.
struct SpriteCorner {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};
using SpriteQuad = std::array<SpriteCorner, 4>;  // top-left, top-right, bottom-left, bottom-right

// Where the primitives send their quads: the immediate strip or the quad batch of the legacy
// graphic, or a test's record.
class SpriteSink {
public:
    virtual ~SpriteSink() = default;
    virtual void Quad(const SpriteQuad& quad, float depth) = 0;
};

// Each quad as its own triangle strip (y negated for the graphic's y-up space).
class ImmediateSpriteSink final : public SpriteSink {
public:
    explicit ImmediateSpriteSink(Graphic& graphic) : graphic_(graphic) {}
    void Quad(const SpriteQuad& quad, float depth) override;

private:
    Graphic& graphic_;
};

// Quads appended to the graphic's quad batch; the caller opens and closes the batch, so that a
// whole field goes out in one draw.
class BatchedSpriteSink final : public SpriteSink {
public:
    explicit BatchedSpriteSink(Graphic& graphic) : graphic_(graphic) {}
    void Quad(const SpriteQuad& quad, float depth) override;

private:
    Graphic& graphic_;
};

// Passes on only what lies at or below a horizontal edge (y down): a quad wholly above is
// dropped, one across the edge is cut there with its texture coordinates cut alike, and the
// cut part goes out as one or two quads (a triangle as a quad with its last corner twice).
// Quads are taken as parallelograms, as every primitive here draws them.
class EdgeClippedSpriteSink final : public SpriteSink {
public:
    EdgeClippedSpriteSink(SpriteSink& target, float edgeY) : target_(target), edgeY_(edgeY) {}
    void Quad(const SpriteQuad& quad, float depth) override;

private:
    SpriteSink& target_;
    float edgeY_;
};

// The animated, scaled and turned sprite of DrawGumoSprite.
struct SpriteParams {
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    uint16_t angle = 0;
    float frameStep = 0.0f;
    uint32_t animFrame = 0;
};

// The rectangle (x, y)..(x + width, y + height) with the whole cell.
void DrawCellQuad(SpriteSink& sink, const CellRect& cell, float x, float y, float depth, float width, float height);
// The sprite's quad: animation frame offset in u, anchors scaled unless both scales are 1,
// corners turned about (x, y).
void DrawGumoSprite(SpriteSink& sink, const CellRect& cell, const SpriteParams& params);
// The plain rectangle, its horizontal texture coordinates exchanged when mirrored.
void DrawCellQuadFlipped(SpriteSink& sink, const CellRect& cell, float x, float y, float depth, float width,
                         float height, bool mirrored);
// The rectangle whose top-left corner is the centre less the anchor, turned about the centre.
void DrawCellQuadRotated(SpriteSink& sink, const CellRect& cell, const SpriteParams& params);

// A falling piece record as the next queue and the piece controller keep it: cell count in
// bits 8 and up of the word, shape in its low 4 bits, then the colours of its cells.
struct PieceDraw {
    uint32_t word = 0;
    uint32_t colour[4] = {};
};

struct PieceParams {
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    float cellWidth = kAuthoredCellWidth;
    float cellHeight = kAuthoredCellHeight;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    uint16_t angle = 0;
    uint16_t previousAngle = 0;
    bool small = false;
    uint32_t partMask = 0;  // 0 body and face, 1 body only, 2 face only
};

// Draws a piece of one to four cells from its record (large blobs for equal colours).
void DrawGumoPiece(SpriteSink& sink, const CellRect* table, const GumoSkinState& skin, uint32_t animFrame,
                   const PieceDraw& piece, const PieceParams& params);

// The face offset of a quadrant from a face entry, in pixels.
[[nodiscard]] Vec2 ComputeFaceOffset(const int8_t* entry, uint32_t quadrant, float halfWidth, float halfHeight,
                                     float unitX, float unitY);

// The base cell of a blob colour (1..5) on the sheet: the cell a field object of that colour
// kind shows, so that the next box and the field draw a colour alike; kNoColourCell otherwise.
[[nodiscard]] uint32_t ColourBaseCell(uint32_t colour);

}  // namespace Gumo::P2P
