#pragma once
#include <cstdint>

// Requests from outside the program to end it: a termination signal, or the display going
// away under its windows. Neither ends the process where it arrives; PeekMessage turns the
// first request into one kQuit (exit code 0), so that the program leaves its main loop and
// shuts down the ordinary way, saving what it must.
namespace platform::window {

enum class EndRequest : uint32_t {
    kNone = 0,
    kSignal = 1,       // SIGTERM or SIGINT
    kDisplayLost = 2,  // the display system's connection broke
};

// Makes SIGTERM and SIGINT request an orderly end. Each handler fires once: a second signal
// of the same kind ends the process at once, for a shutdown that does not come.
bool InstallEndSignalHandlers();

// Safe in a signal handler and on any thread; the first reason given is kept.
void RequestEnd(EndRequest reason);
[[nodiscard]] EndRequest GetEndRequest();
// The signal number behind a kSignal request (0 otherwise).
[[nodiscard]] int32_t GetEndSignal();
// Forgets the request (a test's next case).
void ClearEndRequest();

}  // namespace platform::window
