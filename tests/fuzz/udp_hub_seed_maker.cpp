// Seeds of the hub's readers, written with the protocol's own writer: runs of requests for
// the server (each {size u16 LE, bytes}) and answers for the client (a parser byte, then the
// datagram).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/online/hub_wire.h"

namespace {

namespace wire = platform::online::hubwire;
using Bytes = std::vector<uint8_t>;
constexpr uint64_t kSeedUser = 77;

Bytes Request(uint32_t sequence, wire::Op op, const Bytes& args) {
    wire::Writer head;
    head.U32(wire::kMagic);
    head.U32(sequence);
    head.U8(static_cast<uint8_t>(op));
    head.U64(kSeedUser);
    Bytes bytes = head.Bytes();
    bytes.insert(bytes.end(), args.begin(), args.end());
    return bytes;
}

void AppendFramed(Bytes* run, const Bytes& datagram) {
    run->push_back(static_cast<uint8_t>(datagram.size()));
    run->push_back(static_cast<uint8_t>(datagram.size() >> 8));
    run->insert(run->end(), datagram.begin(), datagram.end());
}

bool Save(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

Bytes ServerRun() {
    Bytes run;
    uint32_t sequence = 2;
    wire::Writer create;
    create.U8(2);
    create.U32(4);
    AppendFramed(&run, Request(sequence++, wire::Op::kCreateLobby, create.Bytes()));
    AppendFramed(&run, Request(sequence++, wire::Op::kTakeEvents, {}));
    wire::Writer data;
    data.U64(0x0186000000000001ull);
    data.Str("rule");
    data.Str("0");
    AppendFramed(&run, Request(sequence++, wire::Op::kSetLobbyData, data.Bytes()));
    AppendFramed(&run, Request(sequence++, wire::Op::kGetLobbyData, data.Bytes()));
    wire::Writer chat;
    chat.U64(0x0186000000000001ull);
    chat.Str("hello");
    AppendFramed(&run, Request(sequence++, wire::Op::kSendChat, chat.Bytes()));
    wire::Writer packet;
    packet.U64(78);
    packet.U8(2);
    packet.Str("payload");
    AppendFramed(&run, Request(sequence++, wire::Op::kSendPacket, packet.Bytes()));
    wire::Writer list;
    list.U32(10);
    list.U32(1);
    list.Str("rule");
    list.Str("0");
    list.U8(0);
    list.U8(0);
    AppendFramed(&run, Request(sequence++, wire::Op::kRequestList, list.Bytes()));
    wire::Writer stat;
    stat.Str("wins");
    stat.U32(3);
    AppendFramed(&run, Request(sequence++, wire::Op::kSetStat, stat.Bytes()));
    wire::Writer stats;
    stats.U32(2);
    stats.Str("wins");
    stats.U32(4);
    stats.Str("streak");
    stats.U32(1);
    AppendFramed(&run, Request(sequence++, wire::Op::kSetStats, stats.Bytes()));
    wire::Writer board;
    board.Str("Replay");
    AppendFramed(&run, Request(sequence++, wire::Op::kFindBoard, board.Bytes()));
    wire::Writer score;
    score.U64(1);
    score.U32(900);
    score.U32(2);
    score.U32(1);
    score.U32(2);
    AppendFramed(&run, Request(sequence++, wire::Op::kUploadScore, score.Bytes()));
    wire::Writer chunk;
    chunk.Str("replay.dat");
    chunk.U32(4);
    chunk.U32(0);
    chunk.Str("abcd");
    AppendFramed(&run, Request(sequence++, wire::Op::kWriteFileChunk, chunk.Bytes()));
    AppendFramed(&run, Request(sequence++, wire::Op::kSignOut, {}));
    return run;
}

Bytes Answer(uint8_t parser, const Bytes& body) {
    wire::Writer answer;
    answer.U32(wire::kMagic);
    answer.U32(1);
    answer.U8(1);
    answer.Blob(body.data(), static_cast<uint32_t>(body.size()));
    Bytes bytes{parser};
    bytes.insert(bytes.end(), answer.Bytes().begin(), answer.Bytes().end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: udp_hub_seed_maker SEED_ROOT\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::filesystem::create_directories(root / "udp_hub_server");
    std::filesystem::create_directories(root / "udp_hub_port");
    wire::Writer events;
    events.U32(2);
    events.U32(0);
    for (uint8_t kind = 0; kind < 2; ++kind) {
        events.U8(kind);
        events.U8(1);
        events.U64(0x0186000000000001ull);
        events.U64(kSeedUser);
        events.U64(kSeedUser);
        events.U32(0);
    }
    wire::Writer page;
    page.U8(1);
    page.U32(1);
    page.U32(1);
    page.U64(kSeedUser);
    page.U32(1);
    page.U32(900);
    page.U64(~0ull);
    page.U32(1);
    page.U32(7);
    wire::Writer chunk;
    chunk.U32(4);
    chunk.Str("abcd");
    const bool saved = Save(root / "udp_hub_server" / "session.bin", ServerRun()) &&
                       Save(root / "udp_hub_port" / "events.bin", Answer(0, events.Bytes())) &&
                       Save(root / "udp_hub_port" / "board.bin", Answer(1, page.Bytes())) &&
                       Save(root / "udp_hub_port" / "chunk.bin", Answer(2, chunk.Bytes()));
    return saved ? 0 : 1;
}
