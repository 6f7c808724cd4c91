#include "src/overlay/academy/lesson_guide_field.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/klotan/klotan_playfield.h"

namespace Academy {

namespace {

constexpr uint32_t kGuideCellKindMask = 0xFF;

}  // namespace

uint8_t LessonGuideField::BlobColour(int32_t fieldColumn, int32_t fieldRow) const {
    const Gumo::Field::GumoFieldBase* field = player_ != nullptr ? player_->GetField() : nullptr;
    if (field == nullptr || dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(field) != nullptr) return 0;
    if (fieldColumn < 0 || fieldRow < 0 || static_cast<uint32_t>(fieldColumn) >= field->GetColumnCount() ||
        static_cast<uint32_t>(fieldRow) >= field->GetRowCount()) {
        return 0;
    }
    const Gumo::Field::Cell* cell = field->GetCell(fieldColumn, fieldRow);
    return cell != nullptr ? static_cast<uint8_t>(cell->kind & kGuideCellKindMask) : 0;
}

int32_t LessonGuideField::BlockCell(int32_t column, int32_t row) const {
    const auto* field =
        player_ != nullptr ? dynamic_cast<const Klotan::Field::KlotanFieldClassic*>(player_->GetField()) : nullptr;
    const Klotan::PlayfieldInterface* playfield = field != nullptr ? field->GetPlayfield() : nullptr;
    if (playfield == nullptr || column < 0 || column >= Klotan::Field::KlotanFieldClassic::kPlayfieldWidth || row < 0 ||
        row >= Klotan::Field::KlotanFieldClassic::kVisibleHeight) {
        return Klotan::kCellEmpty;
    }
    return playfield->GetCells()[column][row];
}

GuidePieceRecord LessonGuideField::CurrentPiece(const Gumo::Player::GumoPlayerBase* player) {
    GuidePieceRecord record;
    const Gumo::Next::IBase* next = player != nullptr ? player->GetNext() : nullptr;
    const Gumo::Next::Piece* piece = next != nullptr ? next->GetCurrentPiece() : nullptr;
    if (piece == nullptr) return record;
    record.type = piece->word;
    for (size_t i = 0; i < record.colours.size(); ++i) record.colours[i] = piece->colour[i];
    return record;
}

int32_t LessonGuideField::CurrentBlockKind(const Gumo::Player::GumoPlayerBase* player) {
    const auto* next = player != nullptr ? dynamic_cast<const Klotan::Next::Normal*>(player->GetNext()) : nullptr;
    return next != nullptr ? next->GetEntry(0) : cGuideText::kNoBlockKind;
}

}  // namespace Academy
