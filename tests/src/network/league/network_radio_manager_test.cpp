#include "src/network/league/network_radio_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/league/ranking_win.h"
#include "src/network/wire.h"
#include "src/system/app_time.h"
#include "src/system/save/ext_save_data_utility.h"
#include "tests/src/network/league/league_hub_fixture.h"

namespace app::net {
namespace {

ReplayListEntry RadioEntry(uint64_t owner, char16_t initial, uint8_t priority = 0) {
    ReplayListEntry entry{};
    entry.owner = owner;
    entry.ownerAgain = owner;
    entry.header[4] = 12;
    entry.header[18] = priority;
    entry.header[320] = static_cast<uint8_t>(initial);
    // Uploaded 2026-12-01 00:00.
    wire::PutU16(entry.header + 356, 26);
    entry.header[358] = 12;
    entry.header[359] = 1;
    return entry;
}

TEST(RadioProgramTest, PicksComeFromTheProgramPositionsAndOneDrawPerFilledBand) {
    std::vector<StoredTopRecord> top;
    std::vector<ReplayListEntry> best;
    for (uint32_t i = 0; i < 8; ++i) {
        top.push_back({100 + i, i + 1});
        best.push_back(RadioEntry(100 + i, u'A'));
    }
    const std::vector<ReplayListEntry> picks = BuildProgramList(0, top, best, 0x12345678);
    ASSERT_EQ(picks.size(), 4u) << "positions 1, 3, 5 and one of 7 to 8; bands 11 to 50 are empty";
    EXPECT_EQ(picks[0].owner, 100u);
    EXPECT_EQ(picks[1].owner, 102u);
    EXPECT_EQ(picks[2].owner, 104u);
    EXPECT_TRUE(picks[3].owner == 106u || picks[3].owner == 107u);
    EXPECT_EQ(wire::GetU32(picks[1].header + kRadioRankWordOffset), 3u) << "the record's rank";
    const std::vector<ReplayListEntry> again = BuildProgramList(0, top, best, 0x12345678);
    EXPECT_EQ(again[3].owner, picks[3].owner) << "the same refresh date draws the same";

    best.erase(best.begin() + 2);  // user 102 has no replay: no pick for position 3
    EXPECT_EQ(BuildProgramList(0, top, best, 1).size(), 3u);
}

TEST(RadioProgramTest, TheMergedListKeepsEachUploaderOnceFlagsAndOrdersByPriority) {
    const std::vector<ReplayListEntry> program{RadioEntry(1, u'P', 3)};
    ReplayListEntry old = RadioEntry(2, u'O');
    old.header[4] = 7;  // before the current version
    ReplayListEntry dropped = RadioEntry(3, u'D', 11);
    const std::vector<ReplayListEntry> newest{RadioEntry(4, u'N', 1), old, dropped};
    const std::vector<ReplayListEntry> friends{RadioEntry(1, u'P'), RadioEntry(5, u'F')};
    // 12 hours 29 minutes after the upload is still new; 12 hours 30 minutes is not.
    const uint32_t recent = PackDateTime({2026, 12, 1, 12, 29, 0});
    std::vector<ReplayListEntry> merged = BuildMergedList(program, newest, friends, recent, false);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].owner, 4u) << "priority 1 first";
    EXPECT_EQ(merged[1].owner, 1u) << "then priority 3, listed once as the program's entry";
    EXPECT_EQ(merged[2].owner, 5u) << "then the entries without priority";
    EXPECT_EQ(wire::GetU32(merged[1].header + 12), kRadioEntryNew);
    EXPECT_EQ(wire::GetU32(merged[2].header + 12), kRadioEntryNew | kRadioEntryFriend);
    merged = BuildMergedList(program, newest, friends, PackDateTime({2026, 12, 1, 12, 30, 0}), false);
    EXPECT_EQ(wire::GetU32(merged[2].header + 12), kRadioEntryFriend);
}

class RadioChannelTest : public league_test::LeagueHubFixture {};

TEST_F(RadioChannelTest, TheProgramListsAnotherPlayersReplayWhichIsThenViewed) {
    // User 8 tops league board 0 and shares a replay.
    const int32_t detail = 0;
    ASSERT_TRUE(boards.UploadScore(boards.FindBoard("LeaguePuzzle"), 8, 2000, std::span(&detail, 1)));
    std::vector<uint8_t> file(kReplayFileSize);
    for (size_t i = 0; i < kReplayDataSize; ++i) file[i] = static_cast<uint8_t>(i * 3);
    file[kReplayDataSize] = 1;  // already in this machine's order
    ReplayItem item{};
    item.header[4] = 12;
    item.header[7] = 2;
    DataStore_Win uploader(&otherBoards);
    ASSERT_TRUE(uploader.UploadReplay(file.data(), static_cast<uint32_t>(file.size()), item));
    for (int i = 0; i < 12; ++i) {
        otherBoards.Update();
        uploader.Update();
    }

    uint8_t* save = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
    wire::PutU32(save + 248, 7);  // the next program is program 0, on league board 0
    wire::PutU32(save + 252, 0);
    Ranking_Win ranking(&ownBoards);
    DataStore_Win store(&ownBoards);
    NetworkRadioManager radio(&ranking, &store, nullptr);
    auto run = [&] {
        for (int i = 0; i < 40 && radio.IsBusy(); ++i) {
            ownBoards.Update();
            ranking.Update();
            store.Update();
            radio.Update();
        }
    };
    ASSERT_TRUE(radio.BuildProgram());
    run();
    EXPECT_TRUE(radio.GetDone());
    EXPECT_EQ(radio.GetProgram(), 0u);
    ASSERT_EQ(radio.GetListByKind(NetworkRadioManager::kProgramKind).size(), 1u);
    const std::vector<ReplayListEntry>& merged = radio.GetListByKind(NetworkRadioManager::kMergedKind);
    ASSERT_EQ(merged.size(), 1u) << "the newest list's copy is the same uploader";
    EXPECT_EQ(merged[0].owner, 8u);
    EXPECT_TRUE(radio.IsEntryNew(0, NetworkRadioManager::kMergedKind));
    EXPECT_EQ(wire::GetU32(save + 256), 1u) << "the day's top list is stored";

    std::vector<uint8_t> destination(kReplayDataSize);
    ASSERT_TRUE(radio.ViewReplay(0, NetworkRadioManager::kMergedKind, destination.data()));
    EXPECT_FALSE(radio.BuildProgram()) << "one request at a time";
    run();
    EXPECT_TRUE(radio.GetDone());
    EXPECT_EQ(std::memcmp(destination.data(), file.data(), kReplayDataSize), 0);
    EXPECT_FALSE(radio.ViewReplay(5, NetworkRadioManager::kMergedKind, destination.data())) << "past the list";
}

// A save image's replay store of its own, with the replays saved into it (slots 1, 2, ...).
class RadioLocalStore {
public:
    RadioLocalStore() : image_(ExtSaveDataUtility::kImageSize, 0) {
        ExtSaveDataUtility::InitImage(image_.data(), ExtSaveDataUtility::kImageSize);
        ExtSaveDataUtility::SetSaveBuffer(image_.data(), ExtSaveDataUtility::kImageSize);
        ExtSaveDataUtility::Create();
    }
    ~RadioLocalStore() {
        ExtSaveDataUtility::Destroy();
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
    }
    // A replay whose header has the version and owner class given and whose body is a pattern.
    static std::vector<uint8_t> Replay(uint8_t version, uint8_t ownerClass, uint8_t seed) {
        std::vector<uint8_t> replay(ExtSaveDataUtility::kReplaySize, 0);
        std::memcpy(replay.data(), "QREP", 4);
        replay[4] = version;
        replay[16] = ownerClass;
        replay[24] = seed;  // part of the replay's identity
        for (size_t i = ExtSaveDataUtility::kHeaderSize; i < replay.size(); i += 97) replay[i] = seed;
        return replay;
    }
    void Save(const std::vector<uint8_t>& replay) {
        ASSERT_TRUE(Store()->RequestSaveReplay(replay.data()));
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 100 && Store()->IsBusy(); ++i) Store()->Update();
    }
    static ExtSaveDataUtility* Store() { return ExtSaveDataUtility::GetInstance(); }

private:
    std::vector<uint8_t> image_;
};

void RunRadioLocal(NetworkRadioManager& radio) {
    for (int i = 0; i < 60 && radio.IsBusy(); ++i) {
        RadioLocalStore::Store()->Update();
        radio.Update();
    }
}

TEST(RadioLocalReplayTest, LocalReplaysAreTheAdmittedSlotsAndTheirHeadersAndBodiesGoBackToTheStore) {
    RadioLocalStore local;
    local.Save(RadioLocalStore::Replay(12, 0, 1));  // slot 1: playable
    local.Save(RadioLocalStore::Replay(12, 1, 2));  // slot 2: recorded as a spectator
    local.Save(RadioLocalStore::Replay(10, 0, 3));  // slot 3: a version the list skips
    local.Save(RadioLocalStore::Replay(19, 0, 4));  // slot 4: playable

    NetworkRadioManager radio(nullptr, nullptr, nullptr);
    ASSERT_TRUE(radio.CountLocalReplays());
    RunRadioLocal(radio);
    ASSERT_TRUE(radio.GetDone());
    ASSERT_EQ(radio.GetLocalCount(), 2u);
    EXPECT_EQ(radio.GetLocalSlot(0), 1);
    EXPECT_EQ(radio.GetLocalSlot(1), 4);
    EXPECT_EQ(radio.GetLocalSlot(2), -1);
    EXPECT_EQ(radio.GetEntry(2), nullptr);
    EXPECT_EQ(radio.GetEntryFlags(7), 0u);
    EXPECT_NE(radio.GetLoaded() & NetworkRadioManager::kLoadedLocalTable, 0u);

    // Flags set on an entry reach the store's header of its slot.
    radio.SetEntryFlags(1, 0x6);
    radio.ClearEntryFlags(1, 0x2);
    EXPECT_EQ(radio.GetEntryFlags(1), 0x4u);
    ASSERT_TRUE(radio.WriteLocalHeader(1));
    EXPECT_FALSE(radio.LoadLocalReplay(0)) << "one request at a time";
    RunRadioLocal(radio);
    EXPECT_TRUE(radio.GetDone());
    std::vector<uint8_t> table(ExtSaveDataUtility::kHeaderTableSize);
    RadioLocalStore::Store()->LoadHeaderTable(table.data());
    EXPECT_EQ(wire::GetU32(table.data() + 4 * ExtSaveDataUtility::kHeaderSize + 12), 0x4u);

    // A local replay loads whole.
    ASSERT_TRUE(radio.LoadLocalReplay(1));
    RunRadioLocal(radio);
    ASSERT_TRUE(radio.GetDone());
    const std::vector<uint8_t> fourth = RadioLocalStore::Replay(19, 0, 4);
    ASSERT_NE(RadioLocalStore::Store()->GetLoadedReplay(), nullptr);
    EXPECT_EQ(std::memcmp(RadioLocalStore::Store()->GetLoadedReplay() + ExtSaveDataUtility::kHeaderSize,
                          fourth.data() + ExtSaveDataUtility::kHeaderSize,
                          ExtSaveDataUtility::kReplaySize - ExtSaveDataUtility::kHeaderSize),
              0);
    EXPECT_FALSE(radio.LoadLocalReplay(2)) << "past the list";

    // Erasing the recorded slots: only what was listed goes. Past the list is refused.
    const uint32_t past[] = {0, 5};
    EXPECT_FALSE(radio.RecordLocalSlots(past));
    const uint32_t first[] = {0};
    ASSERT_TRUE(radio.RecordLocalSlots(first));
    RunRadioLocal(radio);
    EXPECT_TRUE(radio.GetDone());
    NetworkRadioManager recount(nullptr, nullptr, nullptr);
    ASSERT_TRUE(recount.CountLocalReplays());
    RunRadioLocal(recount);
    ASSERT_EQ(recount.GetLocalCount(), 1u);
    EXPECT_EQ(recount.GetLocalSlot(0), 4);

    // Skipping slot 0 admits every other replay without the playable check.
    NetworkRadioManager all(nullptr, nullptr, nullptr);
    all.SetSkipSlot0Mode(true);
    ASSERT_TRUE(all.CountLocalReplays());
    RunRadioLocal(all);
    EXPECT_EQ(all.GetLocalCount(), 3u);
}

TEST(RadioLocalReplayTest, WithoutAReplayStoreARequestEndsFailed) {
    NetworkRadioManager radio(nullptr, nullptr, nullptr);
    ASSERT_TRUE(radio.CountLocalReplays());
    radio.Update();
    EXPECT_FALSE(radio.IsBusy());
    EXPECT_FALSE(radio.GetDone());
    EXPECT_EQ(radio.GetLocalCount(), 0u);
}

TEST(RadioLocalReplayTest, TheSharedChannelLivesWhileAnyScreenHoldsIt) {
    NetworkRadioManager* first = NetworkRadioManager::Acquire();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NetworkRadioManager::Acquire(), first);
    EXPECT_EQ(NetworkRadioManager::GetShareCount(), 2u);
    NetworkRadioManager::Release();
    EXPECT_EQ(NetworkRadioManager::GetShared(), first);
    NetworkRadioManager::Release();
    EXPECT_EQ(NetworkRadioManager::GetShared(), nullptr);
    NetworkRadioManager::Release();
    EXPECT_EQ(NetworkRadioManager::GetShareCount(), 0u) << "an extra release changes nothing";
    (void)NetworkRadioManager::Acquire();
    (void)NetworkRadioManager::Acquire();
    NetworkRadioManager::ReleaseAll();
    EXPECT_EQ(NetworkRadioManager::GetShared(), nullptr);
    EXPECT_EQ(NetworkRadioManager::GetShareCount(), 0u);
}

// A local replay posted by user 7 reaches user 8's channel with the uploader's marks.
TEST_F(RadioChannelTest, APostedLocalReplayCarriesItsUploaderAndIsViewedByAnotherPlayer) {
    RadioLocalStore local;
    local.Save(RadioLocalStore::Replay(12, 0, 9));
    const int32_t detail = 0;
    ASSERT_TRUE(boards.UploadScore(boards.FindBoard("LeaguePuzzle"), 7, 2000, std::span(&detail, 1)));
    SetNetworkSettingValue(1500, 2);

    Ranking_Win ownRanking(&ownBoards);
    DataStore_Win ownStore(&ownBoards);
    NetworkRadioManager poster(&ownRanking, &ownStore, nullptr);
    poster.SetLocalName(u"Me");
    ASSERT_TRUE(poster.CountLocalReplays());
    RunRadioLocal(poster);
    ASSERT_EQ(poster.GetLocalCount(), 1u);
    EXPECT_FALSE(poster.PostLocalReplay(1, 2)) << "past the list";
    ASSERT_TRUE(poster.PostLocalReplay(0, 2));
    for (int i = 0; i < 60 && poster.IsBusy(); ++i) {
        ownClient.RunCallbacks();
        ownBoards.Update();
        ownStore.Update();
        RadioLocalStore::Store()->Update();
        poster.Update();
    }
    ASSERT_FALSE(poster.IsBusy());
    ASSERT_TRUE(poster.GetDone());

    uint8_t* save = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
    wire::PutU32(save + 248, 7);
    wire::PutU32(save + 252, 0);
    Ranking_Win ranking(&otherBoards);
    DataStore_Win store(&otherBoards);
    NetworkRadioManager viewer(&ranking, &store, nullptr);
    auto run = [&] {
        for (int i = 0; i < 40 && viewer.IsBusy(); ++i) {
            otherClient.RunCallbacks();
            otherBoards.Update();
            ranking.Update();
            store.Update();
            viewer.Update();
        }
    };
    ASSERT_TRUE(viewer.BuildProgram());
    run();
    const std::vector<ReplayListEntry>& merged = viewer.GetListByKind(NetworkRadioManager::kMergedKind);
    ASSERT_FALSE(merged.empty());
    EXPECT_EQ(merged[0].owner, 7u);
    std::vector<uint8_t> destination(kReplayDataSize);
    ASSERT_TRUE(viewer.ViewReplay(0, NetworkRadioManager::kMergedKind, destination.data()));
    run();
    ASSERT_TRUE(viewer.GetDone());
    EXPECT_EQ(wire::GetU16(destination.data() + 320), u'M');
    EXPECT_EQ(wire::GetU16(destination.data() + 322), u'e');
    EXPECT_EQ(wire::GetU32(destination.data() + 312), 1500u) << "the poster's network value of the league kind";
    const std::vector<uint8_t> saved = RadioLocalStore::Replay(12, 0, 9);
    EXPECT_EQ(std::memcmp(destination.data() + ExtSaveDataUtility::kHeaderSize, saved.data() + ExtSaveDataUtility::kHeaderSize,
                          kReplayDataSize - ExtSaveDataUtility::kHeaderSize),
              0);
    SetNetworkSettingValue(0, 2);
}

}  // namespace
}  // namespace app::net
