#include "src/game/match/manager/result_exchange.h"

#include <algorithm>

namespace Gumo {
namespace {

constexpr uint32_t kMaxSeats = 8;

}  // namespace

RetirePlan PlanComputerRetirement(std::span<const ResultSeat> seats, bool query, bool playEnded, bool relayActive) {
    RetirePlan plan;
    if (playEnded) return plan;
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(seats.size(), kMaxSeats));
    uint32_t humans = 0;
    uint32_t best = 0;
    uint32_t bestScore = 0;
    bool anyComputer = false;
    for (uint32_t i = 0; i < count; ++i) {
        const ResultSeat& s = seats[i];
        if (!s.present || !s.inGame) continue;
        if (s.human) {
            ++humans;
        } else {
            anyComputer = true;
            if (s.score > bestScore) {
                bestScore = s.score;
                best = i;
            }
        }
    }
    if (!anyComputer) return plan;
    if (query || humans > 1) {
        plan.answer = true;
        return plan;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const ResultSeat& s = seats[i];
        if (!s.present || !s.inGame || s.human) continue;
        if (humans == 0 && i == best) continue;
        plan.stopMask = static_cast<uint8_t>(plan.stopMask | (1u << i));
        if (!relayActive) {
            plan.setsResult = true;
            plan.resultValue = s.frame;
        }
    }
    return plan;
}

void ResultExchange::RequestResult(bool start, bool retireAllowed, bool relayActive) {
    if (!start) {
        if (state_ == kDone) return;
        state_ = kIdle;
        if (!relayActive) ownStatus_ = 0;
        return;
    }
    if (state_ != kIdle) return;
    state_ = retireAllowed ? kRequested : kDone;
    if (!relayActive) ownStatus_ = retireAllowed ? 0 : kStatusRefused;
}

bool ResultExchange::Step(bool busy, std::span<const uint8_t> others) {
    if (state_ == kIdle || state_ == kRequested || state_ == kDone) return false;
    for (uint8_t status : others) {
        if (status == kStatusRefused) {
            state_ = kDone;
            return false;
        }
    }
    switch (state_) {
        case kWaiting:
            if (!busy) {
                ownStatus_ = 1;
                state_ = kReady;
            }
            return false;
        case kReady:
            if (busy) {
                ownStatus_ = 0;
                state_ = kWaiting;
            } else if (std::all_of(others.begin(), others.end(), [](uint8_t s) { return s != 0; })) {
                ownStatus_ = 2;
                state_ = kAgreed;
            }
            return false;
        case kAgreed:
            if (busy) {
                ownStatus_ = 0;
                state_ = kWaiting;
                return false;
            }
            if (!std::all_of(others.begin(), others.end(), [](uint8_t s) { return s == 2; })) return false;
            ownStatus_ = 0;
            state_ = kDone;
            return true;
        default:
            return false;
    }
}

}  // namespace Gumo
