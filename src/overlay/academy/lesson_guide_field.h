#pragma once
#include <cstdint>

#include "src/overlay/academy/guide_grid.h"
#include "src/overlay/academy/guide_text.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Academy {

// The lesson seat's field as the guides compare with it: the blob field's cell colours, or
// the four-block playfield's block kinds. A seat without the field of that family reads empty.
class LessonGuideField final : public GuideFieldReader {
public:
    explicit LessonGuideField(const Gumo::Player::GumoPlayerBase* player) : player_(player) {}

    [[nodiscard]] uint8_t BlobColour(int32_t fieldColumn, int32_t fieldRow) const override;
    [[nodiscard]] int32_t BlockCell(int32_t column, int32_t row) const override;

    // The falling piece as the guide text shows it: its shape word (blobs x 256 + variant)
    // and its colours; an empty record without a next queue.
    [[nodiscard]] static GuidePieceRecord CurrentPiece(const Gumo::Player::GumoPlayerBase* player);
    // The four-block kind now in play (0 to 6), or -1 when none.
    [[nodiscard]] static int32_t CurrentBlockKind(const Gumo::Player::GumoPlayerBase* player);

private:
    const Gumo::Player::GumoPlayerBase* player_;
};

}  // namespace Academy
