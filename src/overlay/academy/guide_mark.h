#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "src/overlay/academy/guide_grid.h"

namespace Academy {

// Target cells that show where a try problem's pieces must go, and the comparison of the
// field with them: blob targets (a colour per cell), or up to 16 successive four-block
// patterns (a block kind 0 to 6 per cell, -1 for none). A met target is consumed; a pattern
// is done when all its cells are -1, and the next one is shown after the script asks for it.
class cGuideMark {
public:
    static constexpr uint8_t kDrawPriority = 69;
    static constexpr int32_t kPatternCapacity = 16;
    static constexpr float kBlobSpriteSize = 68.0f;
    static constexpr float kBlockSpriteSize = 44.0f;
    static constexpr float kBlobFieldShift = 6.0f;
    static constexpr int32_t kNoTarget = -1;

    // Results of CheckSames.
    static constexpr int32_t kWrong = 0;
    static constexpr int32_t kGoingOn = 1;
    static constexpr int32_t kDone = 2;
    static constexpr int32_t kNotActive = 3;

    using BlobCells = std::array<uint8_t, kBlobGuideCells>;
    using BlockCells = std::array<int32_t, kBlockGuideCells>;

    // The lesson family chooses the layout (blob or four-block); other families hold neither
    // targets nor patterns. Created hidden.
    explicit cGuideMark(uint8_t family);

    void SetCellSize(float cellWidth, float cellHeight);

    void Fill(const BlobCells& targets, bool active);
    // False when the mark already holds its 16 patterns or is no four-block mark: the pattern
    // is then dropped.
    bool AddPattern(const BlockCells& cells);
    bool AddFirstPattern(const BlockCells& cells, bool active);
    void NextPattern();
    void StoreField(const GuideFieldReader& field);
    [[nodiscard]] int32_t CheckSames(const GuideFieldReader& field);

    void SetVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool IsVisible() const { return visible_; }
    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] uint8_t Family() const { return family_; }
    [[nodiscard]] int32_t CurrentPattern() const { return currentPattern_; }
    [[nodiscard]] int32_t PatternCount() const { return patternCount_; }
    [[nodiscard]] bool IsNextPending() const { return nextPending_; }
    [[nodiscard]] const BlobCells& BlobTargets() const { return targets_; }
    // The targets to draw (a sprite per target cell of the current targets or pattern);
    // none while hidden or in the families without targets.
    [[nodiscard]] std::vector<GuideSprite> CollectSprites() const;

private:
    [[nodiscard]] int32_t CheckBlob(const GuideFieldReader& field);
    [[nodiscard]] int32_t CheckBlock(const GuideFieldReader& field);
    [[nodiscard]] BlockCells* CurrentCells();
    [[nodiscard]] const BlockCells* CurrentCells() const;

    uint8_t family_;
    float size_ = 0.0f;
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    BlobCells targets_{};
    BlobCells blobSnapshot_{};
    std::vector<BlockCells> patterns_;
    BlockCells blockSnapshot_{};
    bool active_ = false;
    bool visible_ = false;
    int32_t currentPattern_ = 0;
    int32_t patternCount_ = 0;
    bool nextPending_ = false;
};

}  // namespace Academy
