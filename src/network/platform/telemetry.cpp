#include "src/network/platform/telemetry.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>

#include "src/network/platform/curl_library.h"

namespace Telemetry {
namespace {

constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

std::string ReadFirstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line) || line.empty()) return std::string(kUnreadableValue);
    return line;
}

std::string ReadKeyedValue(const char* path, std::string_view key, char separator) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const size_t at = line.find(separator, key.size());
        if (at == std::string::npos) continue;
        std::string value = line.substr(at + 1);
        const size_t first = value.find_first_not_of(" \t\"");
        const size_t last = value.find_last_not_of(" \t\"");
        if (first == std::string::npos) break;
        return value.substr(first, last - first + 1);
    }
    return std::string(kUnreadableValue);
}

void AppendEscaped(std::string& out, std::string_view value) {
    for (const char c : value) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
}

std::string Flag(uint8_t value) { return value != 0 ? "1" : "0"; }

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void SetDisconnected(HeartbeatStatus& status, uint8_t value) { status.disconnected = value; }

void ClearConnectionFlags(HeartbeatStatus& status) {
    status.disconnected = 0;
    status.suspended = 0;
}

std::string FormatGuid(const Guid& g) {
    char text[40];
    std::snprintf(text, sizeof text, "%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", g.data1, g.data2,
                  g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5],
                  g.data4[6], g.data4[7]);
    return text;
}

Guid CreateGuid() {
    std::random_device source;
    Guid guid;
    guid.data1 = source();
    guid.data2 = static_cast<uint16_t>(source());
    // A random (version 4, variant 1) identifier.
    guid.data3 = static_cast<uint16_t>((source() & 0x0FFF) | 0x4000);
    for (uint8_t& b : guid.data4) b = static_cast<uint8_t>(source());
    guid.data4[0] = static_cast<uint8_t>((guid.data4[0] & 0x3F) | 0x80);
    return guid;
}

MachineInfo ReadMachineInfo() {
    MachineInfo info;
    info.processorName = ReadKeyedValue("/proc/cpuinfo", "model name", ':');
    info.baseBoardProduct = ReadFirstLine("/sys/class/dmi/id/board_name");
    info.baseBoardVersion = ReadFirstLine("/sys/class/dmi/id/board_version");
    info.biosVersion = ReadFirstLine("/sys/class/dmi/id/bios_version");
    info.biosReleaseDate = ReadFirstLine("/sys/class/dmi/id/bios_date");
    info.productId = ReadFirstLine("/etc/machine-id");
    info.productName = ReadKeyedValue("/etc/os-release", "PRETTY_NAME", '=');
    utsname names{};
    info.buildNumber = uname(&names) == 0 ? names.release : std::string(kUnreadableValue);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) info.memoryBytes = uint64_t(pages) * uint64_t(pageSize);
    return info;
}

int64_t HardwareHash(const MachineInfo& info) {
    uint64_t hash = kFnvOffsetBasis;
    const std::string memory = std::to_string(info.memoryBytes);
    for (const std::string* part : {&info.processorName, &info.baseBoardProduct, &info.baseBoardVersion,
                                    &info.biosVersion, &info.biosReleaseDate, &info.productId,
                                    &info.productName, &memory}) {
        for (const char c : *part) {
            hash ^= static_cast<uint8_t>(c);
            hash *= kFnvPrime;
        }
    }
    return static_cast<int64_t>(hash);
}

std::string FormatEvent(const EventFields& fields) {
    std::string out = "{\n";
    for (size_t i = 0; i < fields.size(); ++i) {
        out += "\t\"";
        AppendEscaped(out, fields[i].first);
        out += "\": \"";
        AppendEscaped(out, fields[i].second);
        out += i + 1 < fields.size() ? "\",\n" : "\"\n";
    }
    out += "}\n";
    return out;
}

std::string FormatUtcTimeStamp(int64_t secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[128];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

TelemetryClient::TelemetryClient(TelemetrySettings settings) : settings_(std::move(settings)) {}

TelemetryClient::~TelemetryClient() { CloseSession(); }

EventFields TelemetryClient::CommonFields(std::string_view id, std::string_view name) const {
    return {{"eventID", std::string(id)},
            {"eventName", std::string(name)},
            {"eventTimeStampClient", FormatUtcTimeStamp(NowSeconds())},
            {"user_ID", std::to_string(userId_)},
            {"platform_ID", std::to_string(platformId_)},
            {"gamecode", std::to_string(gameCode_)},
            {"sessionID", FormatGuid(sessionGuid_)}};
}

std::string TelemetryClient::BuildOpenEvent(const MachineInfo& machine) const {
    return FormatEvent({{"eventID", "1.21.05"},
                        {"eventName", "Game Session-Open"},
                        {"eventTimeStampClient", FormatUtcTimeStamp(NowSeconds())},
                        {"customerGuid", ""},
                        {"user_ID", std::to_string(userId_)},
                        {"platform_ID", std::to_string(platformId_)},
                        {"crc", ""},
                        {"hwid", std::to_string(HardwareHash(machine))},
                        {"gamecode", std::to_string(gameCode_)},
                        {"sessionID", FormatGuid(sessionGuid_)},
                        {"system_os", machine.productName + " (" + machine.buildNumber + ")"},
                        {"system_processor", machine.processorName},
                        {"system_memory", std::to_string(machine.memoryBytes)},
                        {"system_display", ""},
                        {"system_display_memory", ""}});
}

std::string TelemetryClient::BuildHeartbeatEvent(const HeartbeatStatus& status) const {
    EventFields fields = CommonFields("1.36.01", "Game Session-Heartbeat");
    fields.emplace_back("active", Flag(status.active));
    fields.emplace_back("idle", Flag(status.idle));
    fields.emplace_back("disconnected", Flag(status.disconnected));
    fields.emplace_back("suspended", Flag(status.suspended));
    fields.emplace_back("inFocus", Flag(status.inFocus));
    return FormatEvent(fields);
}

std::string TelemetryClient::BuildCloseEvent() const {
    return FormatEvent(CommonFields("1.22.03", "Game Session-Close"));
}

bool TelemetryClient::LoadTransferLibrary() {
    if (curl_ != nullptr) return true;
    if (libraryUnusable_) return false;
    auto library = std::make_unique<CurlLibrary>();
    std::string error;
    if (!library->Load(settings_.transferLibrary, error)) {
        libraryUnusable_ = true;
        std::fprintf(stderr, "telemetry: off: the transfer library %s cannot be used (%s)\n",
                     settings_.transferLibrary.c_str(), error.c_str());
        return false;
    }
    curl_ = std::move(library);
    return true;
}

PostResult TelemetryClient::Post(const std::string& body) const {
    const CurlLibrary& curl = *curl_;
    CURL* handle = curl.easyInit();
    if (handle == nullptr) return PostResult::NotSent;
    curl_slist* headers = curl.slistAppend(nullptr, "Content-Type: application/json");
    const bool accepted =
        headers != nullptr && curl.easySetopt(handle, CURLOPT_URL, settings_.endpoint.c_str()) == CURLE_OK &&
        curl.easySetopt(handle, CURLOPT_POSTFIELDS, body.c_str()) == CURLE_OK &&
        curl.easySetopt(handle, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
    PostResult result = PostResult::NotSent;
    if (accepted) {
        // Events only ever go to a web service, and a silent service must not hold the
        // heartbeat thread (or the close at shutdown) for long.
        curl.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easySetopt(handle, CURLOPT_TIMEOUT, long{settings_.postTimeoutSeconds});
        curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl.easySetopt(handle, CURLOPT_FAILONERROR, 1L);
        result = curl.easyPerform(handle) == CURLE_OK ? PostResult::Succeeded : PostResult::Failed;
    }
    curl.easyCleanup(handle);
    curl.slistFreeAll(headers);
    return result;
}

bool TelemetryClient::OpenSession(uint64_t gameCode, uint64_t userId, uint64_t platformId,
                                  const MachineInfo& machine) {
    if (running_ || settings_.endpoint.empty() || !LoadTransferLibrary()) return false;
    if (curl_->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
    libraryStarted_ = true;
    running_ = true;
    sessionGuid_ = CreateGuid();
    gameCode_ = gameCode;
    userId_ = userId;
    platformId_ = platformId;
    Post(BuildOpenEvent(machine));
    heartbeat_ = std::thread([this] { HeartbeatLoop(); });
    return true;
}

HeartbeatStatus TelemetryClient::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void TelemetryClient::SendHeartbeat() {
    if (!running_) return;
    const std::string body = BuildHeartbeatEvent(Status());
    const PostResult result = Post(body);
    std::lock_guard lock(mutex_);
    if (result == PostResult::Failed) SetDisconnected(status_, 1);
    else if (result == PostResult::Succeeded) ClearConnectionFlags(status_);
}

void TelemetryClient::HeartbeatLoop() {
    const auto interval = std::chrono::seconds(settings_.heartbeatSeconds);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (wake_.wait_for(lock, interval, [this] { return stopping_; })) break;
        lock.unlock();
        SendHeartbeat();
        lock.lock();
    }
}

void TelemetryClient::CloseSession() {
    if (!running_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The heartbeat thread posts with the transfer library: it must be gone before the
    // library is cleaned up.
    if (heartbeat_.joinable()) heartbeat_.join();
    Post(BuildCloseEvent());
    running_ = false;
    if (libraryStarted_) curl_->globalCleanup();
    libraryStarted_ = false;
}

}  // namespace Telemetry
