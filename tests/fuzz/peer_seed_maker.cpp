// Writes the seeds of the peer-message target: what the machines of a two-member room, the
// standby sync of two nodes and two sequential channels really send each other, recorded as
// they arrive at the receiving machine; and the internet matching target's seeds, the same
// traffic and the room's changes as a guest of a hub room meets them.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fuzz/peer_fuzz_support.h"

namespace {

using namespace fuzz::peer;

bool Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Machine 0 and 1 start a match and share records for some frames; what reaches machine 1.
std::vector<uint8_t> SharedFrames(uint32_t frames) {
    Machine machines[kRoomSize] = {Machine(0), Machine(1)};
    for (Machine& m : machines) m.BeginMatch();
    std::vector<uint8_t> input;
    const std::vector<uint8_t> game = {0, 0, 3, 0, 'a', 'b', 'c'};
    AppendMessage(&input, kMatchingPacket, 0, game);
    uint8_t announcement[app::net::kAnnouncementSize];
    app::net::BaseMatching::BuildAnnouncement(kMemberIds[0], true, true, announcement);
    AppendMessage(&input, kMatchingPacket, 0, std::vector<uint8_t>(announcement, announcement + sizeof announcement));
    for (uint32_t frame = 0; frame < frames; ++frame) {
        for (uint32_t m = 0; m < kRoomSize; ++m) {
            if (uint8_t* own = machines[m].GetDataSharing().GetLocalShareData()) {
                own[0] = static_cast<uint8_t>(frame / 3 + m);
                own[9] = static_cast<uint8_t>(frame % 5 == 0 ? frame : 0);
            }
            machines[m].Frame();
        }
        for (uint32_t m = 0; m < kRoomSize; ++m) {
            while (!machines[m].outbox.empty()) {
                Sent sent = std::move(machines[m].outbox.front());
                machines[m].outbox.pop_front();
                if (sent.to < 0 || static_cast<uint32_t>(sent.to) >= kRoomSize) continue;  // nobody there
                if (sent.to == 1) AppendMessage(&input, kMatchingPacket, static_cast<uint8_t>(sent.from), sent.bytes);
                machines[sent.to].OnReceivePacket(sent.from, sent.bytes.data(), static_cast<uint32_t>(sent.bytes.size()));
            }
        }
    }
    return input;
}

// Two sync nodes become ready and agree; the commands node 1 receives.
std::vector<uint8_t> SyncRound(bool forced) {
    SyncNode nodes[kRoomSize] = {SyncNode(0), SyncNode(1)};
    for (SyncNode& n : nodes) n.sync.Begin();
    std::vector<uint8_t> input;
    for (uint32_t frame = 0; frame < 12; ++frame) {
        if (frame == 2) nodes[1].sync.SetReady(1);
        if (frame == 3) {
            if (forced) {
                nodes[0].sync.ForceStart();
            } else {
                nodes[0].sync.SetReady(1);
            }
        }
        if (frame == 4) nodes[0].sync.SetRoomFlag(2);
        for (SyncNode& n : nodes) n.sync.Update();
        for (uint32_t from = 0; from < kRoomSize; ++from) {
            while (!nodes[from].outbox.empty()) {
                Sent sent = std::move(nodes[from].outbox.front());
                nodes[from].outbox.pop_front();
                const uint32_t to = 1 - from;
                if (to == 1) AppendMessage(&input, kSyncCommand, static_cast<uint8_t>(from), sent.bytes);
                nodes[to].sync.OnMessage(kMemberIds[from], sent.bytes.data(), static_cast<uint32_t>(sent.bytes.size()));
            }
        }
    }
    return input;
}

// Two channels owning slots 0 and 1 exchange records and acknowledgements; what channel 1 gets.
std::vector<uint8_t> ChannelTraffic() {
    ChannelGate gates[2];
    auto first = MakeChannel(0b01, &gates[0]);
    auto second = MakeChannel(0b10, &gates[1]);
    std::vector<uint8_t> input;
    if (first == nullptr || second == nullptr) return input;
    for (uint8_t round = 0; round < 6; ++round) {
        for (uint8_t r = 0; r < 3; ++r) {
            const uint8_t record = static_cast<uint8_t>(round * 3 + r);
            first->Push(0, &record);
            second->Push(1, &record);
        }
        first->sendNow = 1;
        second->sendNow = 1;
        first->Flush();
        second->Flush();
        for (const Sent& sent : gates[0].outbox) {
            if (sent.to != 1) continue;
            AppendMessage(&input, kChannelPacket, 0, sent.bytes);
            (void)second->OnReceive(sent.bytes.data(), static_cast<uint32_t>(sent.bytes.size()), 0);
        }
        for (const Sent& sent : gates[1].outbox) {
            if (sent.to == 0) (void)first->OnReceive(sent.bytes.data(), static_cast<uint32_t>(sent.bytes.size()), 1);
        }
        gates[0].outbox.clear();
        gates[1].outbox.clear();
    }
    return input;
}

// The same traffic as the internet matching target reads it: after the match began, every
// matching packet and sync command arrives at the guest from the host (the channel's packets
// travel inside game data there, so they are left out).
std::vector<uint8_t> AsRoomInput(const std::vector<uint8_t>& peerInput) {
    std::vector<uint8_t> input;
    AppendMessage(&input, kRoomEvent, kMatchBegins, {});
    for (size_t at = 0; peerInput.size() - at >= 4;) {
        const uint8_t kind = peerInput[at];
        const size_t length = peerInput[at + 2] | static_cast<size_t>(peerInput[at + 3]) << 8;
        at += 4;
        const size_t taken = std::min(length, peerInput.size() - at);
        const auto first = peerInput.begin() + static_cast<std::ptrdiff_t>(at);
        if (kind != kChannelPacket) {
            AppendMessage(&input, kToGuest, kFromHost, std::vector<uint8_t>(first, first + static_cast<std::ptrdiff_t>(taken)));
        }
        at += taken;
    }
    return input;
}

// The room changing under the guest: game data from each sender, the third member leaving,
// coming back and being sent away, the stranger joining and the host hearing from everyone.
std::vector<uint8_t> RoomChanges() {
    const std::vector<uint8_t> game = {0, 0, 3, 0, 'x', 'y', 'z'};
    std::vector<uint8_t> input;
    for (uint8_t sender : {kFromHost, kFromThird, kFromStranger}) AppendMessage(&input, kToGuest, sender, game);
    AppendMessage(&input, kRoomEvent, kThirdLeaves, {});
    AppendMessage(&input, kToGuest, kFromThird, game);
    AppendMessage(&input, kRoomEvent, kThirdJoins, {});
    AppendMessage(&input, kToGuestUnreliable, kFromThird, game);
    AppendMessage(&input, kRoomEvent, kStrangerJoins, {});
    AppendMessage(&input, kRoomEvent, kHostKicksThird, {});
    for (uint8_t sender : {kFromGuest, kFromThird, kFromStranger}) AppendMessage(&input, kToHost, sender, game);
    return input;
}

bool WriteSeeds(const std::filesystem::path& folder,
                const std::vector<std::pair<std::string, std::vector<uint8_t>>>& seeds) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    for (const auto& [name, bytes] : seeds) {
        if (bytes.empty() || !Save(folder / name, bytes)) {
            std::fprintf(stderr, "peer_seed_maker: cannot write the seed %s under %s\n", name.c_str(),
                         folder.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: peer_seed_maker <seed root>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const std::vector<uint8_t> frames = SharedFrames(30);
    const std::vector<uint8_t> ready = SyncRound(false);
    const std::vector<uint8_t> forced = SyncRound(true);
    const bool written =
        WriteSeeds(root / "peer_message", {{"shared_frames.bin", frames}, {"sync_ready.bin", ready},
                                           {"sync_forced.bin", forced}, {"channel.bin", ChannelTraffic()}}) &&
        WriteSeeds(root / "matching_inet", {{"shared_frames.bin", AsRoomInput(frames)},
                                            {"sync_ready.bin", AsRoomInput(ready)},
                                            {"sync_forced.bin", AsRoomInput(forced)},
                                            {"room_changes.bin", RoomChanges()}});
    if (!written) return 1;
    return 0;
}
