#pragma once
#include <cstdint>

#include "src/game/match/input/gumo_input_common.h"

namespace Gumo::Input {

// What the wireless input uses of the matching object's per-frame shared records, of the
// match manager's link states and of the player's step permission. The online layer fills it;
// without one a wireless input reads nothing.
class IWirelessLink {
public:
    virtual ~IWirelessLink() = default;
    // The shared-record frame of this machine.
    virtual uint32_t GetCurrentFrame() const = 0;
    // This machine's 64-byte record of the current frame, null when there is none.
    virtual uint8_t* GetLocalRecord() = 0;
    virtual bool IsSharingIdle() const = 0;
    // A player's 64-byte record of a frame, null when it has not arrived.
    virtual uint8_t* GetPlayerRecord(uint32_t player, uint32_t frame) = 0;
    virtual bool IsPlayerPresent(uint32_t player) const = 0;
    virtual uint32_t GetLocalPlayerIndex() const = 0;
    // The manager's link state of a player (1: codes flow).
    virtual uint32_t GetLinkState(uint32_t player) const = 0;
    // Whether the player takes a step in this update.
    virtual bool WantsAnotherStep(uint32_t player) const = 0;
    // The frame the player's codes were last shared at.
    virtual void SetSharedFrame(uint32_t player, uint32_t frame) = 0;
};

// The current match's link (its context holds it): a wireless session is one match's.
void SetWirelessLink(IWirelessLink* link);
[[nodiscard]] IWirelessLink* GetWirelessLink();

// Online play without the relay: the local player's codes go to the other machines in the
// shared records, and every player's codes are played with the same fixed delay.
class Wireless final : public GumoInputCommon {
public:
    static constexpr uint8_t kRecordFree = 0;
    static constexpr uint8_t kRecordCodes = 23;

    Wireless(Player::GumoPlayerBase* owner, uint32_t playerIndex);
    ~Wireless() override;

    void Clear() override;
    bool Read(uint8_t* code) override;

    // A remote player's codes of the next shared frame, once they have arrived.
    void ReceiveCodes();
    [[nodiscard]] bool HasInput() const;
    // After a turn ended: remote codes start silent again, the local delay empties.
    void RestartDelay();

    [[nodiscard]] uint32_t GetNextFrame() const { return nextFrame_; }
    [[nodiscard]] uint8_t GetPendingCount() const { return sendCount_; }

private:
    bool IsLocal() const;
    bool ReadLocal(uint8_t* code);
    bool ReadRemote(uint8_t* code);
    void ShareCodes();
    void PushSend(uint8_t code);
    uint8_t PopSend();

    uint32_t nextFrame_ = 0;
    uint8_t* sendRing_ = nullptr;  // 256 bytes
    uint8_t sendRead_ = 0;
    uint8_t sendCount_ = 0;
    uint8_t* delayRing_ = nullptr;  // 32 bytes, local player only
    uint8_t delayRead_ = 0;
    uint8_t delayCount_ = 0;
    uint8_t delay_ = 3;
    uint8_t startSilence_ = 0;
    uint8_t maxPerRecord_ = 6;
};

}  // namespace Gumo::Input
