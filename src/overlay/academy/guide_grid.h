#pragma once
#include <cstddef>
#include <cstdint>

namespace Academy {

// The lesson guides' view of the local player's field: the blob grid's visible part is
// columns 1 to 6 and rows 3 to 14 of the field, the four-block playfield 10 columns by 20 rows.
constexpr int32_t kBlobGuideColumns = 6;
constexpr int32_t kBlobGuideRows = 12;
constexpr int32_t kBlobGuideCells = kBlobGuideColumns * kBlobGuideRows;
constexpr int32_t kBlobFirstFieldColumn = 1;
constexpr int32_t kBlobFirstFieldRow = 3;
constexpr int32_t kBlockGuideColumns = 10;
constexpr int32_t kBlockGuideRows = 20;
constexpr int32_t kBlockGuideCells = kBlockGuideColumns * kBlockGuideRows;

// Lesson families as the lesson state record holds them.
constexpr uint8_t kFamilyBlob = 0;
constexpr uint8_t kFamilyMixed = 1;
constexpr uint8_t kFamilyBlock = 2;
constexpr uint8_t kFamilySkillBattle = 3;

// Reads the local player's field for the guides' comparisons.
class GuideFieldReader {
public:
    virtual ~GuideFieldReader() = default;
    // The colour of a blob field cell (field column and row), 0 when empty.
    [[nodiscard]] virtual uint8_t BlobColour(int32_t fieldColumn, int32_t fieldRow) const = 0;
    // The block kind of a playfield cell (row 0 at the bottom), as the playfield holds it.
    [[nodiscard]] virtual int32_t BlockCell(int32_t column, int32_t row) const = 0;
};

// One sprite the guides draw: the rectangle of the guide's texture and where it goes in the
// field's coordinate space (or the guide text's panel space).
struct GuideSprite {
    float u = 0.0f;
    float v = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace Academy
