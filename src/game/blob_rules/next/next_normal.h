#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/next/next_base.h"

namespace Gumo::Next {

// The next queue of every blob mode: two visible next pieces and the one coming in during
// a shift, with optional preset lists of colours and shapes that are used up first.
class Normal : public Base {
public:
    static constexpr int kSlotCount = 3;

    explicit Normal(Player::GumoPlayerBase* owner) : Base(owner) {}

    void Reset() override;
    void Update() override;
    void StartShift(bool instant) override;
    const Piece* GetNextPiece(int32_t slot) const override;
    uint32_t DrawColor() override;
    uint32_t PopShape() override;
    void SetNextPiece(int32_t slot, const Piece& piece) override;
    void SetPresetColors(int32_t count, const uint32_t* codes) override;
    void SetPresetShapes(int32_t count, const uint32_t* words) override;
    int32_t GetPresetShapeCount() const override { return static_cast<int32_t>(presetShapes_.size()); }

    // When set the colour index stays below 256: the colour buffer is rebuilt instead.
    void SetWrapColors(bool on) { wrapColors_ = on ? 1 : 0; }
    int32_t GetPresetEndSlot() const { return presetEndSlot_; }
    int32_t GetPresetColorCount() const { return static_cast<int32_t>(presetColors_.size()); }

protected:
    void RecomputePresetEndSlot();

    uint8_t wrapColors_ = 0;
    uint32_t shiftWord_ = 0;
    Piece next_[kSlotCount]{};
    std::vector<uint32_t> presetColors_;
    std::vector<uint32_t> presetShapes_;
    int32_t presetEndSlot_ = -1;
};

}  // namespace Gumo::Next
