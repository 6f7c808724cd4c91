// The hub server's request reader: the input is a run of datagrams, each {size u16 LE, bytes},
// served from two addresses in turn after the first address has signed in, so that the
// operations past the sign-in are reached as well as the sign-in itself.
#include <cstddef>
#include <cstdint>

#include "platform/online/hub_boards.h"
#include "platform/online/hub_wire.h"
#include "platform/online/online_hub.h"
#include "platform/online/udp_hub_server.h"

namespace {

constexpr platform::online::UserId kFuzzUser = 77;
constexpr uint32_t kMaxDatagrams = 64;

std::vector<uint8_t> SignInRequest() {
    namespace wire = platform::online::hubwire;
    wire::Writer request;
    request.U32(wire::kMagic);
    request.U32(1);
    request.U8(static_cast<uint8_t>(wire::Op::kSignIn));
    request.U64(kFuzzUser);
    request.Str("fuzz");
    const uint8_t secret[wire::kSecretSize] = {};
    request.Blob(secret, sizeof secret);
    return request.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::online;
    HubBoards boards;
    std::string error;
    if (!boards.Open(":memory:", &error) || !boards.DefineBoard("Replay")) return 0;
    OnlineHub hub;
    hub.AttachBoards(&boards);
    UdpHubServer server(&hub);  // never opened: answers go nowhere
    const UdpAddress signedIn{kLoopbackIp, 1000};
    const UdpAddress stranger{kLoopbackIp, 1001};
    const std::vector<uint8_t> signIn = SignInRequest();
    server.Serve(signedIn, signIn.data(), static_cast<uint32_t>(signIn.size()));
    size_t offset = 0;
    for (uint32_t datagram = 0; datagram < kMaxDatagrams && offset + 2 <= size; ++datagram) {
        const size_t length = std::min<size_t>(data[offset] | (data[offset + 1] << 8), size - offset - 2);
        server.Serve(datagram % 4 == 3 ? stranger : signedIn, data + offset + 2, static_cast<uint32_t>(length));
        offset += 2 + length;
    }
    return 0;
}
