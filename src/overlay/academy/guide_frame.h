#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "src/overlay/academy/guide_grid.h"

namespace Academy {

// Marked cells of the blob field that a try problem wants erased: the field reports every
// erased cell, and a check asks whether all marked cells went since the check before. The
// director owns the one frame of its lesson and hands the field its erase report.
class cGuideFrame {
public:
    static constexpr uint8_t kDrawPriority = 69;
    // Fewer players than this widen the field by a six-unit border on its left.
    static constexpr int32_t kNarrowFieldPlayers = 3;
    static constexpr float kNarrowFieldShift = 6.0f;

    // The hint frame texture's size and the field display's cell size place the frame on a
    // cell's centre.
    void SetGeometry(float textureWidth, float textureHeight, float cellWidth, float cellHeight, int32_t players);

    // Takes the 72 cells (6 columns by 12 rows, row 0 first); non-zero marks a cell.
    void Fill(const std::array<uint8_t, kBlobGuideCells>& cells);
    // An erased cell of the field (field column and row); cells outside the shown grid and
    // unmarked cells do not count.
    void OnCellErased(int32_t fieldColumn, int32_t fieldRow);
    // Whether every marked cell was erased since the last check; the count restarts.
    [[nodiscard]] bool CheckSames();

    void SetVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool IsVisible() const { return visible_; }
    [[nodiscard]] uint8_t Needed() const { return needed_; }
    [[nodiscard]] uint8_t Hits() const { return hits_; }
    // The frames to draw, one on every marked cell; none while hidden.
    [[nodiscard]] std::vector<GuideSprite> CollectSprites() const;

private:
    std::array<uint8_t, kBlobGuideCells> cells_{};
    uint8_t needed_ = 0;
    uint8_t hits_ = 0;
    bool visible_ = true;
    float textureWidth_ = 0.0f;
    float textureHeight_ = 0.0f;
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
};

}  // namespace Academy
