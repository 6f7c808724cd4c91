#include "src/overlay/academy/guide_frame.h"

namespace Academy {

void cGuideFrame::SetGeometry(float textureWidth, float textureHeight, float cellWidth, float cellHeight,
                              int32_t players) {
    textureWidth_ = textureWidth;
    textureHeight_ = textureHeight;
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    offsetX_ = (textureWidth - cellWidth) * -0.5f + (players < kNarrowFieldPlayers ? kNarrowFieldShift : 0.0f);
    offsetY_ = (textureHeight - cellHeight) * -0.5f;
}

void cGuideFrame::Fill(const std::array<uint8_t, kBlobGuideCells>& cells) {
    cells_ = cells;
    needed_ = 0;
    for (uint8_t cell : cells_) {
        if (cell != 0) ++needed_;
    }
}

void cGuideFrame::OnCellErased(int32_t fieldColumn, int32_t fieldRow) {
    const int32_t column = fieldColumn - kBlobFirstFieldColumn;
    const int32_t row = fieldRow - kBlobFirstFieldRow;
    if (column < 0 || column >= kBlobGuideColumns || row < 0 || row >= kBlobGuideRows) return;
    if (cells_[static_cast<size_t>(column + kBlobGuideColumns * row)] != 0 && hits_ < UINT8_MAX) ++hits_;
}

bool cGuideFrame::CheckSames() {
    const bool done = hits_ >= needed_;
    hits_ = 0;
    return done;
}

std::vector<GuideSprite> cGuideFrame::CollectSprites() const {
    std::vector<GuideSprite> sprites;
    if (!visible_) return sprites;
    for (int32_t index = 0; index < kBlobGuideCells; ++index) {
        if (cells_[static_cast<size_t>(index)] == 0) continue;
        const auto column = static_cast<float>(index % kBlobGuideColumns);
        const auto row = static_cast<float>(index / kBlobGuideColumns);
        sprites.push_back({0.0f, 0.0f, textureWidth_, textureHeight_, column * cellWidth_ + offsetX_,
                           -(row * cellHeight_ + offsetY_)});
    }
    return sprites;
}

}  // namespace Academy
