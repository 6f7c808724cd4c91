#pragma once
#include <cstdint>

#include "src/game/klotan/operate/klotan_operate.h"

namespace Klotan::Operate {

// The four-block piece operation of every player of an online match: every machine runs the
// same match from the same bytes. A player of this machine takes its byte from its brain or
// pad and pushes it into the relay's channel; a player of another machine plays the bytes
// that arrive for it frame by frame and stands still without one, and after the relay's
// stall limit the session ends with a time-out. Outside an online match it plays as the
// computer operation (the brain's byte, or the pad's without a brain).
//
// It sits with the match's operations because it speaks to the relay, which the four-block
// rules below it do not know.
class Network : public Com {
public:
    using Com::Com;

    bool Update() override;
    void StartPiece() override;
    void UpdateInputBuffers() override;
    void FetchOperation() override;
    void FinishPiece() override;
    // Both machines must drop a piece alike, and the remote copy of a player has no brain.
    float GetSoftDropSpeed() const override;

    [[nodiscard]] int32_t GetStallCount() const { return stallCount_; }
    [[nodiscard]] uint8_t GetReceivedOperation() const { return received_; }

protected:
    // Where a remote player's byte of this frame comes from and where a local player's byte
    // goes: the relay's channel of the player. Rules that keep their own queue change them.
    virtual bool PopRemoteByte(uint8_t* byte);
    virtual void PushLocalByte(uint8_t byte);
    [[nodiscard]] bool IsRemote() const;
    // A remote byte that has not arrived: the field's step waits for it, and a wait as long
    // as the relay's stall limit ends the session.
    void CountStall();
    void TakeReceived(uint8_t byte) {
        stallCount_ = 0;
        received_ = byte;
    }

private:
    int32_t stallCount_ = 0;
    uint32_t stalledTick_ = 0;
    uint8_t received_ = 0;
};

}  // namespace Klotan::Operate
