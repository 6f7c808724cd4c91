// The four-block brains' playfield scoring as it was before the search worked on bit masks:
// cell by cell on a playfield model, every scan from a column's top down. The search tests
// hold the brains' choices against it.
#pragma once
#include <algorithm>
#include <cstdint>

#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/playfield_interface.h"

namespace KlotanReference {

using Klotan::kCellEmpty;
using Klotan::KlotanPlayfield;

// What the scoring reads of the brain.
struct ScoringRules {
    int32_t top = 20;
    int32_t danger = 0;
    uint8_t comType = 1;
    uint8_t minLines = 0;
    bool skillPreset = false;
};

// The placement being scored.
struct Placement {
    int32_t type = 0;
    int32_t rotation = 0;
    int32_t lowest = 0;  // its lowest block's row
    bool spin = false;
};

constexpr int32_t kQuadScore = 110000;

// Removes the playfield's full rows (rows above move down); a full row holding an item
// empties every item cell. Answers the rows removed.
inline int32_t RemoveFullRows(KlotanPlayfield* playfield) {
    const int32_t width = playfield->GetWidth();
    const int32_t height = playfield->GetHeight();
    int32_t removed = 0;
    bool items = false;
    for (int32_t r = 0; r < height;) {
        if (!playfield->IsRowFull(r)) {
            ++r;
            continue;
        }
        for (int32_t c = 0; c < width; ++c) {
            const int32_t value = playfield->GetCell(c, r);
            if (value >= 11 && value <= 50) items = true;
        }
        for (int32_t rr = r; rr + 1 < height; ++rr) {
            for (int32_t c = 0; c < width; ++c) playfield->SetCell(c, rr, playfield->GetCell(c, rr + 1));
        }
        for (int32_t c = 0; c < width; ++c) playfield->SetCell(c, height - 1, kCellEmpty);
        ++removed;
    }
    if (items) {
        for (int32_t c = 0; c < width; ++c) {
            for (int32_t r = 0; r < height; ++r) {
                const int32_t value = playfield->GetCell(c, r);
                if (value >= 11 && value <= 50) playfield->SetCell(c, r, kCellEmpty);
            }
        }
    }
    return removed;
}

// Scores the playfield holding the placement and removes its cleared rows with `removeRows`;
// answers the score, and the rows cleared in *lines.
template <typename RemoveRows>
int32_t Score(KlotanPlayfield& work, const ScoringRules& rules, const Placement& placement, RemoveRows removeRows,
              int32_t* lines) {
    constexpr int32_t kSearchBaseScore = 100000;
    constexpr int32_t kHoleCost = 120;
    constexpr int32_t kDeepHoleCost = 50;
    constexpr int32_t kMatchingWallCost = 30;
    constexpr int32_t kUnevenClearCost = 200;
    constexpr int32_t kMissedLinesCost = 50;
    constexpr int32_t kPieceI = 6;
    constexpr uint8_t kFourLinesOnly = 2;
    constexpr uint8_t kLineTarget = 0;
    const int32_t width = work.GetWidth();
    const int32_t height = work.GetHeight();
    const int32_t top = rules.top;
    if (placement.lowest > top) return -1;
    int64_t s = kSearchBaseScore;
    const int32_t fieldTop = work.GetTopRow();
    const int32_t exposure = (fieldTop <= top / 2 || rules.comType == kFourLinesOnly) ? 5 : 10;
    for (int32_t c = 0; c < width; ++c) {
        for (int32_t r = work.GetTopRowInColumns(c, 1); r >= 0; --r) {
            if (work.GetCell(c, r) == kCellEmpty) continue;
            if (c > 0 && work.GetCell(c - 1, r) == kCellEmpty) s -= 2 * exposure;
            if (c + 1 < width && work.GetCell(c + 1, r) == kCellEmpty) s -= 2 * exposure;
        }
    }
    const int32_t cleared = removeRows(&work);
    *lines = cleared;
    if ((placement.type == kPieceI && placement.rotation == 1 && cleared == 4) || (placement.spin && cleared >= 1)) {
        return kQuadScore;
    }
    int64_t holes = 0;
    int64_t deepHoles = 0;
    int32_t holeColumn = -1;
    int32_t holeRow = -1;
    for (int32_t c = 0; c < width; ++c) {
        for (int32_t r = work.GetTopRowInColumns(c, 1); r >= 0; --r) {
            if (work.GetCell(c, r) != kCellEmpty) {
                if (r >= top - 4) s -= 10 * rules.danger;
                s -= r;
                continue;
            }
            const bool covered = r + 1 < height && work.GetCell(c, r + 1) != kCellEmpty;
            if (!covered && r != height - 1) continue;
            ++holes;
            if (r > 0 && work.GetCell(c, r - 1) == kCellEmpty) ++deepHoles;
            if (r >= holeRow) {
                holeRow = r;
                holeColumn = c;
            }
        }
    }
    if (holeColumn >= 0) {
        for (int32_t r = holeRow + 4; r < height; ++r) {
            const int32_t value = work.GetCell(holeColumn, r);
            if (value == kCellEmpty) continue;
            const bool left = holeColumn > 0 && work.GetCell(holeColumn - 1, r) == value;
            const bool right = holeColumn + 1 < width && work.GetCell(holeColumn + 1, r) == value;
            if (left || right) s -= kMatchingWallCost;
        }
    }
    if (!rules.skillPreset) {
        if (rules.comType == kFourLinesOnly && cleared != 0 && cleared != 4) s -= kUnevenClearCost;
        if (rules.comType == kLineTarget && cleared >= 1 && cleared < rules.minLines) {
            s += static_cast<int64_t>(cleared - rules.minLines) * kMissedLinesCost;
        }
    }
    const int64_t result =
        s + cleared - 10 * static_cast<int64_t>(placement.lowest) - kDeepHoleCost * deepHoles - kHoleCost * holes;
    return static_cast<int32_t>(std::clamp<int64_t>(result, 0, kQuadScore - 1));
}

// Copies every cell of one playfield into another of the same size.
inline void CopyCells(const KlotanPlayfield& from, KlotanPlayfield* to) {
    for (int32_t c = 0; c < from.GetWidth(); ++c) {
        for (int32_t r = 0; r < from.GetHeight(); ++r) to->SetCell(c, r, from.GetCell(c, r));
    }
}

}  // namespace KlotanReference
