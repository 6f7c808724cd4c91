#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/online/online_hub.h"
#include "platform/online/udp_socket.h"

namespace platform::online {

namespace hubwire {
class Reader;
class Writer;
}  // namespace hubwire

// Serves a hub to game processes over UDP. A client signs in first; from then on its
// address speaks for that user alone, and a request naming another user is refused. An
// answer is kept per client so that a repeated request (its answer was lost) is answered
// again instead of being carried out twice.
class UdpHubServer {
public:
    explicit UdpHubServer(OnlineHub* hub) : hub_(hub), buffer_(kMaxDatagram) {}

    [[nodiscard]] bool Open(const UdpAddress& bind) { return socket_.Open(bind); }
    [[nodiscard]] UdpAddress GetAddress() const { return socket_.GetLocalAddress(); }
    // Serves the requests that arrive within timeoutMs; the number served.
    uint32_t Poll(int32_t timeoutMs);

private:
    struct Client {
        UserId user = kNoUser;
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

    void Serve(const UdpAddress& from, const uint8_t* request, uint32_t size);
    // Carries out one operation; false when the request is malformed or not allowed.
    bool Dispatch(UserId user, uint8_t op, hubwire::Reader& in, hubwire::Writer& out);
    // The leaderboard and file operations; false when the request is malformed.
    bool DispatchBoards(Client& client, uint8_t op, hubwire::Reader& in, hubwire::Writer& out);
    bool ReceiveFileChunk(Client& client, hubwire::Reader& in, hubwire::Writer& out);
    bool SendFileChunk(Client& client, hubwire::Reader& in, hubwire::Writer& out);

    OnlineHub* hub_;
    UdpSocket socket_;
    std::map<UdpAddress, Client> clients_;
    std::vector<uint8_t> buffer_;
};

}  // namespace platform::online
