#pragma once
#include <cstdint>
#include <vector>

#include "src/game/klogumo/next/next_base.h"

namespace KloGumo::Next {

// The mixed queue a player plays with: the current piece, five visible next pieces and one
// pending piece, the shift animation when a piece is taken, the blinking of marked pieces,
// and preset lists that a lesson or a test can feed in place of the normal draws.
class Normal : public Base {
public:
    static constexpr int32_t kNextCount = 5;
    // A preset list this long or longer repeats; a shorter one is read once.
    static constexpr uint32_t kRepeatingPresetLength = 32;

    // refillColours: the colour buffer is rebuilt every 256 colours (the lesson player's queue).
    Normal(Gumo::Player::GumoPlayerBase* owner, bool refillColours);

    void Reset() override;
    void Update() override;
    void StartShift(bool taken) override;
    const Gumo::Next::Piece* GetNextPiece(int32_t slot) const override;

    uint32_t DrawBlobColour() override;
    uint32_t DrawBlobShape() override;
    uint32_t DrawKlotanKind() override;
    uint32_t PopRingCode() override;

    virtual void SetNextEntry(int32_t slot, const PieceEntry& entry);
    virtual void SetPresetColours(uint32_t count, const uint32_t* values) { presetColours_.Set(count, values); }
    virtual void SetPresetShapes(uint32_t count, const uint32_t* values) { presetShapes_.Set(count, values); }
    virtual void SetPresetKinds(uint32_t count, const uint32_t* values) { presetKinds_.Set(count, values); }
    virtual void SetPresetCodes(uint32_t count, const uint32_t* values) { presetCodes_.Set(count, values); }

    // Slots 0..4 the next pieces, 5 the pending one.
    const PieceEntry* GetNextEntry(int32_t slot) const;
    // Whether any of those slots holds a blinking piece (kept as the slots change).
    [[nodiscard]] bool HasBlinkingEntry() const { return blinkingEntries_ != 0; }

private:
    struct PresetList {
        std::vector<uint32_t> values;
        uint32_t position = 0;
        void Set(uint32_t count, const uint32_t* source);
        bool Active() const { return !values.empty(); }
        uint32_t Take();
    };
    static bool IsBlinking(const PieceEntry& entry);
    void Blink(PieceEntry* entry);
    // Rebuilds the shown pieces from the slots, and the blinking count.
    void RefreshPieces();
    // Called after every write of a slot: the per-frame blink looks at the slots only while
    // one of them blinks.
    void CountBlinkingEntries();

    uint8_t refillColours_;
    uint8_t animate_ = 1;
    uint8_t skipBlink_ = 0;
    uint8_t blinkingEntries_ = 0;
    PieceEntry next_[kNextCount + 1];
    Gumo::Next::Piece nextPieces_[kNextCount + 1];
    PresetList presetColours_;
    PresetList presetShapes_;
    PresetList presetKinds_;
    PresetList presetCodes_;
};

}  // namespace KloGumo::Next
