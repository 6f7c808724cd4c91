#include "src/game/klogumo/next/next_base.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"

namespace KloGumo::Next {
namespace {

constexpr uint32_t kDefaultShapeWord = 512;
// Ring codes.
constexpr int32_t kCodeBlob = 0;
constexpr int32_t kCodeBlock = 1;
constexpr int32_t kCodeMarkedBlock = 2;
constexpr int32_t kCodeForcedFirst = 3;
constexpr int32_t kCodeForcedLast = 6;
constexpr int32_t kCodeSpecialOne = 7;
constexpr int32_t kCodeSpecialTwo = 8;
constexpr int32_t kCodeDesignatedFirst = 9;
constexpr int32_t kCodeDesignatedLast = 15;
constexpr int32_t kCodeDesignatedPair = 16;
constexpr uint32_t kForcedShapes[4] = {1024, 1025, 768, 769};
constexpr uint32_t kKindSpecialOne = 11;
constexpr uint32_t kKindSpecialTwo = 10;

}  // namespace

Gumo::Next::Piece ToPiece(const PieceEntry& entry) {
    Gumo::Next::Piece piece;
    piece.word = entry.shape;
    std::copy(std::begin(entry.colour), std::end(entry.colour), std::begin(piece.colour));
    // The rest of the entry (kind, blink state) is the controller's part of the record.
    std::memcpy(piece.controllerData, reinterpret_cast<const uint8_t*>(&entry) + offsetof(PieceEntry, kind),
                sizeof piece.controllerData);
    return piece;
}

Base::Base(Gumo::Player::GumoPlayerBase* owner) : WorkClass(owner), owner_(owner) {
    std::fill(std::begin(shapeTable_), std::end(shapeTable_), kDefaultShapeWord);
    if (Gumo::IManager* manager = Gumo::IManager::GetCurrent()) colorBuf_ = manager->GetColorBuf(0);
    currentPiece_ = ToPiece(current_);
}

uint32_t Base::PlayerRandom(uint32_t n) const { return owner_ && n != 0 ? owner_->Random(n) : 0; }

uint32_t Base::PlayerFrame() const { return owner_ ? owner_->GetFrameCount() : 0; }

float Base::ShiftDuration() const { return owner_ ? static_cast<float>(owner_->GetKindConstant()) : 10.0f; }

void Base::SetCurrent(const PieceEntry& entry) {
    current_ = entry;
    currentPiece_ = ToPiece(entry);
}

void Base::SetShapeTable(const uint32_t* shapes) {
    if (shapes) std::copy(shapes, shapes + kRingSize, shapeTable_);
}

void Base::SetShapeRing(const uint32_t* words) {
    // The mixed queue takes its order from the ring of piece codes, not from shape words.
    (void)words;
}

void Base::DesignateSpecial(uint32_t kind) {
    if (specialCount_ < kMaxSpecial) special_[specialCount_++] = kind;
}

void Base::SetRing(const int32_t* codes) {
    if (!codes) return;
    std::copy(codes, codes + kRingSize, ring_);
    specialCount_ = 0;
    std::fill(std::begin(special_), std::end(special_), 0u);
    for (const int32_t code : ring_) {
        if (code >= kCodeDesignatedFirst && code <= kCodeDesignatedLast) {
            DesignateSpecial(static_cast<uint32_t>(code - kCodeDesignatedFirst));
        } else if (code == kCodeDesignatedPair) {
            DesignateSpecial(2);
            DesignateSpecial(3);
        }
    }
    specialPick_ = static_cast<uint8_t>(specialCount_ > 0 ? PlayerRandom(specialCount_) : 0);
}

uint32_t Base::PopRingCode() {
    const int32_t code = ring_[ringIndex_ % kRingSize];
    ringIndex_ = (ringIndex_ + 1) % kRingSize;
    return static_cast<uint32_t>(code);
}

uint32_t Base::DrawFromColourBuffer() {
    const uint32_t colour = colorBuf_ ? colorBuf_->GetColor(colourCount_, static_cast<uint8_t>(colourIndex_)) : 1;
    ++colourIndex_;
    return colour;
}

uint32_t Base::DrawBlobColour() { return DrawFromColourBuffer(); }

uint32_t Base::DrawBlobShape() { return forceShape_ ? forcedShape_ : kDefaultShapeWord; }

void Base::ShuffleNextBag(uint32_t* bags) {
    uint32_t* next = bags + kBagSize;
    for (uint32_t i = 0; i < kBagSize; ++i) next[i] = i;
    for (uint32_t i = 0; i < kBagSize; ++i) std::swap(next[i], next[i + PlayerRandom(kBagSize - i)]);
}

uint32_t Base::DrawKlotanKind() {
    const uint32_t avoided = GetDesignatedKind();
    // Two whole bags always hold six kinds that are not the avoided one.
    for (uint32_t tries = 0; tries < 3 * kBagSize; ++tries) {
        const uint32_t kind = bagA_[bagPos_];
        if (++bagPos_ >= kBagSize) {
            std::copy(bagA_ + kBagSize, bagA_ + 2 * kBagSize, bagA_);
            bagPos_ = 0;
            ShuffleNextBag(bagA_);
        }
        if (kind != avoided) return kind;
    }
    return avoided == 0 ? 1 : 0;
}

void Base::BuildBlobPiece(PieceEntry* entry) {
    entry->shape = DrawBlobShape();
    const uint32_t first = DrawBlobColour();
    std::fill(std::begin(entry->colour), std::end(entry->colour), first);
    const uint32_t cells = entry->shape >> 8;
    const uint32_t variant = entry->shape & 0xFF;
    if (cells == 2) {
        entry->colour[1] = DrawBlobColour();
    } else if (cells == 3) {
        const uint32_t second = DrawBlobColour();
        const uint32_t ordered[2][4] = {{first, first, second, second}, {first, second, first, second}};
        std::copy(ordered[variant == 0 ? 0 : 1], ordered[variant == 0 ? 0 : 1] + 4, entry->colour);
    } else if (cells == 4 && variant == 1) {
        uint32_t second = DrawBlobColour();
        if (second == first && colorBuf_) second = colorBuf_->NextPaletteColor(colourCount_, first);
        entry->colour[2] = second;
        entry->colour[3] = second;
    }
    entry->kind = kKindBlob;
}

PieceEntry Base::MakeEntry() {
    PieceEntry entry;
    const int32_t code = static_cast<int32_t>(PopRingCode());
    forceShape_ = 0;
    auto makeBlock = [&](uint32_t shape, uint32_t kind, bool marked) {
        entry.shape = shape;
        entry.kind = kind;
        std::fill(std::begin(entry.colour), std::end(entry.colour), kColourOfBlockCells);
        if (marked) entry.blinkPeriod = kMarkedBlinkPeriod;
    };
    if (code == kCodeBlock || code == kCodeMarkedBlock) {
        makeBlock(code == kCodeBlock ? kShapeBlock : kShapeBlockMarked, DrawKlotanKind(), code == kCodeMarkedBlock);
    } else if (code >= kCodeForcedFirst && code <= kCodeForcedLast) {
        forceShape_ = 1;
        forcedShape_ = kForcedShapes[code - kCodeForcedFirst];
        BuildBlobPiece(&entry);
    } else if (code == kCodeSpecialOne) {
        makeBlock(kShapeSpecialOne, kKindSpecialOne, false);
    } else if (code == kCodeSpecialTwo) {
        makeBlock(kShapeSpecialTwo, kKindSpecialTwo, false);
    } else if (code >= kCodeDesignatedFirst && code <= kCodeDesignatedPair) {
        makeBlock(kShapeBlockMarked, GetDesignatedKind(), true);
        specialPick_ = static_cast<uint8_t>(specialCount_ > 0 ? PlayerRandom(specialCount_) : 0);
    } else {
        BuildBlobPiece(&entry);  // code 0 and any code the ring should not hold
    }
    return entry;
}

void Base::Reset() {
    shifting_ = 0;
    shiftProgress_ = 0.0f;
    forceShape_ = 0;
    ringIndex_ = 0;
    bagPos_ = 0;
    // Shuffled twice: the first bag becomes the current one.
    for (uint32_t* bags : {bagA_, bagB_}) {
        ShuffleNextBag(bags);
        std::copy(bags + kBagSize, bags + 2 * kBagSize, bags);
        ShuffleNextBag(bags);
    }
}

void Base::SetReadPosition(uint16_t colourIndex, uint8_t shapeIndex) {
    colourIndex_ = colourIndex;
    shapeIndex_ = shapeIndex;
    Reset();
}

void Base::StartShift(bool taken) {
    shifting_ = 1;
    const uint32_t frame = PlayerFrame();
    const uint32_t duration = static_cast<uint32_t>(ShiftDuration());
    shiftStart_ = taken ? frame - duration : frame;
    shiftProgress_ = 0.0f;
}

}  // namespace KloGumo::Next
