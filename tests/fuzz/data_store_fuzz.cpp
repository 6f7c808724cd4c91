// Fuzz target of the data store's readers of what the hub hands back: replay lists (each
// entry's packed replay header in its details), the player's own ranks and a downloaded
// replay file. The input fills the hub's boards as other users would, with entries of any
// score and details and a file attached to a replay entry; then the store downloads.
//
// Input: operation u8, entry count u8, per entry {user u8, board u8, score u32, detail
// words u8, the words u32 each}, the file's owner u8, then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/league/data_store_win.h"
#include "src/network/platform/platform_leaderboard.h"

namespace {

constexpr const char* kBoardNames[] = {"LeaguePuzzle",  "LeagueGumo",    "LeagueKlot",      "LeagueSkill",
                                       "TokotonSmall",  "TokotonNormal", "TokotonFever",    "TokotonMarathon",
                                       "TokotonLine40", "TokotonUltra",  "Replay",          "NewReplay"};
constexpr uint32_t kBoardCount = sizeof kBoardNames / sizeof kBoardNames[0];
constexpr platform::online::UserId kSelf = 7;
constexpr uint32_t kUsers = 5;  // the player and four others
constexpr uint32_t kMostEntries = 16;
constexpr int kMostUpdates = 8;

class Input {
public:
    Input(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
    uint8_t Byte() { return at_ < end_ ? *at_++ : 0; }
    uint32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
        return value;
    }
    std::span<const uint8_t> Rest() { return {at_, end_}; }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

void Settle(Platform::PlatformBoards& boards, app::net::DataStore_Win& store) {
    for (int i = 0; i < kMostUpdates && store.IsBusy(); ++i) {
        boards.Update();
        store.Update();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform::online;
    HubBoards boards;
    std::string error;
    if (!boards.Open(":memory:", &error)) return 0;
    for (const char* name : kBoardNames) (void)boards.DefineBoard(name);
    OnlineHub hub;
    hub.AttachBoards(&boards);
    for (UserId user = kSelf; user < kSelf + kUsers; ++user) (void)hub.SignIn(user, "user");

    Input in(data, size);
    const uint8_t operation = in.Byte();
    const uint32_t entries = in.Byte() % (kMostEntries + 1);
    for (uint32_t i = 0; i < entries; ++i) {
        const UserId user = kSelf + in.Byte() % kUsers;
        const BoardId board = hub.FindBoard(kBoardNames[in.Byte() % kBoardCount]);
        const auto score = static_cast<int32_t>(in.Word());
        std::vector<int32_t> details(in.Byte() % (kMaxBoardDetails + 1));
        for (int32_t& word : details) word = static_cast<int32_t>(in.Word());
        (void)hub.UploadBoardScore(user, board, score, details);
    }
    const UserId owner = kSelf + in.Byte() % kUsers;
    if (hub.WriteUserFile(owner, "replay", in.Rest())) {
        const SharedFileId file = hub.ShareUserFile(owner, "replay");
        (void)hub.AttachBoardFile(owner, hub.FindBoard(operation % 2 == 0 ? "Replay" : "NewReplay"), file);
    }

    OnlineClient client(&hub, kSelf);
    Platform::PlatformBoards platformBoards(&client, "");
    platformBoards.FindAll();
    platformBoards.Update();
    app::net::DataStore_Win store(&platformBoards);
    app::net::ReplayList list;
    switch (operation % 4) {
    case 0: (void)store.DownloadBestReplays(&list); break;
    case 1: (void)store.DownloadNewReplays(&list); break;
    case 2: (void)store.DownloadFriendReplays(&list); break;
    default: (void)store.DownloadOwnRanks(); break;
    }
    Settle(platformBoards, store);
    if (!list.entries.empty()) {
        std::vector<uint8_t> replay(app::net::kReplayFileSize);
        (void)store.DownloadReplay(replay.data(), list.entries[(operation >> 2) % list.entries.size()]);
        Settle(platformBoards, store);
    }
    return 0;
}
