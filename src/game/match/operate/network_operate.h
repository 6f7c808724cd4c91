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
class Network : public GumoOperateBase {
public:
    using GumoOperateBase::GumoOperateBase;

    void UpdateInputBuffers() override;
    void StartPiece() override;
    bool Update() override;
    void SetStartFrame(uint32_t frame) override { pieceStartFrame_ = frame; }
    void FetchOperation() override;
    void FinishPiece(uint8_t unused = 0) override;

    [[nodiscard]] int32_t GetStallCount() const { return stallCount_; }
    [[nodiscard]] uint8_t GetPieceSequence() const { return pieceSequence_; }
    [[nodiscard]] uint32_t GetPieceStartFrame() const { return pieceStartFrame_; }
    [[nodiscard]] uint8_t GetReceivedOperation() const { return received_; }

private:
    [[nodiscard]] bool IsRemote() const;
    [[nodiscard]] bool FetchFromBrain();

    int32_t stallCount_ = 0;
    uint32_t stalledTick_ = 0;
    uint8_t pieceSequence_ = 0;
    uint32_t pieceStartFrame_ = 0;
    uint8_t received_ = 0;
};

}  // namespace Gumo::Operate
