#pragma once
#include <cstdint>

namespace Gumo {
namespace ColorBuf {
class Base;
}
namespace Next {

// A piece as the next queue hands it to the piece controller: the shape word (cell count
// in bits 8 and up, variant in the low 4 bits) and the colours of parts 1..4. The bytes
// after the colours belong to the piece controller; the queue leaves them zero.
struct Piece {
    uint32_t word = 0;
    uint32_t colour[4] = {0, 0, 0, 0};
    uint8_t controllerData[36] = {};
};
static_assert(sizeof(Piece) == 56);

// The next queue as the player, the field and the displays use it.
class IBase {
public:
    virtual ~IBase() = default;
    virtual void Reset() = 0;
    virtual void Update() = 0;
    virtual void StartShift(bool instant) = 0;
    virtual bool IsShifting() const = 0;
    virtual float GetShiftProgress() const = 0;
    virtual void SetColorCount(uint8_t count) = 0;
    virtual uint8_t GetColorCount() const = 0;
    // The queued piece of a slot (0 next, 1 the one after, 2 the one coming in), or null.
    virtual const Piece* GetNextPiece(int32_t slot) const = 0;
    virtual void SetReadPosition(uint16_t colourIndex, uint8_t ringIndex) = 0;
    virtual void SetColorBuf(ColorBuf::Base* buffer) = 0;
    virtual const Piece* GetCurrentPiece() const = 0;
    virtual ColorBuf::Base* GetColorBuf() const = 0;
    virtual void SetShapeRing(const uint32_t* words) = 0;  // sixteen shape words
};

}  // namespace Next
}  // namespace Gumo
