#pragma once
#include <cstdint>

#include "src/game/gumo/obj/gumo_obj_base.h"

namespace KloGumo::Field {
class KloGumoFieldBase;
}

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
    void SetGroupFalling(bool on) { MarkGroupFalling(on ? 1 : 0); }
    // Whether the block's fall step still does anything: its group sinks, or it has just come
    // to rest and snaps to its row.
    [[nodiscard]] bool StepsInBlockScan() const { return (groupFalling_ | previousFalling_) != 0; }
    void SetFallWait(int32_t frames) { fallWait_ = frames; }
    [[nodiscard]] int32_t GetFallWait() const { return fallWait_; }

    // --- The group of one landed piece -----------------------------------------------------
    static constexpr int32_t kMaxMembers = 4;
    // Binds the blocks of one landed piece; the first becomes the group's head.
    static void MakeGroup(Klorimino* const* blocks, int32_t count);
    [[nodiscard]] Klorimino* GetGroupHead() const { return head_; }
    [[nodiscard]] Klorimino* GetMember(int32_t i) const { return i >= 0 && i < kMaxMembers ? members_[i] : nullptr; }
    // One step of the group's sinking through blobs; with queryOnly nothing moves. Answers
    // whether the group is (still) falling.
    bool StepGroupFall(bool queryOnly);
    // The head moves its group one row down, crushing the blobs under its blocks; answers
    // whether it moved.
    bool TryMoveGroupDown(int32_t* crushedCount, bool* blocked);
    void SetState(uint32_t state) override;
    [[nodiscard]] int32_t GetCrushedCount() const { return crushedCount_; }
    ~Klorimino() override;

private:
    struct Crushed {
        int32_t kind;
        int32_t column;
    };
    Field::KloGumoFieldBase* MixedField() const;
    void SnapToRow();
    void Crush(GumoObjBase* victim, uint16_t crushWait);
    // The head of a hard-dropped group that came down by rows asks for the drop effects.
    void RequestHardDropEffects(int32_t rows);
    void Detach();
    // Every write of the group-falling flag goes here: a block that starts sinking tells its
    // field, whose block scan skips the grid while no block steps.
    void MarkGroupFalling(uint8_t falling);

    int32_t blockValue_;
    uint8_t hardDrop_ = 0;
    Klorimino* head_ = nullptr;
    Klorimino* members_[kMaxMembers] = {};
    int32_t fallWait_ = 0;
    uint8_t groupFalling_ = 0;
    uint8_t previousFalling_ = 0;
    Crushed crushed_[kMaxCrushed] = {};
    int32_t crushedCount_ = 0;
};

}  // namespace KloGumo::Obj
