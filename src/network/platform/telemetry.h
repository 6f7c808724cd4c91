#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Play-session events posted as JSON to an event-collection service: one when the session
// opens, a heartbeat every five minutes from a thread of its own, and one when it closes.
// Nothing is posted unless an endpoint is set.
namespace Telemetry {

struct TelemetrySettings {
    // The full address events are posted to; empty keeps telemetry off. It may carry access
    // details, so it is never logged or shown.
    std::string endpoint;
    uint32_t heartbeatSeconds = 300;
    uint32_t postTimeoutSeconds = 10;
    // The transfer library, by its run-time name; it is loaded when a session first opens.
    std::string transferLibrary = "libcurl.so.4";
};

// The session's five status values a heartbeat reports, in report order.
struct HeartbeatStatus {
    uint8_t active = 1;
    uint8_t idle = 0;
    uint8_t disconnected = 0;
    uint8_t suspended = 0;
    uint8_t inFocus = 1;
};
void SetDisconnected(HeartbeatStatus& status, uint8_t value);
void ClearConnectionFlags(HeartbeatStatus& status);

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};
};
[[nodiscard]] std::string FormatGuid(const Guid& guid);
[[nodiscard]] Guid CreateGuid();

// What the open event tells about the machine; a value that cannot be read is "Registry
// Error", as the service expects.
struct MachineInfo {
    std::string processorName;
    std::string baseBoardProduct;
    std::string baseBoardVersion;
    std::string biosVersion;
    std::string biosReleaseDate;
    std::string productId;
    std::string productName;
    std::string buildNumber;
    uint64_t memoryBytes = 0;
};
inline constexpr std::string_view kUnreadableValue = "Registry Error";
[[nodiscard]] MachineInfo ReadMachineInfo();
// 64-bit FNV-1a over the machine's identifying texts and its memory size.
[[nodiscard]] int64_t HardwareHash(const MachineInfo& info);

using EventFields = std::vector<std::pair<std::string_view, std::string>>;
// The event's JSON text: one quoted, escaped string value per key, in the given order.
[[nodiscard]] std::string FormatEvent(const EventFields& fields);
[[nodiscard]] std::string FormatUtcTimeStamp(int64_t secondsSinceEpoch);

enum class PostResult { NotSent, Failed, Succeeded };

// Sends the events; the caller owns it and closes it before the process tears down.
class CurlLibrary;

class TelemetryClient {
public:
    explicit TelemetryClient(TelemetrySettings settings);
    ~TelemetryClient();
    TelemetryClient(const TelemetryClient&) = delete;
    TelemetryClient& operator=(const TelemetryClient&) = delete;

    // False when telemetry is off or the transfer library could not be loaded or started;
    // a library that cannot be loaded is reported once and not tried again.
    bool OpenSession(uint64_t gameCode, uint64_t userId, uint64_t platformId, const MachineInfo& machine);
    void SendHeartbeat();
    // Posts the close event after stopping and joining the heartbeat thread.
    void CloseSession();

    [[nodiscard]] bool IsOpen() const { return running_; }
    [[nodiscard]] HeartbeatStatus Status() const;
    [[nodiscard]] std::string BuildOpenEvent(const MachineInfo& machine) const;
    [[nodiscard]] std::string BuildHeartbeatEvent(const HeartbeatStatus& status) const;
    [[nodiscard]] std::string BuildCloseEvent() const;
    void SetSessionGuidForTest(const Guid& guid) { sessionGuid_ = guid; }

private:
    [[nodiscard]] EventFields CommonFields(std::string_view id, std::string_view name) const;
    bool LoadTransferLibrary();
    PostResult Post(const std::string& body) const;
    void HeartbeatLoop();

    TelemetrySettings settings_;
    std::unique_ptr<CurlLibrary> curl_;
    bool libraryUnusable_ = false;
    bool running_ = false;
    bool libraryStarted_ = false;
    Guid sessionGuid_;
    uint64_t gameCode_ = 0;
    uint64_t userId_ = 0;
    uint64_t platformId_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    HeartbeatStatus status_;
    std::thread heartbeat_;
};

}  // namespace Telemetry
