#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/crash/crash_reporter.h"

namespace Telemetry {
class TelemetryClient;
}

namespace app {

// The program's settings of the services that reach outside the machine, from
// "services.ini" in the save folder. Everything is off unless the file turns it on: the
// addresses may carry access tokens, so they live in this owner's file and are never logged.
struct OnlineServiceSettings {
    std::string telemetryEndpoint;   // "telemetry_endpoint": where session events are posted
    uint64_t gameCode = 0;           // "telemetry_game_code"
    bool crashReports = false;       // "crash_reports=1": write reports when the program dies
    std::string crashUploadAddress;  // "crash_upload_address": where the handler posts them
    // The hub this machine meets others through, and who it is there.
    std::string hubAddress;  // "hub_address": A.B.C.D[:PORT]
    uint64_t hubUserId = 0;  // "hub_user_id": nonzero, unique among the hub's users
    std::string hubUserName;  // "hub_user_name": the name others see
    std::string scoreCheckKey;  // "score_check_key": 16 hexadecimal digits; none writes no score check
    uint32_t hubTimeoutSeconds = 10;  // "hub_timeout_seconds": 1..600; a hub silent this long ends the match
};
inline constexpr const char* kOnlineServicesFileName = "services.ini";

// Reads "key=value" lines; unknown keys, comments (#) and blank lines are skipped. False
// with a message naming the line for a malformed value.
[[nodiscard]] bool ParseOnlineServiceSettings(std::string_view text, OnlineServiceSettings* out, std::string* error);
// A missing file leaves the defaults (everything off) and is no error.
[[nodiscard]] bool ReadOnlineServiceSettings(const std::filesystem::path& file, OnlineServiceSettings* out,
                                             std::string* error);

// The crash reporter and the telemetry session of one run of the program.
class OnlineServices {
public:
    OnlineServices();
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // Starts what the settings turn on: the crash handler found in the program's folder with
    // its report database in the save folder (and, for the program, the fatal-signal handlers
    // that write the reports), and the telemetry session.
    void Start(const OnlineServiceSettings& settings, const std::filesystem::path& saveFolder,
               const std::filesystem::path& programFolder, bool installSignalHandlers = true);
    // Closes the telemetry session (its heartbeat thread joined first) and ends the handler.
    void Stop();

    [[nodiscard]] bool IsCrashReporterRunning() const { return crash_.HandlerPid() > 0; }
    [[nodiscard]] bool IsTelemetryOpen() const;

private:
    Platform::Crash::CrashReporter crash_;
    std::unique_ptr<Telemetry::TelemetryClient> telemetry_;
};

// The folder of the running program.
[[nodiscard]] std::filesystem::path GetProgramFolder();

}  // namespace app
