#pragma once
#include <cstdint>

#include "src/game/gumo/next/next_interface.h"
#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Next {

// A player's next queue: it takes each piece's shape from a ring of sixteen shape words,
// draws the piece's colours from the match's colour buffer with its own running index, and
// runs the short shift animation when a piece is taken.
class Base : public TaskBase::WorkClass, public IBase {
public:
    static constexpr int kRingSize = 16;
    static constexpr uint32_t kDefaultShape = 0x201;

    explicit Base(Player::GumoPlayerBase* owner);

    // IBase.
    void Reset() override;
    void Update() override {}
    void StartShift(bool instant) override;
    bool IsShifting() const override { return shifting_ != 0; }
    float GetShiftProgress() const override { return shiftProgress_; }
    void SetColorCount(uint8_t count) override { colorCount_ = count; }
    uint8_t GetColorCount() const override { return colorCount_; }
    const Piece* GetNextPiece(int32_t /*slot*/) const override { return nullptr; }
    void SetReadPosition(uint16_t colourIndex, uint8_t ringIndex) override;
    void SetColorBuf(ColorBuf::Base* buffer) override;
    const Piece* GetCurrentPiece() const override { return &current_; }
    ColorBuf::Base* GetColorBuf() const override { return colorBuf_; }
    void SetShapeRing(const uint32_t* words) override;

    // Primary operations.
    virtual void SetSingleColor(bool on) { singleColor_ = on ? 1 : 0; }
    virtual bool IsSingleColor() const { return singleColor_ != 0; }
    virtual uint8_t GetRingIndex() const { return ringIndex_; }
    virtual uint32_t DrawColor();
    virtual void FillNext(Piece* out);
    virtual uint32_t PopShape();
    virtual void SetNextPiece(int32_t /*slot*/, const Piece& /*piece*/) {}
    virtual void SetPresetColors(int32_t /*count*/, const uint32_t* /*codes*/) {}
    virtual void SetPresetShapes(int32_t /*count*/, const uint32_t* /*words*/) {}
    virtual int32_t GetPresetShapeCount() const { return 0; }

    uint16_t GetColorIndex() const { return colorIndex_; }
    float GetShiftStart() const { return shiftStart_; }
    const uint32_t* GetShapeRing() const { return shapeRing_; }

protected:
    // Frames a shift takes: the owner's kind constant.
    float ShiftLength() const;
    float OwnerFrame() const;
    uint32_t DrawFromBuffer();

    Player::GumoPlayerBase* owner_;
    ColorBuf::Base* colorBuf_ = nullptr;
    uint32_t shifting_ = 0;
    float shiftStart_ = 0.0f;
    float shiftProgress_ = 0.0f;
    uint32_t shapeRing_[kRingSize];
    uint8_t colorCount_ = 4;
    uint8_t ringIndex_ = 0;
    uint16_t colorIndex_ = 0;
    Piece current_{};
    uint8_t singleColor_ = 0;
};

}  // namespace Next
}  // namespace Gumo
