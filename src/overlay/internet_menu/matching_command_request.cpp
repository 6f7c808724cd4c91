#include "src/overlay/internet_menu/matching_command_request.h"

#include "src/network/network_object.h"

namespace app::ui {

void MatchingCommandRequest::Start(const net::NetworkObject* signIn) {
    frames_ = 0;
    state_ = signIn != nullptr && !signIn->IsBusy() ? State::kSent : State::kWaitingToSend;
}

void MatchingCommandRequest::Update(const net::NetworkObject* signIn) {
    const bool idle = signIn == nullptr || !signIn->IsBusy();
    switch (state_) {
        case State::kWaitingToSend:
            if (!idle) return;
            if (++frames_ > kRetryFrames) {
                state_ = State::kFailed;
                return;
            }
            if (signIn != nullptr) state_ = State::kSent;
            return;
        case State::kSent:
            // The sign-in object of this platform sends at once and reports no failure.
            if (idle) state_ = signIn != nullptr ? State::kSucceeded : State::kFailed;
            return;
        case State::kIdle:
        case State::kSucceeded:
        case State::kFailed:
            return;
    }
}

}  // namespace app::ui
