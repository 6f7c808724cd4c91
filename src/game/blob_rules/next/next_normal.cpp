#include "src/game/blob_rules/next/next_normal.h"

#include "src/game/gumo/color_buf/color_buf_base.h"

namespace Gumo::Next {

void Normal::Reset() {
    Base::Reset();
    FillNext(&next_[0]);
    FillNext(&next_[1]);
    RecomputePresetEndSlot();
}

void Normal::RecomputePresetEndSlot() {
    const int32_t count = GetPresetShapeCount();
    if (count < 1) {
        presetEndSlot_ = -1;
    } else if (ringIndex_ >= count + 2) {
        presetEndSlot_ = 0;
    } else if (ringIndex_ == count + 1) {
        presetEndSlot_ = 1;
    } else if (ringIndex_ == count) {
        presetEndSlot_ = 2;
    } else {
        presetEndSlot_ = 3;
    }
}

void Normal::StartShift(bool instant) {
    Base::StartShift(instant);
    FillNext(&next_[2]);
    shiftWord_ = 0;
}

void Normal::Update() {
    if (!shifting_) return;
    const float length = ShiftLength();
    const float frame = OwnerFrame();
    if (shiftStart_ + length <= frame) {
        shiftWord_ = 0;
        shiftProgress_ = 0.0f;
        current_ = next_[0];
        next_[0] = next_[1];
        next_[1] = next_[2];
        shifting_ = 0;
        RecomputePresetEndSlot();
        return;
    }
    shiftProgress_ = length > 0.0f ? (frame - shiftStart_) / length : 1.0f;
}

const Piece* Normal::GetNextPiece(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? &next_[slot] : nullptr;
}

void Normal::SetNextPiece(int32_t slot, const Piece& piece) {
    if (slot >= 0 && slot < kSlotCount) next_[slot] = piece;
}

void Normal::SetPresetColors(int32_t count, const uint32_t* codes) {
    presetColors_.clear();
    if (count > 0 && codes) presetColors_.assign(codes, codes + count);
}

void Normal::SetPresetShapes(int32_t count, const uint32_t* words) {
    presetShapes_.clear();
    if (count > 0 && words) presetShapes_.assign(words, words + count);
}

uint32_t Normal::DrawColor() {
    if (!presetColors_.empty()) {
        // A read position at or past the end of the list finds it used up.
        if (colorIndex_ < presetColors_.size()) {
            const uint32_t colour = presetColors_[colorIndex_++];
            if (colorIndex_ >= presetColors_.size()) {
                presetColors_.clear();
                colorIndex_ = 0;
            }
            return colour;
        }
        presetColors_.clear();
        colorIndex_ = 0;
    }
    const uint32_t colour = DrawFromBuffer();
    if (wrapColors_ && colorIndex_ > 255) {
        if (colorBuf_) colorBuf_->BuildTables(true);
        colorIndex_ = static_cast<uint16_t>(colorIndex_ - 256);
    }
    return colour;
}

uint32_t Normal::PopShape() {
    const uint32_t count = static_cast<uint32_t>(presetShapes_.size());
    if (count == 0) return Base::PopShape();
    if (count >= kRingSize) {
        const uint32_t word = presetShapes_[ringIndex_ % count];
        ringIndex_ = static_cast<uint8_t>((ringIndex_ % count + 1) % count);
        return word;
    }
    if (ringIndex_ >= count) {
        // The short list is used up: the queue goes on with its own ring.
        presetShapes_.clear();
        return Base::PopShape();
    }
    const uint32_t word = presetShapes_[ringIndex_++];
    if (ringIndex_ >= count) {
        presetShapes_.clear();
        ringIndex_ = static_cast<uint8_t>(ringIndex_ % kRingSize);
    }
    return word;
}

}  // namespace Gumo::Next
