#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "src/network/platform/telemetry.h"

namespace Telemetry {
namespace {

// A one-request-at-a-time web listener on loopback that answers each post with the next
// status of its script and keeps the requests it read.
class TelemetryTestListener {
public:
    explicit TelemetryTestListener(std::vector<int> statuses) : statuses_(std::move(statuses)) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(socket_, 4);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TelemetryTestListener() {
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        thread_.join();
    }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/event"; }
    [[nodiscard]] std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        for (int status : statuses_) {
            const int client = ::accept(socket_, nullptr, nullptr);
            if (client < 0) return;
            std::string request = ReadRequest(client);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(std::move(request));
            }
            const std::string reply = "HTTP/1.1 " + std::to_string(status) +
                                      " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    static std::string ReadRequest(int client) {
        std::string text;
        char buffer[4096];
        for (;;) {
            const size_t end = text.find("\r\n\r\n");
            if (end != std::string::npos) {
                const size_t at = text.find("Content-Length: ");
                const size_t length = at == std::string::npos ? 0 : std::stoul(text.substr(at + 16));
                if (text.size() >= end + 4 + length) return text;
            }
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return text;
            text.append(buffer, static_cast<size_t>(got));
        }
    }

    std::vector<int> statuses_;
    int socket_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

MachineInfo TelemetryTestMachine() {
    MachineInfo machine;
    machine.processorName = "Test \"Quoted\" CPU\\1";
    machine.productName = "Linux";
    machine.buildNumber = "6.1";
    machine.memoryBytes = 17179869184ull;
    return machine;
}

std::string TelemetryTestBody(const std::string& request) { return request.substr(request.find("\r\n\r\n") + 4); }

TEST(TelemetryTest, EventsAreOneQuotedLinePerKeyWithValuesEscaped) {
    EXPECT_EQ(FormatEvent({{"a", "1"}, {"b", "x\"y\\z\n\x01"}}),
              "{\n\t\"a\": \"1\",\n\t\"b\": \"x\\\"y\\\\z\\n\\u0001\"\n}\n");
    EXPECT_EQ(FormatEvent({}), "{\n}\n");

    Guid guid{0x0123abcd, 0x0045, 0xbeef, {1, 2, 3, 4, 5, 6, 0xfe, 0xff}};
    EXPECT_EQ(FormatGuid(guid), "0123abcd0045beef010203040506feff");
    EXPECT_TRUE(std::regex_match(FormatGuid(CreateGuid()), std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(FormatUtcTimeStamp(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(FormatUtcTimeStamp(1797206400), "2026-12-14T00:00:00Z");
}

TEST(TelemetryTest, HardwareHashIsFnvOverTheMachineTextsAndPrintsSigned) {
    MachineInfo empty;
    EXPECT_EQ(HardwareHash(empty), -5808608550200435537) << "only the memory size \"0\" is hashed";
    MachineInfo unreadable;
    for (std::string* text : {&unreadable.processorName, &unreadable.baseBoardProduct, &unreadable.baseBoardVersion,
                              &unreadable.biosVersion, &unreadable.biosReleaseDate, &unreadable.productId,
                              &unreadable.productName}) {
        *text = std::string(kUnreadableValue);
    }
    EXPECT_EQ(HardwareHash(unreadable), -5355275673987433676);
    const MachineInfo real = ReadMachineInfo();
    EXPECT_FALSE(real.processorName.empty());
    EXPECT_GT(real.memoryBytes, 0u);
}

TEST(TelemetryTest, OpenEventCarriesItsFifteenKeysInOrder) {
    TelemetryClient client(TelemetrySettings{});
    client.SetSessionGuidForTest(Guid{1, 2, 3, {}});
    const std::string text = client.BuildOpenEvent(TelemetryTestMachine());
    const std::regex key("\t\"([A-Za-z_]+)\": \"((?:[^\"\\\\]|\\\\.)*)\"");
    std::vector<std::string> keys;
    std::vector<std::string> values;
    for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) {
        keys.push_back((*it)[1]);
        values.push_back((*it)[2]);
    }
    const std::vector<std::string> expected = {
        "eventID", "eventName", "eventTimeStampClient", "customerGuid", "user_ID", "platform_ID", "crc", "hwid",
        "gamecode", "sessionID", "system_os", "system_processor", "system_memory", "system_display",
        "system_display_memory"};
    ASSERT_EQ(keys, expected);
    EXPECT_EQ(values[0], "1.21.05");
    EXPECT_EQ(values[1], "Game Session-Open");
    EXPECT_TRUE(std::regex_match(values[2], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    for (size_t empty : {3u, 6u, 13u, 14u}) EXPECT_EQ(values[empty], "") << keys[empty];
    EXPECT_EQ(values[9], "00000001000200030000000000000000");
    EXPECT_EQ(values[10], "Linux (6.1)");
    EXPECT_EQ(values[11], "Test \\\"Quoted\\\" CPU\\\\1");
    EXPECT_EQ(values[12], "17179869184");
    EXPECT_EQ(client.BuildCloseEvent().find("\"eventName\": \"Game Session-Close\""), 26u);
}

TEST(TelemetryTest, OffUntilAnEndpointIsSet) {
    TelemetryClient client(TelemetrySettings{});
    EXPECT_FALSE(client.OpenSession(1, 2, 1, TelemetryTestMachine()));
    EXPECT_FALSE(client.IsOpen());
    client.SendHeartbeat();
    client.CloseSession();
}

TEST(TelemetryTest, AnUnusableTransferLibraryKeepsTelemetryOffAndIsReportedOnce) {
    struct Case {
        const char* library;
        const char* why;
    };
    const Case cases[] = {
        {"libfallblock-missing-transfer.so.0", "not installed"},
        {"libc.so.6", "present without the transfer functions"},
    };
    for (const Case& c : cases) {
        TelemetryTestListener listener({200});
        TelemetrySettings settings;
        settings.endpoint = listener.Url();
        settings.transferLibrary = c.library;
        TelemetryClient client(settings);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(client.OpenSession(1, 2, 1, TelemetryTestMachine())) << c.why;
        EXPECT_FALSE(client.OpenSession(1, 2, 1, TelemetryTestMachine())) << c.why;
        client.SendHeartbeat();
        client.CloseSession();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(client.IsOpen()) << c.why;
        const size_t first = said.find(std::string("transfer library ") + c.library);
        EXPECT_NE(first, std::string::npos) << c.why << ": " << said;
        EXPECT_EQ(said.find("telemetry: off", first), std::string::npos) << c.why << " reported again: " << said;
        EXPECT_EQ(said.find(settings.endpoint), std::string::npos) << "the endpoint is never shown";
        EXPECT_TRUE(listener.Requests().empty()) << c.why;
    }
}

TEST(TelemetryTest, HeartbeatReportsThePreviousPostsFailureAndCloseStopsTheThread) {
    // Open, a refused heartbeat, a failed-flag heartbeat that succeeds, a clean one, close.
    TelemetryTestListener listener({200, 500, 200, 200, 200});
    TelemetrySettings settings;
    settings.endpoint = listener.Url();
    settings.heartbeatSeconds = 3600;  // the test sends its heartbeats itself
    TelemetryClient client(settings);
    ASSERT_TRUE(client.OpenSession(480, 76561, 1, TelemetryTestMachine()));
    client.SendHeartbeat();
    EXPECT_EQ(client.Status().disconnected, 1);
    client.SendHeartbeat();
    EXPECT_EQ(client.Status().disconnected, 0);
    client.SendHeartbeat();
    client.CloseSession();
    EXPECT_FALSE(client.IsOpen());

    const std::vector<std::string> requests = listener.Requests();
    ASSERT_EQ(requests.size(), 5u);
    for (const std::string& request : requests) {
        EXPECT_EQ(request.rfind("POST /event ", 0), 0u);
        EXPECT_NE(request.find("Content-Type: application/json\r\n"), std::string::npos);
    }
    EXPECT_NE(TelemetryTestBody(requests[0]).find("\"gamecode\": \"480\""), std::string::npos);
    const char* disconnected[] = {"0", "1", "0"};
    for (int i = 0; i < 3; ++i) {
        const std::string body = TelemetryTestBody(requests[1 + i]);
        EXPECT_NE(body.find("\"eventName\": \"Game Session-Heartbeat\""), std::string::npos);
        EXPECT_NE(body.find(std::string("\"disconnected\": \"") + disconnected[i] + "\""), std::string::npos) << i;
        EXPECT_NE(body.find("\"active\": \"1\",\n\t\"idle\": \"0\""), std::string::npos);
    }
    EXPECT_NE(TelemetryTestBody(requests[4]).find("Game Session-Close"), std::string::npos);
}

TEST(TelemetryTest, UnreachableServiceCountsAsAFailedHeartbeat) {
    TelemetrySettings settings;
    {
        TelemetryTestListener listener({200});
        settings.endpoint = listener.Url();
    }  // the port is closed again: every later post is refused
    settings.postTimeoutSeconds = 2;
    TelemetryClient client(settings);
    ASSERT_TRUE(client.OpenSession(1, 1, 1, TelemetryTestMachine()));
    client.SendHeartbeat();
    EXPECT_EQ(client.Status().disconnected, 1);
}

}  // namespace
}  // namespace Telemetry
