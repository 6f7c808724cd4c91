#pragma once
#include <cstdint>

#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/rules/cast_cache.h"
#include "src/game/rules/operation_input.h"
#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Klotan {
class KlotanPiece;
namespace Field {
class KlotanFieldClassic;
}
namespace Obj {
class CurrentMinoObj;
}
namespace Operate {

// Operate rows count from the top of the field, model rows from the bottom.
constexpr int32_t FlipRow(int32_t v) { return 23 - v; }

// Turns one operation byte per frame into the movement of the falling four-block piece:
// shifts, rotations, soft and hard drops, hold, gravity and the lock delay. It keeps its own
// idea of where the piece is (column, row from the top, a fractional fall) and brings the
// piece model in line with it once a frame.
class Base : public TaskBase::WorkClass, public Gumo::Operate::IOperate {
public:
    static constexpr int32_t kBottomRow = 23;
    static constexpr uint16_t kLockDelay = 30;
    static constexpr int32_t kLockMoveLimit = 14;
    static constexpr int32_t kRotationLimit = 15;

    explicit Base(Gumo::Player::GumoPlayerBase* player);
    ~Base() override;

    // IOperate.
    bool IsPieceActive() const final { return pieceActive_ != 0; }
    void SetPieceActive(bool active) final { pieceActive_ = active ? 1 : 0; }
    uint32_t GetPartCount() const final { return 1; }
    Gumo::Obj::GumoObjBase* GetPart(uint32_t index) final;
    uint32_t GetRotation() const final;
    bool Update() override;
    void StartControl() final { StartPiece(); }
    float GetPieceY() const final { return position_.y; }
    uint32_t GetFrame() const final;

    // The operate's own steps, in the order the frame runs them.
    virtual void UpdateInputBuffers();
    virtual void StartPiece();
    virtual void FetchOperation();
    virtual void PlacePartsOnField() final;
    virtual void RequestFallEffects() final;
    virtual bool IsLockDue() const final;
    // The frame's steps work on the player's field, cast once a frame: none of them replaces it.
    virtual bool Control(Field::KlotanFieldClassic* field) final;
    virtual void PutPartsInField(Field::KlotanFieldClassic* field) final;
    virtual bool CheckLanding(Field::KlotanFieldClassic* field) final;
    virtual void UpdateFall(Field::KlotanFieldClassic* field) final;
    virtual void FinishPiece();
    virtual void ApplyHorizontalMove(const Field::KlotanFieldClassic* field) final;
    virtual void ApplyRotationInput(Field::KlotanFieldClassic* field) final;
    virtual float GetSoftDropSpeed() const;
    virtual bool IsGrounded(const Field::KlotanFieldClassic* field) const final;
    virtual int32_t GetPieceBottomRow(const KlotanPiece* piece) const final;
    virtual void ResetLockMoves() final;
    // 0 nothing, 1 the piece went on hold and left play, 2 the held piece came back.
    virtual uint8_t ApplyHold(Field::KlotanFieldClassic* field) final;
    virtual void RememberDrawRow() final;

    // The skill-battle hook run when a piece locks (nothing outside those kinds): the field
    // learns whether a skill changed the piece, and the change is used up.
    void SettleSkillOnLock();

    // Bits that the next fetched word starts from (lessons and other rules inject them).
    void InjectOperation(uint16_t bits) { injected_ |= bits; }
    void SetRotationDisabled(bool on) { rotationDisabled_ = on ? 1 : 0; }
    void SetSoftDropScore(bool on) { softDropScore_ = on ? 1 : 0; }

    int32_t GetColumn() const { return column_; }
    void SetColumn(int32_t column) { column_ = static_cast<uint8_t>(column); position_.x = static_cast<float>(column - 1); }
    int32_t GetRow() const { return row_; }
    void SetRow(int32_t row) { row_ = static_cast<uint8_t>(row); position_.y = static_cast<float>(row - 3); }
    int32_t GetChangeColumn() const { return changeColumn_; }
    void SetChangeColumn(int32_t column) { changeColumn_ = column; }
    uint16_t GetOperationWord() const { return word_; }
    uint8_t GetRecordedByte() const { return record_; }
    uint16_t GetLockTimer() const { return lockTimer_; }
    uint8_t GetLockCounter() const { return lockCounter_; }
    int32_t GetLockMoveCount() const { return lockMoves_; }
    int32_t GetRotationCount() const { return rotationCount_; }
    uint32_t GetHoldCount() const { return holdCount_; }
    uint8_t GetShiftFrames() const { return shiftFrames_; }
    float GetFallFraction() const { return fallFraction_; }
    int8_t GetRotationBuffer() const { return rotationBuffer_; }
    int8_t GetShiftBuffer() const { return shiftBuffer_; }
    uint32_t GetPieceCounter() const { return pieceCounter_; }
    Gumo::Vec2 GetPosition() const { return position_; }
    Gumo::Vec2 GetDrawPosition() const { return drawPosition_; }
    Obj::CurrentMinoObj* GetDisplayObject() const { return display_; }

protected:
    // Asked once a frame by the step and by its rarer paths, by this class alone: defined inline
    // with it.
    inline Field::KlotanFieldClassic* KlotanField() const;
    [[nodiscard]] OperationWords ReadWords() const;
    KlotanPiece* Piece() const;
    void RestartLockTimer();
    // The rules turn the hard drop off.
    [[nodiscard]] bool HardDropOff() const;
    void PlaySound(uint32_t entry) const;
    // The skill battle's skill keys: the request goes to the mode and into the record.
    [[nodiscard]] bool IsSkillKind() const;
    [[nodiscard]] bool IsSkillBusy() const;
    void RequestSkillUse(uint32_t playerIndex);

    Gumo::Player::GumoPlayerBase* player_;
    uint16_t word_ = 0;
    int8_t rotationBuffer_ = 0;
    int8_t shiftBuffer_ = 0;
    uint8_t pieceActive_ = 0;
    uint32_t pieceCounter_ = 0;
    Gumo::Vec2 position_;
    Gumo::Vec2 previousPosition_;
    Gumo::Vec2 drawPosition_;
    uint16_t angleSpeed_ = 0;
    uint8_t column_ = 0;
    uint8_t row_ = 0;
    float fallFraction_ = 0.0f;
    float fallSpeed_ = 0.0f;
    uint8_t shiftFrames_ = 0;
    uint8_t lockCounter_ = 0;
    uint16_t lockTimer_ = 0;
    float shiftStep_ = 0.0f;
    uint8_t softDropScore_ = 1;
    uint16_t injected_ = 0;
    uint8_t record_ = 0;
    uint8_t rotationDisabled_ = 0;

    Obj::CurrentMinoObj* display_ = nullptr;
    uint32_t holdCount_ = 0;
    uint8_t holdCarry_ = 0;
    int32_t lockMoves_ = 0;
    int32_t rotationCount_ = 0;
    int32_t lowestBottom_ = 0;
    uint16_t heldMemory_ = 0;
    int32_t changeColumn_ = -1;
    // The player's field and input as this operation reads them, cast once per part.
    mutable Gumo::CastCache<Field::KlotanFieldClassic> fieldCast_;
    mutable Gumo::CastCache<const IOperationInput> inputCast_;
};

// The operation of a computer player: the byte comes from its brain.
class Com : public Base {
public:
    using Base::Base;
    void UpdateInputBuffers() override {}
    void FetchOperation() override;
    float GetSoftDropSpeed() const override;

private:
    [[nodiscard]] IOperationBrain* Brain() const;
    mutable Gumo::CastCache<IOperationBrain> brainCast_;
};

}  // namespace Operate
}  // namespace Klotan
