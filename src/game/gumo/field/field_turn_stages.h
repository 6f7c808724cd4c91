#pragma once
#include <cstdint>

namespace Gumo::Field {

// Where one field's turn stands: the next piece is asked for, comes in, is controlled until
// it lands, and the landing is resolved. The turn keeps where its piece stood when control
// began and the frame its control ended. A stage may first wait some frames; a step that is
// taken back (an online field waiting for its peers) takes its wait back too. A held turn
// does not start the next piece until it is resumed.
class FieldTurnStages {
public:
    // The stages in turn order.
    static constexpr uint32_t kStart = 0;
    static constexpr uint32_t kControl = 1;
    static constexpr uint32_t kLanded = 2;
    static constexpr uint32_t kBeginResolve = 3;
    static constexpr uint32_t kResolveStart = 4;
    static constexpr uint32_t kResolve = 5;
    static constexpr uint32_t kRequestPiece = 6;

    [[nodiscard]] uint32_t Get() const { return stage_; }
    void Set(uint32_t stage) { stage_ = stage; }
    // The frames still to wait, none when the wait is over.
    [[nodiscard]] uint32_t GetWait() const { return static_cast<uint32_t>(wait_ > 0 ? wait_ : 0); }
    [[nodiscard]] bool IsWaitOver() const { return wait_ < 1; }
    // A new wait, which a step taken back keeps.
    void SetWait(uint32_t frames) {
        wait_ = static_cast<int32_t>(frames);
        savedWait_ = wait_;
    }
    // One frame of the wait; true while the stage still waits.
    bool CountDownWait() {
        if (wait_ <= 0) return false;
        --wait_;
        return true;
    }
    void BeginStep() { savedWait_ = wait_; }
    void TakeStepBack() { wait_ = savedWait_; }
    [[nodiscard]] bool IsHeld() const { return held_ != 0; }
    void SetHeld(bool on) { held_ = on ? 1 : 0; }

    // The piece's height when its control began (a skill battle counts a move from there).
    [[nodiscard]] float GetPieceStartY() const { return pieceStartY_; }
    void SetPieceStartY(float y) { pieceStartY_ = y; }
    // A skill battle counts the piece's first move away from its start once per piece: true
    // the first time it is asked after the piece came in or the marks were cleared.
    bool TakeFirstMove() {
        if (moveCounted_) return false;
        moveCounted_ = 1;
        return true;
    }
    // The piece came in, or a skill changed it: its first move counts again.
    void ClearMoveMarks() { moveCounted_ = 0; }
    // The player's frame at which the control stage was left, for the action records.
    [[nodiscard]] uint32_t GetControlStartFrame() const { return controlStartFrame_; }
    void SetControlStartFrame(uint32_t frame) { controlStartFrame_ = frame; }

    // Whether the piece is under control this step: the stages run only then.
    [[nodiscard]] bool IsControlActive() const { return controlActive_ != 0; }
    void SetControlActive(bool on) { controlActive_ = on ? 1 : 0; }

    // Turns stopped for good, by time running out or by a halt, at the player's frame given.
    void StopAtTimeUp(uint32_t frame) {
        timeUp_ = 1;
        timeUpFrame_ = frame;
    }
    [[nodiscard]] bool IsTimeUp() const { return timeUp_ != 0; }
    [[nodiscard]] uint32_t GetTimeUpFrame() const { return timeUpFrame_; }
    void Halt(uint32_t frame) {
        halted_ = 1;
        haltFrame_ = frame;
    }

    // A topped-out field of a relayed match waits at its last turn's end until its peers
    // confirm it, and only then loses.
    void BeginLossSync() { syncWait_ = 1; }
    [[nodiscard]] bool IsSyncWait() const { return syncWait_ != 0; }
    void ConfirmSync() {
        if (syncWait_) syncConfirmed_ = 1;
    }
    [[nodiscard]] bool IsSyncConfirmed() const { return syncConfirmed_ != 0; }

private:
    uint32_t stage_ = kStart;
    int32_t wait_ = 0;
    int32_t savedWait_ = 0;
    uint8_t held_ = 0;
    float pieceStartY_ = 0.0f;
    uint8_t moveCounted_ = 0;
    uint32_t controlStartFrame_ = 0;
    uint8_t controlActive_ = 0;
    uint8_t timeUp_ = 0;
    uint32_t timeUpFrame_ = 0;
    uint8_t halted_ = 0;
    uint32_t haltFrame_ = 0;
    uint8_t syncWait_ = 0;
    uint8_t syncConfirmed_ = 0;
};

}  // namespace Gumo::Field
