#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "src/overlay/academy/guide_grid.h"

namespace Academy {

// The falling piece as the local player's operation object describes it: the type (number
// of blobs x 256 + variant: 512 a pair, 768 and 769 three blobs, 1024 four of one colour),
// the colours, then the rest of the record.
struct GuidePieceRecord {
    uint32_t type = 0;
    std::array<uint32_t, 4> colours{};
    std::array<uint8_t, 36> rest{};
};
static_assert(sizeof(GuidePieceRecord) == 56);
static_assert(offsetof(GuidePieceRecord, colours) == 4);

// The guide text texture's rectangles {u, v, width, height}.
struct GuideSpriteRect {
    float u, v, width, height;
};
inline constexpr int32_t kGuideSpriteCount = 32;
[[nodiscard]] GuideSpriteRect GuideSpriteTable(int32_t entry);

// Where the guide text's pieces start, by data language.
struct GuideTextOffsets {
    float firstPieceX;
    float secondPieceX;
    float bigBlobX;
    float blockPieceX;
};
[[nodiscard]] GuideTextOffsets GuideTextOffsetsFor(int32_t language);

// A panel in the field area that shows the current piece: the blob family shows the piece
// twice (or the big blob of a four-of-one-colour piece), the four-block family the next kind.
class cGuideText {
public:
    static constexpr uint8_t kDrawPriority = 69;
    static constexpr uint32_t kTypeBigBlob = 1024;
    static constexpr uint32_t kTypeSwappedThree = 769;
    static constexpr float kStartX = -58.0f;
    static constexpr float kStartY = 717.0f;
    static constexpr int32_t kNoBlockKind = -1;

    // The director's next colour number for a four-of-one-colour piece (1 to 5 recolours it).
    using ColourSource = std::function<int32_t()>;

    void Fill(const GuidePieceRecord& record, const ColourSource& nextColour);
    void Clear();

    void SetVisible(bool visible) { visible_ = visible; }
    [[nodiscard]] bool IsVisible() const { return visible_; }
    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] const GuidePieceRecord& Record() const { return record_; }

    // The blob family's panel and pieces, in draw order; none when the first colour is 0.
    [[nodiscard]] std::vector<GuideSprite> CollectBlobSprites(int32_t language) const;
    // The four-block family's panel and the kind's blocks; none while inactive or for no kind.
    [[nodiscard]] std::vector<GuideSprite> CollectBlockSprites(int32_t kind, int32_t language) const;

    // The blobs of a record from (x, y), two to a row; set 1 or 2 (others draw nothing).
    static void AddGumoPiece(const GuidePieceRecord& record, float x, float y, float stepX, float stepY, int32_t set,
                             std::vector<GuideSprite>& out);
    // The cells of a block kind in its box from (x, y); set 1 or 2.
    static void AddKlotanPiece(int32_t kind, float x, float y, float stepX, float stepY, int32_t set, int32_t language,
                               std::vector<GuideSprite>& out);

private:
    GuidePieceRecord record_{};
    bool active_ = false;
    bool visible_ = true;
};

}  // namespace Academy
