#pragma once
#include <cstdint>
#include <span>

namespace Gumo {

// What the end of a linked mixed game reads of one seat.
struct ResultSeat {
    bool present = false;
    bool human = true;
    bool inGame = true;  // has not dropped out
    uint32_t score = 0;
    uint32_t frame = 0;
};

// Which computer players a decided game stops, so that every machine ends on one result.
struct RetirePlan {
    bool answer = false;      // the query's answer (true: the exchange may go on)
    uint8_t stopMask = 0;     // bit per seat: finished mark and paused field
    bool setsResult = false;  // the result value became the last stopped computer's frame
    uint32_t resultValue = 0;
};

// With one human still standing every computer stops; with none, every computer but the best
// scorer (the first to beat every earlier score; seat 0 when no computer has scored). With
// more than one human, or when only asked, nothing changes.
[[nodiscard]] RetirePlan PlanComputerRetirement(std::span<const ResultSeat> seats, bool query, bool playEnded,
                                                bool relayActive);

// The result exchange between machines without a relay: each machine tells the others how
// far it is (its status byte) and retires its computers only once every other human's
// machine has caught up. Offline there are no others and the exchange settles as soon as this
// machine steps no player for the decided game.
class ResultExchange {
public:
    static constexpr uint8_t kStatusRefused = 255;
    enum State : uint32_t { kIdle = 0, kRequested = 1, kWaiting = 2, kReady = 3, kAgreed = 4, kDone = 5 };

    // `retireAllowed` is the retirement query's answer for a start.
    void RequestResult(bool start, bool retireAllowed, bool relayActive);
    // Back to no exchange (a new game, retry, leaving the match).
    void Reset() { *this = ResultExchange{}; }
    // The link is up: a request starts exchanging.
    void OnLinkReady() {
        if (state_ == kRequested) state_ = kWaiting;
    }
    // Over a relay: this machine's status went out, then every machine agreed on a value.
    void OnStatusSent() {
        if (state_ == kRequested) state_ = kWaiting;
    }
    void OnAgreed() {
        if (state_ == kWaiting) state_ = kDone;
    }
    // One tick of the exchange; `busy` when this machine still steps players, `others` the
    // status bytes of the other present humans. Answers true when the computers are to be
    // retired now.
    bool Step(bool busy, std::span<const uint8_t> others);
    [[nodiscard]] bool IsPending() const { return state_ != kIdle && state_ != kDone; }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint8_t GetOwnStatus() const { return ownStatus_; }

private:
    uint32_t state_ = kIdle;
    uint8_t ownStatus_ = 0;
};

}  // namespace Gumo
