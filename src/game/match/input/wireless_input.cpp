#include "src/game/match/input/wireless_input.h"

#include <cstring>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_context.h"

namespace Gumo::Input {
namespace {

IWirelessLink* Link() { return MatchContext::Current().wirelessLink; }

constexpr size_t kSendRingSize = 256;
constexpr size_t kDelayRingSize = 32;
constexpr uint8_t kRequestBits = 0x03;  // pause and skip requests ride in byte 1

uint32_t ReadFrame(const uint8_t* record) {
    return static_cast<uint32_t>(record[8]) | static_cast<uint32_t>(record[9]) << 8 |
           static_cast<uint32_t>(record[10]) << 16 | static_cast<uint32_t>(record[11]) << 24;
}

void WriteFrame(uint8_t* record, uint32_t frame) {
    for (int i = 0; i < 4; ++i) record[8 + i] = static_cast<uint8_t>(frame >> (8 * i));
}

}  // namespace

void SetWirelessLink(IWirelessLink* link) { MatchContext::Current().wirelessLink = link; }
IWirelessLink* GetWirelessLink() { return MatchContext::Current().wirelessLink; }

Wireless::Wireless(Player::GumoPlayerBase* owner, uint32_t playerIndex) : GumoInputCommon(owner, playerIndex) {
    nextFrame_ = Link() ? Link()->GetCurrentFrame() : 0;
    sendRing_ = new uint8_t[kSendRingSize]();
    if (IsLocal()) {
        delayRing_ = new uint8_t[kDelayRingSize]();
    } else {
        startSilence_ = delay_;
    }
}

Wireless::~Wireless() {
    delete[] sendRing_;
    delete[] delayRing_;
}

bool Wireless::IsLocal() const { return Link() && Link()->GetLocalPlayerIndex() == pad_; }

void Wireless::Clear() {
    if (Link() && nextFrame_ < Link()->GetCurrentFrame() + 1) nextFrame_ = Link()->GetCurrentFrame() + 1;
}

void Wireless::PushSend(uint8_t code) {
    // The count is a byte: a ring that is full keeps its oldest codes.
    if (sendCount_ == kSendRingSize - 1) return;
    sendRing_[static_cast<uint8_t>(sendRead_ + sendCount_)] = code;
    ++sendCount_;
}

uint8_t Wireless::PopSend() {
    const uint8_t code = sendRing_[sendRead_];
    ++sendRead_;
    --sendCount_;
    return code;
}

bool Wireless::Read(uint8_t* code) {
    if (code) *code = 0;
    if (!Link()) return false;
    return IsLocal() ? ReadLocal(code) : ReadRemote(code);
}

bool Wireless::ReadLocal(uint8_t* code) {
    const uint8_t pad = ReadPad();
    const bool steps = Link()->WantsAnotherStep(pad_);
    if (steps) {
        if (Link()->GetLinkState(pad_) == 1) {
            PushSend(pad);
            if (delayCount_ < kDelayRingSize) {
                delayRing_[(delayRead_ + delayCount_) % kDelayRingSize] = pad;
                ++delayCount_;
            }
            if (delayCount_ > delay_) {
                *code = delayRing_[delayRead_];
                delayRead_ = static_cast<uint8_t>((delayRead_ + 1) % kDelayRingSize);
                --delayCount_;
            }
        } else {
            Clear();
        }
    }
    ShareCodes();
    return steps;
}

void Wireless::ShareCodes() {
    uint8_t* record = Link()->GetLocalRecord();
    if (!record || (record[0] != kRecordFree && record[0] != kRecordCodes) || !Link()->IsSharingIdle()) return;
    const uint32_t frame = owner_ ? owner_->GetFrameCount() : 0;
    WriteFrame(record, frame);
    Link()->SetSharedFrame(pad_, frame);
    record[1] &= kRequestBits;
    if (sendCount_ == 0) {
        record[0] = kRecordFree;
        record[2] = 0;
        return;
    }
    record[0] = kRecordCodes;
    for (uint8_t i = 0; i < maxPerRecord_ && sendCount_ != 0; ++i) {
        record[2 + i] = PopSend();
        record[1] = static_cast<uint8_t>(record[1] + 4);
    }
}

bool Wireless::ReadRemote(uint8_t* code) {
    if (!Link()->WantsAnotherStep(pad_)) return false;
    if (Link()->GetLinkState(pad_) != 1) {
        Clear();
        return false;
    }
    if (sendCount_ == 0) return false;
    const uint8_t received = PopSend();
    if (startSilence_ > 0) {
        --startSilence_;
    } else {
        *code = received;
    }
    return true;
}

void Wireless::ReceiveCodes() {
    if (!Link() || IsLocal()) return;
    uint8_t* record = Link()->GetPlayerRecord(pad_, nextFrame_);
    if (!record) return;
    if (record[0] == kRecordFree || record[0] == kRecordCodes) Link()->SetSharedFrame(pad_, ReadFrame(record));
    if (record[0] == kRecordCodes && record[1] > 3) {
        // At most the record's room, whatever its count claims.
        const uint32_t count = record[1] >> 2;
        for (uint32_t i = 0; i < count && 2 + i < 64; ++i) PushSend(record[2 + i]);
    }
    record[0] = kRecordFree;
    ++nextFrame_;
}

bool Wireless::HasInput() const {
    if (!Link() || IsLocal()) return false;
    if (sendCount_ != 0) return true;
    if (!Link()->IsPlayerPresent(pad_)) return false;
    const uint8_t* record = Link()->GetPlayerRecord(pad_, nextFrame_);
    return record && record[0] == kRecordCodes;
}

void Wireless::RestartDelay() {
    if (IsLocal()) {
        delayCount_ = 0;
        delayRead_ = 0;
    } else {
        startSilence_ = delay_;
    }
}

}  // namespace Gumo::Input
