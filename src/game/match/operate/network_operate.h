#pragma once
#include <cstdint>

#include "src/game/match/operate/gumo_operate_base.h"

namespace Gumo::Operate {

// The piece operation of every player of an online match. In the lockstep the relay runs
// (up to four players, or more), a local player's operation bytes, from its pad or its
// brain, go to the peers through the relay, and a remote player plays the bytes that arrive
// for it frame by frame, so every machine applies the same bytes on the same frames. A remote
// player whose bytes do not arrive stands still; after the relay's stall limit the session
// ends with a time-out.
//
// Outside the lockstep (the mirrored regime) each machine plays only its own pieces: a local
// player sends its falling piece's state every sixth frame and a piece-end record when the
// piece lands, and a remote player's piece is shown as those records describe it and lands
// only where its piece-end record says.
class Network : public GumoOperateBase {
public:
    static constexpr uint32_t kRecordSize = 28;
    static constexpr uint32_t kSendInterval = 5;

    Network(Player::GumoPlayerBase* owner, Field::GumoFieldBase* field);

    void UpdateInputBuffers() override;
    void StartPiece() override;
    bool Update() override;
    void SetStartFrame(uint32_t frame) override { pieceStartFrame_ = frame; }
    void FetchOperation() override;
    void FinishPiece(uint8_t unused = 0) override;
    bool CheckLanding() override;

    // The frame the relay stamps on this player's packets.
    [[nodiscard]] uint32_t GetFrameForRelay() const;
    // While a relay exists the player's decision frame is the relay's frame: a mirrored
    // remote piece counts from where its owner started it.
    uint32_t GetFrame() const override { return GetFrameForRelay(); }
    // Ends the piece at a place (the relay's piece-end record of a remote player).
    void FinishPieceAt(float x, float y, uint8_t column, uint8_t colourOrRotation);
    // One piece-state record out of `Update` (the swap mode's turns): built and sent, or
    // taken and applied; false when there was nothing to send or take.
    bool SendPieceState();
    bool ApplyReceivedPieceState();
    // The records as they travel (little-endian, 28 bytes each).
    void BuildPieceState(uint8_t record[kRecordSize]) const;
    // Applies a piece state when it belongs to this piece; false when it is another's.
    bool ApplyPieceState(const uint8_t record[kRecordSize]);
    void BuildPieceEnd(uint8_t record[kRecordSize]) const;
    void ApplyPieceEnd(const uint8_t record[kRecordSize]);
    [[nodiscard]] uint32_t GetSendCooldown() const { return sendCooldown_; }

    [[nodiscard]] int32_t GetStallCount() const { return stallCount_; }
    [[nodiscard]] uint8_t GetPieceSequence() const { return pieceSequence_; }
    [[nodiscard]] uint32_t GetPieceStartFrame() const { return pieceStartFrame_; }
    [[nodiscard]] uint8_t GetReceivedOperation() const { return received_; }

protected:
    // Where a remote player's byte of this frame comes from and where a local player's byte
    // goes: the relay's channel of the player. Rules that keep their own queue change them.
    virtual bool PopRemoteByte(uint8_t* byte);
    virtual void PushLocalByte(uint8_t byte);
    [[nodiscard]] bool IsRemote() const;
    [[nodiscard]] bool FetchFromBrain();

private:
    [[nodiscard]] bool IsLocal() const;
    bool UpdateLockstep();
    bool UpdateMirroredLocal();
    bool UpdateMirroredRemote();

    int32_t stallCount_ = 0;
    uint32_t stalledTick_ = 0;
    uint32_t sendCooldown_ = 0;
    uint8_t pieceSequence_ = 0;
    uint32_t pieceStartFrame_ = 0;
    uint8_t received_ = 0;
};

}  // namespace Gumo::Operate
