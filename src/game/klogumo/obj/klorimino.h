#pragma once
#include <cstdint>

#include "src/game/gumo/obj/gumo_obj_base.h"

namespace KloGumo::Obj {

// One block of a landed four-block piece in the mixed grid. It carries the piece's colour
// as its block value, which the field copies into the cell where the piece model reads it.
class Klorimino : public Gumo::Obj::GumoObjBase {
public:
    static constexpr uint32_t kKind = 44;
    static constexpr int32_t kMaxCrushed = 20;

    Klorimino(Gumo::Field::GumoFieldBase* field, int32_t column, int32_t row, int32_t blockValue);

    [[nodiscard]] int32_t GetBlockValue() const { return blockValue_; }
    void SetBlockValue(int32_t value) { blockValue_ = value; }
    void SetHardDrop(bool on) { hardDrop_ = on ? 1 : 0; }
    [[nodiscard]] bool IsHardDropped() const { return hardDrop_ != 0; }
    // The group of the landed piece is still sinking (not the object's own fall state).
    [[nodiscard]] bool IsGroupFalling() const { return groupFalling_ != 0; }
    void SetGroupFalling(bool on) { groupFalling_ = on ? 1 : 0; }
    void SetFallWait(int32_t frames) { fallWait_ = frames; }
    [[nodiscard]] int32_t GetFallWait() const { return fallWait_; }

private:
    int32_t blockValue_;
    uint8_t hardDrop_ = 0;
    int32_t fallWait_ = 0;
    uint8_t groupFalling_ = 0;
};

}  // namespace KloGumo::Obj
