#include "src/overlay/bigbang2p/ojama_burst.h"

#include <algorithm>
#include <cmath>

#include "src/system/table_sin_cos.h"

namespace BigBang::P2P {
namespace {
constexpr uint32_t kBurstPieceTable[10] = {15, 25, 30, 35, 40, 45, 50, 55, 60, 65};
constexpr uint32_t kBurstUnitsPerStep = 20;
constexpr float kBurstFallSpeed = 22.5f;
constexpr float kBurstShrinkPerFrame = 0.0125f;
constexpr float kBurstTurnBand = 0.2f;
constexpr float kBurstNearDistance = 30.0f;
constexpr int32_t kBurstFarTurn = 25;
constexpr int32_t kBurstNearTurn = 30;
constexpr float kBurstFarPull = 0.4f;
constexpr float kBurstNearPull = 0.3f;
constexpr float kBurstDrift = 1.01f;
constexpr int32_t kBurstAngleUnitsPerDegree = 182;
constexpr int32_t kBurstHalfTurn = 32768;
constexpr uint32_t kBurstEarlyBatches = 4;
constexpr uint16_t kBurstSpriteChoices = 5;

// The look a spiralling four-block piece turns to: the small icon, or the large one upright,
// flipped or turned about.
void ChooseBurstSprite(OjamaPiece& piece, uint64_t choice) {
    const Vec2 large{piece.largeIcon.width, piece.largeIcon.height};
    piece.sprite = piece.largeIcon;
    switch (choice) {
        case 0:
            piece.sprite = piece.smallIcon;
            piece.spriteSize = {piece.smallIcon.width, piece.smallIcon.height};
            piece.mirrored = false;
            break;
        case 1: piece.spriteSize = large; piece.mirrored = false; break;
        case 2: piece.spriteSize = {-large.x, -large.y}; piece.mirrored = true; break;
        case 3: piece.spriteSize = large; piece.mirrored = true; break;
        default: piece.spriteSize = {-large.x, -large.y}; piece.mirrored = false; break;
    }
}
}  // namespace

uint32_t BurstPiecesForUnits(uint32_t units) {
    return kBurstPieceTable[std::min<uint32_t>(units / kBurstUnitsPerStep, 9)];
}

void OjamaPiece::Clear() { *this = OjamaPiece{}; }

void OjamaPiece::Launch(const BurstFieldGeometry& field, uint32_t batch, uint8_t pieceColumn, BurstRandom random,
                        bool fixedScaleStep) {
    Clear();
    column = pieceColumn;
    klotan = field.klotan;
    cellSize = klotan ? Vec2{field.largeIcon.width, field.largeIcon.height} : field.cellSize;
    if (klotan) {
        smallIcon = field.smallIcon;
        largeIcon = field.largeIcon;
        sprite = smallIcon;
        spriteSize = {smallIcon.width, smallIcon.height};
    }
    const float width = field.fieldSize.x * field.cellScale.x;
    fieldCentre = {field.cellOrigin.x + width / 2.0f, field.cellOrigin.y + field.fieldSize.y * field.cellScale.y / 2.0f};
    scaleStart = scale = field.cellScale.x;
    scaleStep = fixedScaleStep ? kBurstShrinkPerFrame : scale * kBurstShrinkPerFrame;
    pos = {field.cellOrigin.x + static_cast<float>(column) * width / static_cast<float>(kBurstColumns),
           field.cellOrigin.y - cellSize.y * scale};
    const float band = field.fieldSize.y * kBurstTurnBand;
    const auto spread = static_cast<uint16_t>(std::clamp(band, 0.0f, 65535.0f));
    turnLine = pos.y + scale * (static_cast<float>(random(spread)) + band);
    const float rowsAhead = batch < kBurstEarlyBatches ? static_cast<float>(batch) * 0.5f : 1.5f;
    releaseLine = pos.y + std::trunc((rowsAhead + 1.0f) * cellSize.y * scale);
    active = true;
    vel = {0.0f, kBurstFallSpeed};
}

void OjamaPiece::Step(BurstRandom random) {
    const float shrink = scaleStart - scale;
    const Vec2 home{fieldCentre.x - shrink * cellSize.x, fieldCentre.y + shrink * cellSize.y / 2.0f};
    if (pos.y > releaseLine) releasedNext = true;
    if (phase == 0) {
        if (pos.y > turnLine) phase = 1;
    } else {
        const Vec2 d{home.x - pos.x, home.y - pos.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const bool far = length >= kBurstNearDistance;
        turnDegrees = far ? kBurstFarTurn : kBurstNearTurn;
        spiralFactor = far ? kBurstFarPull : kBurstNearPull;
        if (klotan && random != nullptr) {
            if (spriteTimer == 0) {
                ChooseBurstSprite(*this, random(kBurstSpriteChoices));
                spriteTimer = kBurstSpriteFrames;
            } else {
                --spriteTimer;
            }
        }
        // At the centre there is no direction left to pull in: the piece only shrinks.
        const Vec2 u = length > 0.0f ? Vec2{d.x / length, d.y / length} : Vec2{};
        const auto theta = static_cast<uint16_t>(turnDegrees * kBurstAngleUnitsPerDegree + kBurstHalfTurn);
        const float s = Platform::TableSin(theta);
        const float c = Platform::TableCos(theta);
        const float k = length * spiralFactor;
        vel = {k * (kBurstDrift * u.x + (u.x * c - u.y * s)), k * (kBurstDrift * u.y + (u.y * c + u.x * s))};
        scale -= scaleStep;
    }
    pos.x += vel.x;
    pos.y += vel.y;
}

OjamaBurst::OjamaBurst() = default;

void OjamaBurst::Arm(uint32_t units) {
    rowCursor_ = 0;
    rowsEmitted_ = 0;
    if (units == 0) {
        delay_ = 0;
        toEmit_ = 0;
        return;
    }
    delay_ = kBurstArmDelay;
    toEmit_ = BurstPiecesForUnits(units);
    pieces_[0][0].releasedNext = true;
}

void OjamaBurst::Reset() {
    toEmit_ = 0;
    delay_ = 0;
    rowsEmitted_ = 0;
    rowCursor_ = 0;
    for (auto& row : pieces_) {
        for (OjamaPiece& piece : row) piece.Clear();
    }
}

void OjamaBurst::ReleaseRow(const BurstFieldGeometry& field, bool hasField, BurstRandom random, bool fixedScaleStep) {
    rowCursor_ = static_cast<uint8_t>((rowCursor_ + 1) % kBurstRows);
    for (uint8_t column = 0; column < kBurstColumns && toEmit_ != 0; ++column) {
        OjamaPiece& piece = pieces_[rowCursor_][column];
        if (hasField) {
            piece.Launch(field, rowsEmitted_, column, random, fixedScaleStep);
            piece.emitted = true;
        } else {
            // Nothing to fly over: the piece counts as shown, so the rows after it still go
            // and the burst ends instead of waiting for a row that never falls.
            piece.Clear();
            piece.releasedNext = true;
        }
        --toEmit_;
    }
    ++rowsEmitted_;
}

void OjamaBurst::Step(const BurstFieldGeometry& field, bool hasField, BurstRandom random, bool fixedScaleStep) {
    if (delay_ > 0) {
        --delay_;
        return;
    }
    if (toEmit_ != 0 && pieces_[rowCursor_][0].releasedNext) ReleaseRow(field, hasField, random, fixedScaleStep);
    for (auto& row : pieces_) {
        for (OjamaPiece& piece : row) {
            if (!piece.active) continue;
            piece.Step(random);
            if (piece.scale < 0.0f) {
                piece.scale = 0.0f;
                piece.releasedNext = true;
                piece.active = false;
                piece.emitted = false;
            }
        }
    }
}

bool OjamaBurst::IsIdle() const {
    if (delay_ != 0 || toEmit_ != 0) return false;
    for (const auto& row : pieces_) {
        for (const OjamaPiece& piece : row) {
            if (piece.active) return false;
        }
    }
    return true;
}

}  // namespace BigBang::P2P
