#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/devtools/live_link/byte_stream.h"
#include "engine/devtools/live_link/live_link_endpoint.h"
#include "engine/devtools/live_link/live_link_server.h"

namespace {

using rk::dev::LiveLinkServer;

std::vector<uint8_t> LinkFrame(const std::string& channel, const std::vector<uint8_t>& message, uint32_t size = 0) {
    std::vector<uint8_t> body(channel.begin(), channel.end());
    body.push_back(0);
    body.insert(body.end(), message.begin(), message.end());
    const uint32_t length = size != 0 ? size : static_cast<uint32_t>(body.size());
    std::vector<uint8_t> frame = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                                  static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// Polls the server until `done` holds; false when it still does not after a long wait
// (the loopback peer's bytes arrive within milliseconds on any machine that runs at all).
template <class Condition>
bool PollUntil(LiveLinkServer* server, Condition done) {
    constexpr auto kPatience = std::chrono::seconds(20);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        server->Poll();
        usleep(1000);
    }
    return true;
}

TEST(LiveLinkServer, IsOffUnlessEnabledAndListensOnLoopbackOnly) {
    EXPECT_EQ(LiveLinkServer::Start({}), nullptr);
    EXPECT_FALSE(rk::dev::LiveLinkAccess::FromConfig().enabled);  // no configuration: off

    rk::dev::LiveLinkAccess access;
    access.enabled = true;
    access.port = 0;
    std::unique_ptr<LiveLinkServer> server = LiveLinkServer::Start(access);
    ASSERT_NE(server, nullptr);
    EXPECT_FALSE(server->IsConnected());

    const int peer = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server->GetPort());
    ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    std::vector<uint8_t> bytes = LinkFrame("AsmEditor", {0, 0, 0, 1, 'w', 0});
    const std::vector<uint8_t> other = LinkFrame("Reloader", {9});
    bytes.insert(bytes.end(), other.begin(), other.end());
    ASSERT_EQ(send(peer, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    // The second frame arrived last: once it is queued on its channel, so is the first.
    std::vector<uint8_t> otherMessage;
    ASSERT_TRUE(PollUntil(server.get(), [&] { return server->Receive("Reloader", &otherMessage); }));
    EXPECT_EQ(otherMessage, std::vector<uint8_t>{9});
    EXPECT_TRUE(server->IsConnected());

    rk::dev::LiveLinkEndpoint endpoint(nullptr, "AsmEditor");
    rk::fnd::ByteStream stream;
    EXPECT_FALSE(endpoint.ReceiveMessage(&stream));  // no transport: nothing
    EXPECT_FALSE(endpoint.IsConnected());
    endpoint.SetTransport(server.get());
    EXPECT_TRUE(endpoint.IsConnected());
    ASSERT_TRUE(endpoint.ReceiveMessage(&stream));
    uint32_t command = 0;
    std::string name;
    ASSERT_TRUE(stream.ReadU32(&command));
    ASSERT_TRUE(stream.ReadCString(&name));
    EXPECT_EQ(command, 1u);
    EXPECT_EQ(name, "w");
    EXPECT_FALSE(endpoint.ReceiveMessage(&stream));  // the other channel's message is not this one's

    // A frame over the limit ends the connection.
    const std::vector<uint8_t> huge = LinkFrame("AsmEditor", {}, LiveLinkServer::kMaxFrameSize + 1);
    send(peer, huge.data(), huge.size(), 0);
    EXPECT_TRUE(PollUntil(server.get(), [&] { return !server->IsConnected(); }));
    close(peer);
}

TEST(LiveLinkServer, SplitsFramesAndRefusesOnesWithoutAChannel) {
    rk::dev::LiveLinkAccess access;
    access.enabled = true;
    access.port = 0;
    std::unique_ptr<LiveLinkServer> server = LiveLinkServer::Start(access);
    ASSERT_NE(server, nullptr);
    std::vector<uint8_t> buffer = LinkFrame("A", {1, 2});
    const std::vector<uint8_t> partial = LinkFrame("A", {3, 4, 5});
    buffer.insert(buffer.end(), partial.begin(), partial.end() - 2);
    ASSERT_TRUE(server->TakeFrames(&buffer));
    EXPECT_EQ(buffer.size(), partial.size() - 2);  // the unfinished frame waits
    std::vector<uint8_t> message;
    ASSERT_TRUE(server->Receive("A", &message));
    EXPECT_EQ(message, (std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(server->Receive("A", &message));

    std::vector<uint8_t> nameless = {0, 0, 0, 2, 'A', 'B'};
    EXPECT_FALSE(server->TakeFrames(&nameless));
}

TEST(ByteStream, ReadsBigEndianValuesAndStopsAtTheEnd) {
    rk::fnd::ByteStream stream({0x12, 0x34, 0x56, 0x78, 'h', 'i', 0, 0x3F, 0x80, 0x00, 0x00, 0xAA});
    uint32_t value = 0;
    std::string text;
    float number = 0.0f;
    ASSERT_TRUE(stream.ReadU32(&value));
    EXPECT_EQ(value, 0x12345678u);
    ASSERT_TRUE(stream.ReadCString(&text));
    EXPECT_EQ(text, "hi");
    ASSERT_TRUE(stream.ReadF32(&number));
    EXPECT_FLOAT_EQ(number, 1.0f);
    EXPECT_FALSE(stream.ReadU32(&value));
    EXPECT_FALSE(stream.ReadCString(&text));
    EXPECT_EQ(stream.GetRemaining(), 1u);
}

}  // namespace
