#include "src/game/klogumo/next/next_normal.h"

#include <algorithm>
#include <iterator>

#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace KloGumo::Next {
namespace {

constexpr uint32_t kColourTableSize = 256;
constexpr float kFadeStep = 0.05f;
constexpr float kFadeToggleAlpha = 0.7f;
constexpr uint32_t kBlinkingVariant = 6;
constexpr int32_t kPendingSlot = Normal::kNextCount;

}  // namespace

void Normal::PresetList::Set(uint32_t count, const uint32_t* source) {
    values.assign(source, source ? source + count : source);
    position = 0;
}

uint32_t Normal::PresetList::Take() {
    const uint32_t value = values[position++];
    if (position >= values.size()) {
        position = 0;
        if (values.size() < kRepeatingPresetLength) values.clear();
    }
    return value;
}

Normal::Normal(Gumo::Player::GumoPlayerBase* owner, bool refillColours)
    : Base(owner), refillColours_(refillColours ? 1 : 0) {
    RefreshPieces();
}

void Normal::RefreshPieces() {
    for (int32_t i = 0; i <= kNextCount; ++i) nextPieces_[i] = ToPiece(next_[i]);
    CountBlinkingEntries();
}

void Normal::CountBlinkingEntries() {
    blinkingEntries_ = static_cast<uint8_t>(std::count_if(std::begin(next_), std::end(next_), IsBlinking));
}

const Gumo::Next::Piece* Normal::GetNextPiece(int32_t slot) const {
    return slot >= 0 && slot < kNextCount ? &nextPieces_[slot] : nullptr;
}

const PieceEntry* Normal::GetNextEntry(int32_t slot) const {
    return slot >= 0 && slot <= kNextCount ? &next_[slot] : nullptr;
}

void Normal::SetNextEntry(int32_t slot, const PieceEntry& entry) {
    if (slot < 0 || slot >= kNextCount) return;
    next_[slot] = entry;
    nextPieces_[slot] = ToPiece(entry);
    CountBlinkingEntries();
}

uint32_t Normal::DrawBlobColour() {
    if (presetColours_.Active()) return presetColours_.Take();
    const uint32_t colour = Base::DrawBlobColour();
    if (refillColours_ && colourIndex_ >= kColourTableSize) {
        if (colorBuf_) colorBuf_->BuildTable(colourCount_);
        colourIndex_ = static_cast<uint16_t>(colourIndex_ - kColourTableSize);
    }
    return colour;
}

uint32_t Normal::DrawBlobShape() { return presetShapes_.Active() ? presetShapes_.Take() : Base::DrawBlobShape(); }

uint32_t Normal::DrawKlotanKind() { return presetKinds_.Active() ? presetKinds_.Take() : Base::DrawKlotanKind(); }

uint32_t Normal::PopRingCode() {
    if (!presetCodes_.Active()) return Base::PopRingCode();
    const uint32_t code = presetCodes_.Take();
    if (code >= 9 && code <= 15) {
        special_[0] = code - 9;
        specialCount_ = 1;
        specialPick_ = 0;
    }
    return code;
}

void Normal::Reset() {
    Base::Reset();
    for (int32_t i = 0; i < kNextCount; ++i) next_[i] = MakeEntry();
    RefreshPieces();
}

void Normal::StartShift(bool taken) {
    Base::StartShift(taken);
    if (taken) skipBlink_ = 1;
    next_[kPendingSlot] = MakeEntry();
    nextPieces_[kPendingSlot] = ToPiece(next_[kPendingSlot]);
    CountBlinkingEntries();
}

bool Normal::IsBlinking(const PieceEntry& entry) { return (entry.shape & 0xFF) == kBlinkingVariant; }

void Normal::Blink(PieceEntry* entry) {
    if (!IsBlinking(*entry)) return;
    if (entry->blinkPeriod != 0) {
        if (++entry->blinkCounter >= entry->blinkPeriod) entry->blinkCounter = 0;
        const uint8_t wanted = entry->blinkCounter >= entry->blinkPeriod / 2 ? 1 : 0;
        if (wanted != entry->visible) entry->fading = 1;
    }
    if (entry->fading) {
        entry->alpha -= kFadeStep;
        if (entry->alpha <= kFadeToggleAlpha) {
            entry->visible ^= 1;
            entry->fading = 0;
        }
    } else {
        entry->alpha = std::min(1.0f, entry->alpha + kFadeStep);
    }
}

void Normal::Update() {
    // A field step that waits for another machine is taken again later: the queue's blink,
    // which decides how a blinking piece lands, must not run ahead of the step.
    // On most frames no piece of the queue blinks and there is nothing to skip: the step
    // test is asked only when the blink would change something.
    if (skipBlink_ || (animate_ && blinkingEntries_ != 0)) {
        const Gumo::IManager* manager = Gumo::IManager::GetCurrent();
        const Gumo::Field::GumoFieldBase* field = owner_ ? owner_->GetField() : nullptr;
        if (manager && manager->IsRelayActive() && field && field->IsStepAborted()) {
            // Nothing of this tick counts.
        } else if (skipBlink_) {
            skipBlink_ = 0;
        } else {
            for (PieceEntry& entry : next_) Blink(&entry);
        }
    }
    if (!shifting_) return;
    const uint32_t duration = static_cast<uint32_t>(ShiftDuration());
    // Unsigned: a taken piece's start lies a whole duration back, even on the first frames.
    const uint32_t elapsed = PlayerFrame() - shiftStart_;
    if (elapsed < duration) {
        shiftProgress_ = static_cast<float>(elapsed) / static_cast<float>(duration);
        return;
    }
    SetCurrent(next_[0]);
    std::copy(next_ + 1, next_ + kNextCount + 1, next_);
    shiftProgress_ = 0.0f;
    shifting_ = 0;
    RefreshPieces();
}

}  // namespace KloGumo::Next
