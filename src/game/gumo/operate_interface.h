#pragma once
#include <cstdint>

namespace Gumo {
namespace Obj {
class GumoObjBase;
}
namespace Operate {

// The piece controller of a player: it moves and rotates the falling piece and hands the
// landed parts to the field (DropPieceObject).
class IOperate {
public:
    virtual ~IOperate() = default;
    virtual bool IsPieceActive() const = 0;
    virtual void SetPieceActive(bool active) = 0;
    virtual uint32_t GetPartCount() const = 0;
    virtual Obj::GumoObjBase* GetPart(uint32_t index) = 0;
    virtual uint32_t GetRotation() const = 0;
    // Moves, rotations and the fall of the piece for one tick; true once it has landed.
    virtual bool Update() = 0;
    virtual void StartControl() = 0;
    virtual void StepTilt() {}
    virtual float GetPieceY() const { return 0.0f; }
    virtual uint32_t GetFrame() const { return 0; }
    virtual uint32_t GetValue(uint32_t /*index*/) const { return 0; }
};

// The four 1-based part indexes in the order the parts of a rotation are handled.
const uint8_t* GetPartOrder(uint32_t rotation);

}  // namespace Operate
}  // namespace Gumo
