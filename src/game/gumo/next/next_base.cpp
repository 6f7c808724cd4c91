#include "src/game/gumo/next/next_base.h"

#include <algorithm>

#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace Gumo::Next {

Base::Base(Player::GumoPlayerBase* owner) : WorkClass(owner), owner_(owner) {
    std::fill(std::begin(shapeRing_), std::end(shapeRing_), kDefaultShape);
    if (IManager* manager = IManager::GetCurrent()) colorBuf_ = manager->GetColorBuf(0);
}

float Base::ShiftLength() const { return owner_ ? static_cast<float>(owner_->GetKindConstant()) : 10.0f; }

float Base::OwnerFrame() const { return owner_ ? static_cast<float>(owner_->GetFrameCount()) : 0.0f; }

void Base::Reset() {
    shifting_ = 0;
    shiftStart_ = 0.0f;
    shiftProgress_ = 0.0f;
}

void Base::SetReadPosition(uint16_t colourIndex, uint8_t ringIndex) {
    colorIndex_ = colourIndex;
    ringIndex_ = ringIndex;
    Reset();
}

void Base::SetColorBuf(ColorBuf::Base* buffer) {
    if (buffer) colorBuf_ = buffer;
}

void Base::SetShapeRing(const uint32_t* words) {
    if (words) std::copy(words, words + kRingSize, shapeRing_);
}

void Base::StartShift(bool instant) {
    shifting_ = 1;
    shiftStart_ = OwnerFrame();
    if (instant) shiftStart_ -= ShiftLength();
    shiftProgress_ = 0.0f;
}

uint32_t Base::DrawFromBuffer() {
    // The buffer reads the low byte of the index, so the sequence repeats every 256 colours.
    const uint32_t colour = colorBuf_ ? colorBuf_->GetColor(colorCount_, static_cast<uint8_t>(colorIndex_)) : 1;
    ++colorIndex_;
    return colour;
}

uint32_t Base::DrawColor() { return DrawFromBuffer(); }

uint32_t Base::PopShape() {
    const uint32_t word = shapeRing_[ringIndex_ % kRingSize];
    ringIndex_ = static_cast<uint8_t>((ringIndex_ + 1) % kRingSize);
    return word;
}

void Base::FillNext(Piece* out) {
    if (!out) return;
    *out = Piece{};
    const uint32_t word = PopShape();
    out->word = word;
    const uint32_t cells = word >> 8;
    const uint32_t variant = word & 15;
    const uint32_t a = DrawColor();
    std::fill(std::begin(out->colour), std::end(out->colour), a);
    const uint8_t count = colorCount_;
    auto other = [&](uint32_t avoid) {
        uint32_t c = DrawColor();
        if (c == avoid && colorBuf_) c = colorBuf_->NextPaletteColor(count, c);
        return c;
    };
    // Steps to a colour that differs from both; with fewer than three colours in play
    // there is none, and the last colour drawn stands.
    auto differentFrom = [&](uint32_t c, uint32_t x, uint32_t y) {
        for (int guard = 0; guard < 5 && colorBuf_ && (c == x || c == y); ++guard) {
            c = colorBuf_->NextPaletteColor(count, c);
        }
        return c;
    };
    switch (cells) {
        case 2:
            out->colour[1] = DrawColor();
            break;
        case 3:
            if (variant == 0) {
                out->colour[2] = out->colour[3] = DrawColor();
            } else if (variant == 1) {
                out->colour[1] = out->colour[3] = DrawColor();
            }
            break;
        case 4:
            if (variant == 1) {
                out->colour[2] = out->colour[3] = other(a);
            } else if (variant == 2) {
                const uint32_t c = other(a);
                out->colour[2] = c;
                out->colour[3] = differentFrom(DrawColor(), a, c);
            } else if (variant == 3) {
                out->colour[3] = other(a);
            } else if (variant == 4) {
                const uint32_t b = other(a);
                const uint32_t c = other(a);
                out->colour[1] = b;
                out->colour[2] = c;
                out->colour[3] = differentFrom(DrawColor(), b, c);
            }
            break;
        default:
            break;
    }
}

}  // namespace Gumo::Next
