#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "src/network/league/data_store_win.h"

namespace app::net {

class Ranking_Win;

// A stored entry of the board's top list: the uploader and its global rank.
struct StoredTopRecord {
    uint64_t user = 0;
    uint32_t globalRank = 0;
};

// A daily program: a league board and three positions of its stored top list.
struct RadioProgram {
    uint32_t board;
    std::array<uint32_t, 3> positions;
};
inline constexpr uint32_t kRadioProgramCount = 8;
[[nodiscard]] const RadioProgram& GetRadioProgram(uint32_t program);

// Entry flags in word 3 of a listed replay's header.
inline constexpr uint32_t kRadioEntryNew = 1u << 0;
inline constexpr uint32_t kRadioEntryFriend = 1u << 1;
inline constexpr uint32_t kRadioRankWordOffset = 312;

// Up to seven picks: the program's three positions, then one drawn from each band of the top
// list (7-10, 11-20, 21-30, 31-50) with the generator seeded by the refresh date. A pick is a
// best-replays entry of the record's user, its header carrying the record's rank.
[[nodiscard]] std::vector<ReplayListEntry> BuildProgramList(uint32_t program, std::span<const StoredTopRecord> top,
                                                            const std::vector<ReplayListEntry>& best,
                                                            uint32_t refreshDate);
// The program, new and friends' lists merged: current versions only, each uploader once,
// recent uploads and friends flagged, ordered by the headers' priority bytes.
[[nodiscard]] std::vector<ReplayListEntry> BuildMergedList(const std::vector<ReplayListEntry>& program,
                                                           const std::vector<ReplayListEntry>& newest,
                                                           const std::vector<ReplayListEntry>& friends, uint32_t now,
                                                           bool ownFirst);

// The shared-replay channel of the online menus: builds the day's program of other players'
// replays from the boards, merges it with the newest and the friends' replays, and downloads
// a chosen replay for viewing. One request at a time.
class NetworkRadioManager {
public:
    enum State : uint32_t {
        kIdle = 0, kProgramRanking = 1, kProgramRankingWait = 2, kProgramBest = 3, kProgramBestWait = 4,
        kNewRanking = 7, kNewRankingWait = 8, kNewList = 9, kNewListWait = 10, kFriends = 13, kFriendsWait = 14,
        kMerge = 17, kView = 20, kViewWait = 21,
        kCountLocal = 25, kCountLocalWait = 26, kPostLoad = 27, kPostUpload = 28, kPostWait = 29,
        kWriteBody = 30, kWriteSlotTable = 31, kWriteWait = 32, kLoadLocal = 33, kLoadLocalWait = 34,
        kWriteHeader = 35, kWriteHeaderWait = 36,
    };
    // Bits of the loaded word.
    static constexpr uint32_t kLoadedProgram = 1u << 0;
    static constexpr uint32_t kLoadedLocalTable = 1u << 1;
    static constexpr uint32_t kLoadedLocalReplay = 1u << 2;
    static constexpr uint32_t kLoadedBodyWritten = 1u << 3;
    static constexpr uint32_t kLoadedHeaderWriting = 1u << 4;
    static constexpr uint32_t kLocalSlotTableSize = 50;
    enum ListKind : uint32_t { kProgramKind = 0, kNewKind = 1, kMergedKind = 2, kFriendsKind = 3 };

    NetworkRadioManager(Ranking_Win* ranking, BaseDataStore* dataStore, NetworkObject* signIn);

    // The instance the online menus share on this thread: the first Acquire makes it with the
    // running connection's objects, the last Release deletes it; ReleaseAll deletes it at once.
    static NetworkRadioManager* Acquire();
    static void Release();
    static void ReleaseAll();
    [[nodiscard]] static NetworkRadioManager* GetShared();
    [[nodiscard]] static uint32_t GetShareCount();
    // The number of the shared instance (0 when none): each one made gets a new number, so a
    // holder can tell the manager it took its reference on from a later one, even one made at
    // the same address after every reference was dropped at once.
    [[nodiscard]] static uint32_t GetSharedGeneration();

    // Each returns false, doing nothing, while a request runs.
    bool BuildProgram();
    // Downloads entry `index` of a list into the replay buffer and, once it arrived, copies
    // the replay data to `destination` (144,948 bytes) in this machine's byte order.
    bool ViewReplay(uint32_t index, uint32_t listKind, uint8_t* destination);
    // The local replays of the save image's replay store (each false while a request runs or
    // when the store is missing): count the admitted slots, post one to the replay boards,
    // record up to 50 of them for erasing, keep the replay buffer as a new local replay, load
    // one, and write one's header back.
    bool CountLocalReplays();
    bool PostLocalReplay(uint32_t localIndex, uint32_t leagueKind);
    bool RecordLocalSlots(std::span<const uint32_t> localIndices);
    bool WriteLocalBody();
    bool LoadLocalReplay(uint32_t localIndex);
    bool WriteLocalHeader(uint32_t localIndex);
    // The same header write (or the whole table's) queued at once, ending any request.
    void WriteHeaderNow(uint32_t localIndex);
    void WriteHeaderTableNow();
    void Update();

    // Local replay n is the n-th admitted slot of the counted table.
    [[nodiscard]] uint32_t GetLocalCount() const { return static_cast<uint32_t>(localSlots_.size()); }
    [[nodiscard]] const uint8_t* GetEntry(uint32_t localIndex) const;
    [[nodiscard]] uint32_t GetEntryFlags(uint32_t localIndex) const;
    void SetEntryFlags(uint32_t localIndex, uint32_t bits);
    void ClearEntryFlags(uint32_t localIndex, uint32_t bits);
    [[nodiscard]] int32_t GetLocalSlot(uint32_t localIndex) const;
    // Slot 0 is admitted without the playable check while this is off, and never while it is on.
    void SetSkipSlot0Mode(bool on) { skipSlot0Mode_ = on; }
    // The uploader name of posted replays (18 UTF-16 units at most, terminator included).
    void SetLocalName(const char16_t* name);
    [[nodiscard]] uint32_t GetLoaded() const { return loaded_; }
    [[nodiscard]] const std::vector<uint8_t>& GetReplayBuffer() const { return replayBuffer_; }

    [[nodiscard]] bool IsBusy() const { return state_ != kIdle; }
    [[nodiscard]] bool GetDone() const { return done_ != 0; }
    [[nodiscard]] const std::vector<ReplayListEntry>& GetListByKind(uint32_t kind) const;
    [[nodiscard]] bool IsEntryNew(uint32_t index, uint32_t kind) const;
    [[nodiscard]] uint32_t GetProgram() const { return program_; }
    // Set by the player-data menus while they are open.
    void SetMenuOpen(bool open) { menuOpen_ = open ? 1 : 0; }
    [[nodiscard]] bool IsMenuOpen() const { return menuOpen_ != 0; }
    void SetOwnFirst(bool on) { ownFirst_ = on; }

private:
    void StartRanking(int32_t selector, uint32_t board, State next);
    void StoreOrLoadTop(uint32_t block, std::vector<StoredTopRecord>& records);
    void FinishView();
    void UpdateLocal();
    void CountAdmittedSlots();
    void MarkUpload(uint32_t leagueKind);
    void QueueHeaderWrite(uint32_t localIndex);
    [[nodiscard]] uint8_t* LocalHeader(uint32_t localIndex);

    Ranking_Win* ranking_;
    BaseDataStore* dataStore_;
    NetworkObject* signIn_;
    uint32_t state_ = kIdle;
    uint32_t loaded_ = 0;
    uint32_t program_ = 0;
    uint8_t done_ = 0;
    uint8_t menuOpen_ = 0;
    bool newProgram_ = false;
    bool ownFirst_ = false;
    std::vector<StoredTopRecord> topRecords_;
    std::vector<StoredTopRecord> newRecords_;
    ReplayList best_, programList_, friends_, newest_, merged_;
    std::vector<uint8_t> replayBuffer_;
    uint8_t* destination_ = nullptr;
    uint32_t generation_ = 0;
    // The local replay store's header table and the admitted slots, in slot order.
    std::vector<uint8_t> localTable_;
    std::vector<uint32_t> localSlots_;
    // The slots an erase request clears, recorded from local indices.
    std::vector<uint32_t> slotTable_;
    bool skipSlot0Mode_ = false;
    uint32_t requestIndex_ = 0;
    uint32_t requestKind_ = 0;
    std::array<char16_t, 18> localName_{};
};

}  // namespace app::net
