#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "src/game/klogumo/field/falling_block_source.h"
#include "src/game/klogumo/operate/falling_record.h"
#include "src/game/klogumo/klotan_mino.h"
#include "src/game/klogumo/operate/hold_slot.h"
#include "src/game/match/operate/gumo_operate_base.h"

namespace Gumo::Next {
struct Piece;
}

namespace KloGumo {
class KlotanPiece;
namespace Field {
class KloGumoFieldBase;
}
namespace Obj {
class PairObj;
}

namespace Operate {

// The piece operation of a mixed player. A blob piece (shape codes 0..4) plays exactly as
// in the blob rules; a four-block piece (codes 5 and up) moves, turns and drops through a
// piece model against the mixed grid and lands as one group of block objects. On top come
// the hold slot, the hard drop and its drop score, and a lock delay that at most fifteen
// grounded moves can stretch.
class KloGumoOperateBase : public Gumo::Operate::GumoOperateBase, public Field::IFallingBlockSource {
public:
    static constexpr int32_t kBlockLockDelay = 30;
    static constexpr int32_t kGroundedMoveLimit = 15;
    static constexpr float kBlockSoftDropFactor = 20.0f;
    static constexpr uint32_t kBlockLandingKind = 44;
    static constexpr uint32_t kBlobLandingKind = 1;

    // Match sound entries.
    static constexpr uint32_t kSoundBlockMove = 30;
    static constexpr uint32_t kSoundBlockRotate = 32;
    static constexpr uint32_t kSoundHardDrop = 34;
    static constexpr uint32_t kSoundHold = 41;
    static constexpr uint16_t kHardDropFeedback = 9;

    KloGumoOperateBase(Gumo::Player::GumoPlayerBase* owner, Field::KloGumoFieldBase* field);
    ~KloGumoOperateBase() override;

    // The base's steps as the mixed piece needs them.
    void StartPiece() override;
    void ResetParts() override;
    void PlacePartsOnField() override;
    void LiftParts() override;
    void PutPartsInField() override;
    void TakePartsOutOfField() override;
    [[nodiscard]] bool IsLockDue() const override;
    bool Control() override;
    bool CheckLanding() override;
    void FinishPiece(uint8_t hardDrop = 0) override;
    void ApplyHorizontalMove() override;
    void ApplyRotationInput() override;
    void NotifyRotation(int32_t direction) override;
    void ApplyFall() override;
    [[nodiscard]] float GetSoftDropSpeed() const override;
    void ReportDisabledKeys() override {}
    void RequestPartEffect(uint32_t playerIndex, Gumo::Obj::GumoObjBase* part, uint32_t unused) override;
    [[nodiscard]] uint32_t GetValueQuery() const override { return 4; }
    [[nodiscard]] bool AllowsHoldBit(uint16_t /*bits*/, bool /*up*/) const override { return true; }
    [[nodiscard]] bool ShapeCollidesAt(int32_t column, int32_t row, uint32_t rotation) const override;

    // Own operations.
    [[nodiscard]] const FallingRecord* GetHoldRecord() const { return &hold_.GetHeld(); }
    [[nodiscard]] const FallingRecord& GetCurrentRecord() const { return current_; }
    [[nodiscard]] const KlotanPiece* GetPieceModel() const { return model_ ? &*model_ : nullptr; }
    [[nodiscard]] const Klotan::KlotanPieceInterface* GetCurrentBlockPiece() const override;
    void SetUpPiece(const FallingRecord& record);
    void SyncPartsToPiece();
    void SyncPositionFromPiece();
    [[nodiscard]] int32_t GetPieceLowestRow() const;
    void ResetMoveCounters();
    void ApplyBlockMove();
    [[nodiscard]] int32_t GetGroundedMoveCount() const { return groundedMoves_; }
    [[nodiscard]] int32_t GetInheritedFallWait() const { return inheritedFallWait_; }
    [[nodiscard]] bool WasHoldUsed() const { return hold_.WasUsed(); }
    void SetPerBlockColour(bool on) { perBlockColour_ = on ? 1 : 0; }
    // The objects the last landed piece put into the grid (null where a part made none).
    [[nodiscard]] Gumo::Obj::GumoObjBase* GetLandedObject(uint32_t index) const { return GetPlacedObject(index); }

    // The piece record a queued piece becomes.
    [[nodiscard]] static FallingRecord ToRecord(const Gumo::Next::Piece& piece);

protected:
    [[nodiscard]] bool IsBlockPiece() const { return current_.IsBlockPiece(); }
    // A shape-6 piece lands as blocks only while its blink phase is set.
    [[nodiscard]] bool LandsAsBlocks() const;
    [[nodiscard]] Field::KloGumoFieldBase* MixedField() const;
    [[nodiscard]] Obj::PairObj* MixedPart(uint32_t index) const;
    [[nodiscard]] bool ModelRestsOnGrid() const;
    [[nodiscard]] bool HasDropScore() const { return fall_.softDropScore != 0; }
    void AddDropScore(uint32_t points) const;
    // Looks under every block of the piece for a settled-looking block group that still
    // sinks; the landing piece takes over the longest wait so that both move together.
    void InheritFallWaitBelow();
    bool HoldPiece();
    void StepHeldBlink();
    void NoteGroundedMove();

    FallingRecord current_;
    HoldSlot hold_;
    // Built in place for every piece, so that a new piece allocates nothing.
    std::optional<KlotanPiece> model_;
    int32_t groundedMoves_ = 0;
    float lowestRow_ = 0.0f;
    int32_t inheritedFallWait_ = -1;
    uint8_t perBlockColour_ = 0;
};

}  // namespace Operate
}  // namespace KloGumo
