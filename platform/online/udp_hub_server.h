#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/online/online_hub.h"
#include "platform/online/udp_socket.h"

namespace platform::online {

namespace hubwire {
class Reader;
class Writer;
}  // namespace hubwire

// Serves a hub to game processes over UDP. A client signs in first, proving the user with
// its secret; from then on its address speaks for that user alone, and a request naming
// another user is refused. An answer is kept per client so that a repeated request (its
// answer was lost) is answered again instead of being carried out twice. A client signs out
// when it ends; one that sends nothing for the session time-out (a running client asks for
// its events every frame) is signed out as if it had, and its lobbies close once empty.
class UdpHubServer {
public:
    static constexpr int64_t kDefaultSessionTimeoutMs = 30000;
    // New ids one network address may claim within the window: one host cannot take ids in
    // bulk before their owners sign in. Addresses are counted up to a bound, past which new
    // claims wait until the oldest counted ones leave the window.
    static constexpr uint32_t kDefaultNewIdsPerAddress = 4;
    static constexpr int64_t kDefaultNewIdWindowMs = 10 * 60 * 1000;
    static constexpr size_t kMaxCountedAddresses = 4096;
    // Addresses told that their session was replaced, the newest kept.
    static constexpr size_t kMaxReplacedSessions = 256;

    explicit UdpHubServer(OnlineHub* hub) : hub_(hub), buffer_(kMaxDatagram) {}

    [[nodiscard]] bool Open(const UdpAddress& bind) { return socket_.Open(bind); }
    [[nodiscard]] UdpAddress GetAddress() const { return socket_.GetLocalAddress(); }
    // Serves the requests that arrive within timeoutMs; the number served.
    uint32_t Poll(int32_t timeoutMs);
    void SetSessionTimeout(int64_t milliseconds) { sessionTimeoutMs_ = milliseconds; }
    void SetNewIdLimit(uint32_t idsPerAddress, int64_t windowMs) {
        newIdsPerAddress_ = idsPerAddress;
        newIdWindowMs_ = windowMs;
    }
    // Serves one datagram as Poll does with each it receives (answers go out on the socket
    // when it is open); fuzzing feeds requests here directly.
    void Serve(const UdpAddress& from, const uint8_t* request, uint32_t size);
    [[nodiscard]] size_t GetClientCount() const { return clients_.size(); }

private:
    struct Client {
        UserId user = kNoUser;
        int64_t lastSeenMs = 0;
        // Events taken from the hub that did not fit the last page.
        std::deque<HubEvent> events;
        uint32_t lastSequence = 0;
        std::vector<uint8_t> lastAnswer;
        // A file arriving in chunks: kept until its last chunk, then written whole.
        std::string uploadName;
        uint32_t uploadTotal = 0;
        std::vector<uint8_t> upload;
        // The shared file being read in chunks, loaded once.
        SharedFileId readFile = kNoSharedFile;
        std::vector<uint8_t> read;
    };

    void Answer(const UdpAddress& to, uint32_t sequence, bool served, const std::vector<uint8_t>& body,
                Client* client);
    // Signs the user in from this address: the answer's code (no entry is left behind when
    // it is refused).
    uint8_t SignIn(const UdpAddress& from, UserId user, hubwire::Reader& in);
    void AnswerWith(const UdpAddress& to, uint32_t sequence, uint8_t code, const std::vector<uint8_t>& body,
                    Client* client);
    // Remembers an address whose session a sign-in elsewhere replaced, the newest at most.
    void NoteReplacedSession(const UdpAddress& address);
    void ExpireIdleClients();
    // Whether the host may claim another new id now; drops the claims that left the window.
    [[nodiscard]] bool MayClaimNewId(uint32_t ip, int64_t now);
    void CountNewId(uint32_t ip, int64_t now);
    void WriteEventPage(Client& client, hubwire::Writer& out);
    // Carries out one operation; false when the request is malformed or not allowed.
    bool Dispatch(Client& client, uint8_t op, hubwire::Reader& in, hubwire::Writer& out);
    // The leaderboard and file operations; false when the request is malformed.
    bool DispatchBoards(Client& client, uint8_t op, hubwire::Reader& in, hubwire::Writer& out);
    bool ReceiveFileChunk(Client& client, hubwire::Reader& in, hubwire::Writer& out);
    bool SendFileChunk(Client& client, hubwire::Reader& in, hubwire::Writer& out);

    OnlineHub* hub_;
    UdpSocket socket_;
    std::map<UdpAddress, Client> clients_;
    std::vector<uint8_t> buffer_;
    int64_t sessionTimeoutMs_ = kDefaultSessionTimeoutMs;
    // The times of the new ids each host claimed within the window, oldest first.
    std::map<uint32_t, std::deque<int64_t>> newIdClaims_;
    std::set<UdpAddress> replacedSessions_;
    std::deque<UdpAddress> replacedOrder_;
    uint32_t newIdsPerAddress_ = kDefaultNewIdsPerAddress;
    int64_t newIdWindowMs_ = kDefaultNewIdWindowMs;
};

}  // namespace platform::online
