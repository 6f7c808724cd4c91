#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/next/next_interface.h"
#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace KloGumo::Next {

// Piece shapes: (cell count << 8) + variant.
constexpr uint32_t kShapeBlobPair = 0x200;
constexpr uint32_t kShapeBlobThree = 0x300;
constexpr uint32_t kShapeBlobThreeMixed = 0x301;
constexpr uint32_t kShapeBlobFour = 0x400;
constexpr uint32_t kShapeBlobFourTwoColours = 0x401;
constexpr uint32_t kShapeBlock = 0x405;
constexpr uint32_t kShapeBlockMarked = 0x406;
constexpr uint32_t kShapeSpecialOne = 0x105;
constexpr uint32_t kShapeSpecialTwo = 0x205;
constexpr uint32_t kColourOfBlockCells = 44;
constexpr uint32_t kKindBlob = 8;
constexpr uint32_t kMarkedBlinkPeriod = 120;

// One piece as the mixed queue hands it out (the next display reads the blink fields).
struct PieceEntry {
    uint32_t shape = 0;
    uint32_t colour[4] = {};
    uint32_t kind = 0;
    uint32_t tag = 0;
    uint32_t spare28 = 0;
    uint32_t blinkCounter = 0;
    uint32_t blinkPeriod = 0;
    uint8_t visible = 1;
    uint8_t spare41[3] = {};
    float alpha = 1.0f;
    uint32_t fading = 0;
    uint32_t spare52 = 0;
};
static_assert(sizeof(PieceEntry) == 56);
static_assert(offsetof(PieceEntry, kind) == 20);
static_assert(offsetof(PieceEntry, blinkPeriod) == 36);
static_assert(offsetof(PieceEntry, visible) == 40);
static_assert(offsetof(PieceEntry, alpha) == 44);

// The next queue of a mixed player: a ring of 27 piece codes (given by the player's
// character) fixes the order of piece types; four-block kinds come from shuffled bags of
// seven, blob colours from the player's colour buffer.
class Base : public TaskBase::WorkClass, public Gumo::Next::IBase {
public:
    static constexpr uint32_t kRingSize = 27;
    static constexpr uint32_t kBagSize = 7;
    static constexpr uint32_t kMaxSpecial = 14;

    explicit Base(Gumo::Player::GumoPlayerBase* owner);

    // Gumo::Next::IBase.
    void Reset() override;
    void Update() override {}
    void StartShift(bool taken) override;
    bool IsShifting() const override { return shifting_ != 0; }
    float GetShiftProgress() const override { return shiftProgress_; }
    void SetColorCount(uint8_t count) override { colourCount_ = count; }
    uint8_t GetColorCount() const override { return colourCount_; }
    const Gumo::Next::Piece* GetNextPiece(int32_t) const override { return nullptr; }
    // Sets both read positions, then resets the queue.
    void SetReadPosition(uint16_t colourIndex, uint8_t shapeIndex) override;
    void SetColorBuf(Gumo::ColorBuf::Base* buffer) override {
        if (buffer) colorBuf_ = buffer;
    }
    const Gumo::Next::Piece* GetCurrentPiece() const override { return &currentPiece_; }
    Gumo::ColorBuf::Base* GetColorBuf() const override { return colorBuf_; }
    void SetShapeRing(const uint32_t* words) override;

    // Primary operations.
    virtual void SetShapeTable(const uint32_t* shapes);
    // The 27 codes become the ring; codes 9..16 designate the kinds of the special pieces.
    virtual void SetRing(const int32_t* codes);
    virtual uint32_t DrawBlobColour();
    virtual void BuildBlobPiece(PieceEntry* entry);
    virtual uint32_t DrawBlobShape();
    virtual uint32_t DrawKlotanKind();
    virtual uint32_t PopRingCode();

    const PieceEntry& GetCurrentEntry() const { return current_; }
    uint32_t GetRingIndex() const { return ringIndex_; }
    uint16_t GetColourIndex() const { return colourIndex_; }
    uint32_t GetSpecialCount() const { return specialCount_; }
    // The kind the next special piece will be (0 without any).
    uint32_t GetDesignatedKind() const { return special_[specialPick_]; }

protected:
    // The piece the next ring code asks for.
    PieceEntry MakeEntry();
    void SetCurrent(const PieceEntry& entry);
    uint32_t PlayerRandom(uint32_t n) const;
    uint32_t PlayerFrame() const;
    float ShiftDuration() const;
    uint32_t DrawFromColourBuffer();
    void ShuffleNextBag(uint32_t* bags);
    void DesignateSpecial(uint32_t kind);

    Gumo::Player::GumoPlayerBase* owner_;
    Gumo::ColorBuf::Base* colorBuf_ = nullptr;
    uint32_t shifting_ = 0;
    uint32_t shiftStart_ = 0;
    float shiftProgress_ = 0.0f;
    uint32_t shapeTable_[kRingSize];
    int32_t ring_[kRingSize] = {};
    uint32_t ringIndex_ = 0;
    uint8_t colourCount_ = 4;
    uint8_t shapeIndex_ = 0;
    uint16_t colourIndex_ = 0;
    uint32_t bagA_[2 * kBagSize] = {};
    uint32_t bagPos_ = 0;
    uint32_t bagB_[2 * kBagSize] = {};
    PieceEntry current_;
    Gumo::Next::Piece currentPiece_;
    uint8_t forceShape_ = 0;
    uint32_t forcedShape_ = 1024;
    uint32_t special_[kMaxSpecial] = {};
    uint8_t specialCount_ = 0;
    uint8_t specialPick_ = 0;
};

// The shape word and colours of an entry as the piece controller reads a queued piece.
[[nodiscard]] Gumo::Next::Piece ToPiece(const PieceEntry& entry);

}  // namespace KloGumo::Next
