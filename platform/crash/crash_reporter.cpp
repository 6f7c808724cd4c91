#include "platform/crash/crash_reporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>
#include <fstream>
#include <system_error>

extern char** environ;

namespace Platform::Crash {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxFrames = 64;
constexpr size_t kPathCapacity = 4096;

// Prepared at install so that the signal handler formats nothing but numbers.
char g_pendingFolder[kPathCapacity];

size_t AppendText(char* out, size_t at, size_t capacity, const char* text) {
    while (*text != '\0' && at + 1 < capacity) out[at++] = *text++;
    out[at] = '\0';
    return at;
}

size_t AppendNumber(char* out, size_t at, size_t capacity, unsigned long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && at + 1 < capacity) out[at++] = digits[--count];
    out[at] = '\0';
    return at;
}

void WriteAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written <= 0) return;
        text += written;
        size -= static_cast<size_t>(written);
    }
}

void OnFatalSignal(int signal) {
    char path[kPathCapacity];
    size_t at = AppendText(path, 0, sizeof path, g_pendingFolder);
    at = AppendText(path, at, sizeof path, "/crash-");
    at = AppendNumber(path, at, sizeof path, static_cast<unsigned long>(::getpid()));
    at = AppendText(path, at, sizeof path, "-");
    at = AppendNumber(path, at, sizeof path, static_cast<unsigned long>(signal));
    AppendText(path, at, sizeof path, ".report");
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char line[64];
        size_t n = AppendText(line, 0, sizeof line, "signal ");
        n = AppendNumber(line, n, sizeof line, static_cast<unsigned long>(signal));
        n = AppendText(line, n, sizeof line, "\n");
        WriteAll(fd, line, n);
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Die of the same signal so that the parent sees the real cause.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

bool InitializeDatabase(const CrashReporterSettings& settings) {
    std::error_code error;
    std::filesystem::create_directories(settings.databaseFolder / kPendingFolderName, error);
    if (error) return false;
    const std::filesystem::path file = settings.databaseFolder / kSettingsFileName;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    const std::string text = std::string("uploads_enabled=") + (settings.uploadAddress.empty() ? "0" : "1") +
                             "\nupload_address=" + settings.uploadAddress + "\n";
    WriteAll(fd, text.data(), text.size());
    return ::close(fd) == 0;
}

bool UploadsEnabled(const std::filesystem::path& databaseFolder) {
    std::ifstream file(databaseFolder / kSettingsFileName);
    std::string line;
    while (std::getline(file, line)) {
        if (line == "uploads_enabled=1") return true;
    }
    return false;
}

std::string ReadUploadAddress(const std::filesystem::path& databaseFolder) {
    if (!UploadsEnabled(databaseFolder)) return {};
    std::ifstream file(databaseFolder / kSettingsFileName);
    constexpr std::string_view kKey = "upload_address=";
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(kKey, 0) == 0) return line.substr(kKey.size());
    }
    return {};
}

bool IsUploadAddressAllowed(const std::string& address) {
    return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

uint32_t UploadPendingReports(const std::filesystem::path& databaseFolder, ReportPoster poster, void* context) {
    const std::string address = ReadUploadAddress(databaseFolder);
    if (poster == nullptr || !IsUploadAddressAllowed(address)) return 0;
    std::error_code error;
    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(databaseFolder / kPendingFolderName, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == ".report") reports.push_back(entry.path());
    }
    std::sort(reports.begin(), reports.end());
    std::filesystem::create_directories(databaseFolder / kUploadedFolderName, error);
    uint32_t posted = 0;
    for (const auto& report : reports) {
        // A report is a signal number and a stack: anything larger is not one of ours.
        if (std::filesystem::file_size(report, error) > kMaxReportSize || error) continue;
        std::ifstream in(report, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) continue;
        if (!poster(address, bytes, context)) continue;
        std::filesystem::rename(report, databaseFolder / kUploadedFolderName / report.filename(), error);
        ++posted;
    }
    return posted;
}

CrashReporter::~CrashReporter() { Stop(); }

bool CrashReporter::Start(const CrashReporterSettings& settings, const std::filesystem::path& programFolder) {
    if (handler_ > 0 || !InitializeDatabase(settings)) return false;
    const std::string handlerPath = (programFolder / kHandlerName).string();
    const std::string databaseArgument = kDatabaseArgument + settings.databaseFolder.string();
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], kHandlerReadyFd);
    char* argv[] = {const_cast<char*>(handlerPath.c_str()), const_cast<char*>(databaseArgument.c_str()),
                    const_cast<char*>(kHandlerArgument), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, handlerPath.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(ready[0]);
        return false;
    }
    handler_ = pid;
    // The pipe ends when the handler exits, so a handler that dies early cannot hold us here.
    char answer = 0;
    ssize_t got = 0;
    do {
        got = ::read(ready[0], &answer, 1);
    } while (got < 0 && errno == EINTR);
    ::close(ready[0]);
    if (got == 1 && answer == kHandlerReady) return true;
    Stop();
    return false;
}

void CrashReporter::Stop() {
    if (handler_ <= 0) return;
    ::kill(handler_, SIGTERM);
    int status = 0;
    while (::waitpid(handler_, &status, 0) < 0 && errno == EINTR) {
    }
    handler_ = -1;
}

bool InstallCrashSignalHandlers(const std::filesystem::path& databaseFolder) {
    const std::string folder = (databaseFolder / kPendingFolderName).string();
    if (folder.size() + 64 >= kPathCapacity) return false;
    std::memcpy(g_pendingFolder, folder.c_str(), folder.size() + 1);
    // Loads the unwinder now: the first backtrace may allocate, which a signal handler must not.
    void* warm[1];
    ::backtrace(warm, 1);
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal : kFatalSignals) {
        if (::sigaction(signal, &action, nullptr) != 0) return false;
    }
    return true;
}

}  // namespace Platform::Crash
