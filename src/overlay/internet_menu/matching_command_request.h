#pragma once
#include <cstdint>

namespace app::net {
class NetworkObject;
}

namespace app::ui {

// A command the online menus have the session's sign-in object send before they go on (to
// the clubs, or the friends overlay): sent when the sign-in object takes it, tried again each
// idle frame while it does not, given up after 300 idle frames; once sent, it has succeeded
// when the sign-in object is idle again.
class MatchingCommandRequest {
public:
    enum class State : uint8_t { kIdle, kWaitingToSend, kSent, kSucceeded, kFailed };
    static constexpr uint32_t kRetryFrames = 300;

    // The sign-in object takes the command while it is idle; null never takes it.
    void Start(const net::NetworkObject* signIn);
    // Each frame, with the same sign-in object.
    void Update(const net::NetworkObject* signIn);
    void Reset() { state_ = State::kIdle; }

    [[nodiscard]] State GetState() const { return state_; }

private:
    State state_ = State::kIdle;
    uint32_t frames_ = 0;
};

}  // namespace app::ui
