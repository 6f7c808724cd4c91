#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"

namespace BigBang::P2P {

using Gumo::Vec2;

inline constexpr uint32_t kBurstRows = 20;
inline constexpr uint32_t kBurstColumns = 6;
inline constexpr int32_t kBurstArmDelay = 30;

// Pieces a burst shows for a player's attack units: more units, more pieces, 65 at most.
[[nodiscard]] uint32_t BurstPiecesForUnits(uint32_t units);

inline constexpr uint8_t kBurstSpriteFrames = 120;

// A rectangle of the four-block skin sheet, in texels.
struct BurstSprite {
    float u = 0.0f;
    float v = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Where a field sits on the screen, as one burst piece needs it.
struct BurstFieldGeometry {
    Vec2 cellOrigin;     // screen point of cell (0, 0)
    Vec2 fieldSize;      // unscaled field size of the draw frame
    Vec2 cellScale{1.0f, 1.0f};
    Vec2 cellSize;       // size of one garbage piece before scaling
    // A four-block player's pieces are its own garbage-warning icons: the small one they
    // start as and the large one whose size they take.
    bool klotan = false;
    BurstSprite smallIcon;
    BurstSprite largeIcon;
};

using BurstRandom = uint64_t (*)(uint16_t n);

// One garbage piece of a burst: it drops from above the field, turns at a random line and
// spirals into the field's centre while it shrinks away.
struct OjamaPiece {
    Vec2 pos;
    Vec2 vel;
    Vec2 fieldCentre;
    Vec2 cellSize;
    float turnLine = 0.0f;
    float releaseLine = 0.0f;
    float scale = 0.0f;
    float scaleStart = 0.0f;
    float scaleStep = 0.0f;
    float spiralFactor = 0.0f;
    int32_t turnDegrees = 0;
    // A four-block piece's sprite: its sheet rectangle and signed size (negative: drawn the
    // other way), changed every few seconds of spiralling.
    BurstSprite sprite;
    Vec2 spriteSize;
    BurstSprite smallIcon;
    BurstSprite largeIcon;
    uint8_t spriteTimer = 0;
    uint8_t column = 0;
    uint8_t phase = 0;
    bool releasedNext = false;
    bool active = false;
    bool emitted = false;
    bool klotan = false;
    bool mirrored = false;

    // Batch is the burst's row count so far; a four-player field shrinks by a fixed step.
    void Launch(const BurstFieldGeometry& field, uint32_t batch, uint8_t column, BurstRandom random,
                bool fixedScaleStep);
    // One frame of motion; a piece whose scale runs out ends and lets the next row go. A
    // four-block piece draws its next sprite from the random (none without one).
    void Step(BurstRandom random = nullptr);
    void Clear();
};

// A player's burst: rows of six pieces released one after another as the row before falls
// past its release line, the last row short when the count runs out.
class OjamaBurst {
public:
    OjamaBurst();
    // Arms a burst for the units (0 units: nothing is shown and the burst is idle at once).
    void Arm(uint32_t units);
    void Reset();
    // One frame; hasField tells whether the player's field can be shown (a piece that cannot
    // be launched still counts as released).
    void Step(const BurstFieldGeometry& field, bool hasField, BurstRandom random, bool fixedScaleStep);
    [[nodiscard]] bool IsIdle() const;

    [[nodiscard]] int32_t Delay() const { return delay_; }
    [[nodiscard]] uint32_t ToEmit() const { return toEmit_; }
    [[nodiscard]] uint16_t RowsEmitted() const { return rowsEmitted_; }
    [[nodiscard]] uint8_t RowCursor() const { return rowCursor_; }
    [[nodiscard]] const OjamaPiece& Piece(uint32_t row, uint32_t column) const { return pieces_[row][column]; }
    [[nodiscard]] OjamaPiece& Piece(uint32_t row, uint32_t column) { return pieces_[row][column]; }

private:
    void ReleaseRow(const BurstFieldGeometry& field, bool hasField, BurstRandom random, bool fixedScaleStep);

    std::array<std::array<OjamaPiece, kBurstColumns>, kBurstRows> pieces_{};
    uint32_t toEmit_ = 0;
    int32_t delay_ = 0;
    uint16_t rowsEmitted_ = 0;
    uint8_t rowCursor_ = 0;
};

}  // namespace BigBang::P2P
