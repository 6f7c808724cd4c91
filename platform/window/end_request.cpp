#include "platform/window/end_request.h"

#include <atomic>
#include <csignal>

namespace platform::window {
namespace {

// Signals are the process's own, so their record is too; lock-free so that a handler may
// write it between any two instructions of the main thread.
std::atomic<uint32_t> g_endRequest{static_cast<uint32_t>(EndRequest::kNone)};
std::atomic<int32_t> g_endSignal{0};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

void OnEndSignal(int signal) {
    int32_t none = 0;
    g_endSignal.compare_exchange_strong(none, signal);
    RequestEnd(EndRequest::kSignal);
}

}  // namespace

bool InstallEndSignalHandlers() {
    struct sigaction action{};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Writes in progress go on rather than fail half-way with EINTR.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT}) {
        if (::sigaction(signal, &action, nullptr) != 0) return false;
    }
    return true;
}

void RequestEnd(EndRequest reason) {
    uint32_t none = static_cast<uint32_t>(EndRequest::kNone);
    g_endRequest.compare_exchange_strong(none, static_cast<uint32_t>(reason));
}

EndRequest GetEndRequest() { return static_cast<EndRequest>(g_endRequest.load()); }

int32_t GetEndSignal() { return g_endSignal.load(); }

void ClearEndRequest() {
    g_endRequest.store(static_cast<uint32_t>(EndRequest::kNone));
    g_endSignal.store(0);
}

}  // namespace platform::window
