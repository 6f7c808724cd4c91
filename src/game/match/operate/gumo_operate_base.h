#pragma once
#include <cmath>
#include <cstdint>

#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/match/operate/operate_fall.h"
#include "src/game/match/operate/operate_input.h"
#include "src/game/match/operate/operate_rotation.h"
#include "src/game/rules/cast_cache.h"
#include "src/game/rules/operation_input.h"
#include "src/game/rules/match_cues.h"
#include "src/system/task_base.h"

namespace Gumo {
struct RuleBlock;
namespace Field {
class GumoFieldBase;
}
namespace Player {
class GumoPlayerBase;
}
namespace Obj {
class GumoObjBase;
}
namespace Operate {

// The piece operation of a blob player: once per controlled frame it takes the player's
// operation byte (pad, brain or replay), turns it into moves, rotations with their kicks and
// quick turns, soft and hard drops, keeps the piece's parts in the field's column lists,
// locks the piece and hands the bits that took effect to the recorder.
class GumoOperateBase : public TaskBase::WorkClass, public IOperate, private Field::GumoFieldListener {
public:
    // Rotation flags.
    static constexpr uint8_t kTurnClockwise = OperateRotation::kTurnClockwise;
    static constexpr uint8_t kTurnCounterClockwise = OperateRotation::kTurnCounterClockwise;
    static constexpr uint8_t kQuickClockwise = OperateRotation::kQuickClockwise;
    static constexpr uint8_t kQuickCounterClockwise = OperateRotation::kQuickCounterClockwise;
    static constexpr uint8_t kPushedRight = OperateRotation::kPushedRight;
    static constexpr uint8_t kPushedLeft = OperateRotation::kPushedLeft;
    static constexpr uint8_t kVerticalAdjust = OperateRotation::kVerticalAdjust;
    static constexpr uint8_t kTurning = OperateRotation::kTurning;
    static constexpr uint8_t kQuickTurning = OperateRotation::kQuickTurning;

    static constexpr uint16_t kQuarterTurn = OperateRotation::kQuarterTurn;
    static constexpr uint16_t kTurnSpeed = OperateRotation::kTurnSpeed;
    static constexpr int8_t kBufferFrames = OperateInput::kBufferFrames;
    static constexpr uint8_t kKickLimit = OperateFall::kKickLimit;
    static constexpr float kSoftDropSpeed = 0.5f;

    // Match sound entries.
    static constexpr uint32_t kSoundMove = Cue::kMove;
    static constexpr uint32_t kSoundRotate = Cue::kRotate;
    static constexpr uint32_t kSoundDisabled = Cue::kDisabled;

    GumoOperateBase(Player::GumoPlayerBase* owner, Field::GumoFieldBase* field);
    ~GumoOperateBase() override;

    // IOperate as the field and the displays use it.
    bool IsPieceActive() const final { return pieceActive_ != 0; }
    void SetPieceActive(bool active) final { pieceActive_ = active ? 1 : 0; }
    uint32_t GetPartCount() const final { return partCount_; }
    Obj::GumoObjBase* GetPart(uint32_t index) final { return index < 4 ? parts_[index] : nullptr; }
    uint32_t GetRotation() const final { return turn_.index; }
    bool Update() override;
    void StartControl() final { StartPiece(); }
    // The field runs this every step while it waits to start the next piece.
    void StepTilt() final { UpdateInputBuffers(); }
    float GetPieceY() const final { return position_.y; }
    uint32_t GetFrame() const override;
    uint32_t GetValue(uint32_t index) const final;

    virtual void UpdateInputBuffers();
    virtual void StartPiece();
    [[nodiscard]] const Next::Piece* GetPieceInfo() const { return &piece_; }
    [[nodiscard]] Obj::GumoObjBase* GetPlacedObject(uint32_t index) const { return index < 4 ? placed_[index] : nullptr; }
    virtual void SetPartColors(const uint32_t colours[4]) final;
    [[nodiscard]] virtual bool CanMove(int32_t dx, int32_t dy) final;
    [[nodiscard]] const Vec2* GetDrawPosition() const { return &drawPosition_; }
    [[nodiscard]] uint16_t GetAngle() const { return turn_.angle; }
    [[nodiscard]] uint8_t GetColumn() const { return column_; }
    [[nodiscard]] uint8_t GetRow() const { return row_; }
    // Bits the next fetched operation starts from (modes and tools).
    void InjectOperation(uint16_t bits) { input_.Inject(bits); }
    // The next rotate press turns the piece by half a turn where quick turns are allowed.
    void ArmQuickTurn() { turn_.blockedTurns = 2; }
    [[nodiscard]] uint32_t GetPieceCount() const { return pieceCount_; }
    virtual void SetStartFrame(uint32_t /*frame*/) {}
    virtual void ResetParts() {}
    virtual void FetchOperation();
    virtual void DecodeExtraOperation() final;
    virtual void PlacePartsOnField();
    virtual void LiftParts();
    virtual void RequestFallEffects() final;
    [[nodiscard]] virtual bool IsLockDue() const;
    virtual bool Control();
    virtual void PutPartsInField();
    virtual void TakePartsOutOfField();
    virtual bool CheckLanding();
    [[nodiscard]] virtual bool IsPartSideFree(uint32_t part, int32_t dx, int32_t dy) final;
    [[nodiscard]] virtual bool IsPartFree(uint32_t part, int32_t dx, int32_t dy, float* blockY = nullptr) final;
    virtual void UpdateFall() final;
    virtual void FinishPiece(uint8_t unused = 0);
    virtual void ApplyHorizontalMove();
    virtual void RecordSkillCode() final;
    virtual void ApplyRotationInput();
    virtual void TryQuickTurn() final;
    virtual void StepRotation() final;
    virtual void StepQuickTurn() final;
    virtual void RotatePairClockwise() final;
    virtual void RotatePairCounterClockwise() final;
    virtual void RotateTripleClockwise() final;
    virtual void RotateTripleCounterClockwise() final;
    virtual void RotateQuadClockwise() final;
    virtual void RotateQuadCounterClockwise() final;
    virtual void Rotate(int32_t direction) final;
    [[nodiscard]] virtual float GetSoftDropSpeed() const;
    virtual void ReportDisabledKeys();
    virtual void NotifyRotation(int32_t direction);
    virtual void RequestPartEffect(uint32_t playerIndex, Obj::GumoObjBase* part, uint32_t unused);
    [[nodiscard]] virtual uint32_t GetValueQuery() const { return 3; }
    [[nodiscard]] virtual bool AllowsHoldBit(uint16_t /*bits*/, bool /*up*/) const { return false; }
    virtual void ApplyFall() {}
    // Four-block shaped pieces of the mixed rules: whether the shape collides at a place.
    [[nodiscard]] virtual bool ShapeCollidesAt(int32_t /*column*/, int32_t /*row*/, uint32_t /*rotation*/) const {
        return false;
    }

    // Read-outs for the displays, the brains and the tests.
    [[nodiscard]] uint16_t GetOperation() const { return operation_; }
    [[nodiscard]] uint8_t GetRecordedByte() const { return recorded_; }
    [[nodiscard]] uint8_t GetRotationFlags() const { return turn_.flags; }
    [[nodiscard]] uint8_t GetBlockedRotations() const { return turn_.blockedTurns; }
    [[nodiscard]] uint8_t GetKickCount() const { return fall_.kickCount; }
    [[nodiscard]] uint16_t GetGroundTimer() const { return fall_.groundTimer; }
    [[nodiscard]] uint8_t GetMoveFrames() const { return moveFrames_; }
    [[nodiscard]] int8_t GetRotationBuffer() const { return input_.GetRotationBuffer(); }
    [[nodiscard]] int8_t GetMoveBuffer() const { return input_.GetMoveBuffer(); }
    [[nodiscard]] uint8_t GetSkillIndex() const { return skillIndex_; }
    [[nodiscard]] bool HasLanded() const { return landed_ != 0; }
    [[nodiscard]] Vec2 GetPosition() const { return position_; }
    [[nodiscard]] float GetFallAccumulator() const { return fall_.accumulator; }
    void SetRotationLock(bool on) { rotationLock_ = on ? 1 : 0; }
    [[nodiscard]] bool IsRotationLocked() const { return rotationLock_ != 0; }

    // The part offsets (dx, dy per part) and the 1-based part order of a rotation index.
    [[nodiscard]] static const int8_t* GetPartOffsets(uint32_t rotation) { return OperateRotation::PartOffsets(rotation); }
    [[nodiscard]] static const uint8_t* GetPartOrder(uint32_t rotation) { return OperateRotation::PartOrder(rotation); }
    // A part's drawn offset from the pivot at an angle.
    [[nodiscard]] static Vec2 GetPartDrawOffset(uint16_t angle, uint32_t part) {
        return OperateRotation::PartDrawOffset(angle, part);
    }
    [[nodiscard]] static float TruncFloat(float value);

protected:
    [[nodiscard]] Klotan::Operate::OperationWords ReadWords() const;
    void AlignFallOffset();
    void NoteBlockedMove();
    void RecomputePartPositions();
    [[nodiscard]] bool WholeRows() const;
    // Rows of the field above a drawn height of 0, and the field row of a drawn height: its
    // integer part, toward zero, below the hidden rows.
    [[nodiscard]] int32_t HiddenRows() const;
    [[nodiscard]] int32_t RowOfHeight(float y) const { return RowOfHeight(y, HiddenRows()); }
    // Rounded down: a part above the first visible row (a negative height) stands in the row
    // above, so that one resting on the top visible row is not taken for one inside it.
    [[nodiscard]] static int32_t RowOfHeight(float y, int32_t hiddenRows) {
        return static_cast<int32_t>(std::floor(y)) + hiddenRows;
    }
    [[nodiscard]] bool HasRule(uint32_t bit) const;
    [[nodiscard]] bool IsSkillKind() const;
    [[nodiscard]] uint8_t PieceKind() const { return static_cast<uint8_t>(piece_.word & 0xF); }
    [[nodiscard]] bool IsBigPiece() const { return piece_.word == 0x400; }
    [[nodiscard]] uint32_t PlayerIndex() const;
    void PlaySound(uint32_t entry) const;
    void CountKick();
    void RotateQuad(bool clockwise);
    void ShakeAfterTurn(int32_t direction);
    [[nodiscard]] bool CanKickUp(float kickY) const;
    void SetPartRowsFromPivot();
    void KickUp(uint8_t flag, float kickY, uint8_t pivot, bool counted);
    void DropOne(uint8_t flag, uint8_t pivot, bool counted, float targetOffset);
    void CountUnlessFree(bool free);
    // Skill-battle kinds: whether the mode reports this player's skill running, and the request
    // to use the skill of this frame's skill code.
    [[nodiscard]] bool IsSkillBusy() const;
    void RequestSkillUse();
    // Follows the player's current field; the field may be destroyed before this object
    // (the player's tasks die in their own order), so it tells us when it goes.
    void AttachField(Field::GumoFieldBase* field);
    void OnFieldDestroyed() final;

    Player::GumoPlayerBase* owner_;
    Field::GumoFieldBase* field_;
    // The owner's rule block (its flags are read as they are at each use) and seat, taken
    // once: a player keeps both for its life, and the operation asks for them many times a
    // frame.
    const RuleBlock* rules_;
    uint8_t playerIndex_;
    Obj::GumoObjBase* parts_[4] = {};
    Obj::GumoObjBase* placed_[4] = {};
    Vec2 cachedParts_[4];
    uint16_t operation_ = 0;
    OperateInput input_;
    uint8_t partCount_ = 0;
    uint8_t pieceActive_ = 0;
    uint32_t pieceCount_ = 0;
    Next::Piece piece_;
    Vec2 position_;
    Vec2 previousPosition_;
    Vec2 drawPosition_;
    // The piece's turn and its fall and lock, each a component of its own.
    OperateRotation turn_;
    OperateFall fall_;
    uint8_t column_ = 0;
    uint8_t row_ = 0;
    uint8_t moveFrames_ = 0;
    float moveStep_ = 0.0f;
    uint8_t partsInField_ = 0;
    uint8_t recorded_ = 0;
    uint8_t landed_ = 0;
    uint8_t skillIndex_ = 0;
    uint8_t rotationLock_ = 0;
    bool pivotTouches_ = false;
    // The player's input as the operation reads it, cast once per input object.
    mutable CastCache<const Klotan::Operate::IOperationInput> inputCast_;
};

}  // namespace Operate
}  // namespace Gumo
