#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace app::net {

// Error codes the online layer raises; levels say how grave a report is.
namespace error {
inline constexpr int32_t kInvitationFailed = -1;
inline constexpr int32_t kLobbyCreationFailed = -1;
inline constexpr int32_t kTimeout = -11;
inline constexpr int32_t kInvitedRoomMissing = -14;
inline constexpr int32_t kRoomFull = -19;
inline constexpr int32_t kKicked = -20;
inline constexpr int32_t kSpectatorOwnsRoom = -25;
inline constexpr int32_t kSecondLatchBit = -27;
// A joined room's host never took this member in; kept by the matching object for the screen
// that waited, never posted.
inline constexpr int32_t kJoinTimedOut = -28;
}  // namespace error

namespace level {
inline constexpr int32_t kHandled = 1;         // the handler alone deals with it
inline constexpr int32_t kConnectionLost = 2;  // the error screen only offers to leave
inline constexpr int32_t kMatchingFailed = 3;
inline constexpr int32_t kRoomFailed = 4;
}  // namespace level

// The screens a report of level 2 or more leads to. The error screen and the scene sequence
// sit above the online layer, so they hear of reports through this interface.
class INetworkErrorSink {
public:
    virtual ~INetworkErrorSink() = default;
    virtual void StopAllSound() = 0;
    // The sub-kind the error screen keeps from the last report; nonzero makes a graver
    // report replace the queued one instead of waiting behind it.
    [[nodiscard]] virtual int32_t GetNetworkErrorSubKind() const = 0;
    // Hands the kind to the error screen and unwinds the scene sequence to it.
    virtual void ShowNetworkError(int32_t kind, int32_t subKind) = 0;
};

// The error kind the error screen shows for a report (see the table in the error screen's
// message keys).
[[nodiscard]] int32_t NetworkErrorKind(int32_t code, int32_t level);

// The connection's queue of error reports. Levels only rise along the queue: a report no
// graver than the last one queued is dropped.
class NetworkResult {
public:
    using Handler = void (*)(int32_t code, int32_t level, int32_t one, void* context);
    static constexpr int32_t kEntryCount = 6;

    NetworkResult(uint32_t connectionKind, INetworkErrorSink* sink)
        : connectionKind_(connectionKind), sink_(sink) {}

    void Post(int32_t code, int32_t level);
    void Dismiss();
    [[nodiscard]] bool HasPending() const { return lastIndex_ >= 0; }
    void SetHandler(Handler handler, void* context) {
        handler_ = handler;
        handlerContext_ = context;
    }

    // Null: reports stay in the queue and reach no screen.
    void SetSink(INetworkErrorSink* sink) { sink_ = sink; }
    void SetTimeoutFlag() { timeoutFlag_ = 1; }
    // Clears the time-out flag and says whether it was set.
    [[nodiscard]] bool TakeTimeoutFlag();
    [[nodiscard]] uint32_t GetConnectionKind() const { return connectionKind_; }

    struct Entry {
        int32_t code;
        int32_t level;
    };
    [[nodiscard]] Entry GetShownEntry() const { return entries_[static_cast<size_t>(shownIndex_)]; }
    [[nodiscard]] int32_t GetLastIndex() const { return lastIndex_; }

private:
    void Show();

    Handler handler_ = nullptr;
    void* handlerContext_ = nullptr;
    int32_t idleCode_ = 0;
    uint32_t connectionKind_ = 0;
    INetworkErrorSink* sink_ = nullptr;
    std::array<Entry, kEntryCount> entries_{};
    int32_t shownIndex_ = 0;
    int32_t lastIndex_ = -1;
    uint8_t timeoutFlag_ = 0;
};

}  // namespace app::net
