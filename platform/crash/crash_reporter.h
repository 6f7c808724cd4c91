#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

// Crash reporting: a report database folder, a handler process that looks after the reports
// it holds, and signal handlers that write a report when the program dies of a fault.
namespace Platform::Crash {

struct CrashReporterSettings {
    std::filesystem::path databaseFolder;
    // Where the handler may submit reports. Empty keeps uploads off. It may carry a
    // submission token, so it is kept in the database settings (owner-only) and never logged
    // or passed on a command line.
    std::string uploadAddress;
};

inline constexpr const char* kHandlerName = "crash_handler";
inline constexpr const char* kHandlerArgument = "--no-rate-limit";
inline constexpr const char* kDatabaseArgument = "--database=";
inline constexpr const char* kSettingsFileName = "settings";
inline constexpr const char* kPendingFolderName = "pending";
// The handler writes this byte on its start-up pipe once it runs.
inline constexpr char kHandlerReady = 'R';
inline constexpr int kHandlerReadyFd = 3;

// Opens or creates the database: its pending-report folder and its settings file.
[[nodiscard]] bool InitializeDatabase(const CrashReporterSettings& settings);
[[nodiscard]] bool UploadsEnabled(const std::filesystem::path& databaseFolder);
// The address reports go to, from the database settings; empty when uploads are off.
[[nodiscard]] std::string ReadUploadAddress(const std::filesystem::path& databaseFolder);
// Only plain web addresses take reports.
[[nodiscard]] bool IsUploadAddressAllowed(const std::string& address);

inline constexpr const char* kUploadedFolderName = "uploaded";
inline constexpr uintmax_t kMaxReportSize = 1u << 20;
// Sends one report's bytes to the address; true when the receiver took it.
using ReportPoster = bool (*)(const std::string& address, const std::string& report, void* context);
// Posts every pending report to the configured address, oldest name first, and moves each one
// taken into the uploaded folder; a report that fails stays pending for the next run. Nothing
// is posted while uploads are off or the address is not allowed. The number posted.
uint32_t UploadPendingReports(const std::filesystem::path& databaseFolder, ReportPoster poster, void* context);

class CrashReporter {
public:
    CrashReporter() = default;
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Starts the handler found next to the program and waits until it reports that it runs.
    bool Start(const CrashReporterSettings& settings, const std::filesystem::path& programFolder);
    // Ends the handler this reporter started.
    void Stop();
    [[nodiscard]] pid_t HandlerPid() const { return handler_; }

private:
    pid_t handler_ = -1;
};

// Makes fatal signals (segmentation fault, abort, bus error, arithmetic error, illegal
// instruction) write a report into the database's pending folder before the process dies.
[[nodiscard]] bool InstallCrashSignalHandlers(const std::filesystem::path& databaseFolder);

}  // namespace Platform::Crash
