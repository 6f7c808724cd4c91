#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/network/network_object.h"

namespace Platform {
class PlatformBoards;
}

namespace app::net {

inline constexpr uint32_t kReplayHeaderSize = 436;
inline constexpr uint32_t kPackedReplayHeaderSize = 225;
inline constexpr uint32_t kProfileRecordSize = 124;
// A downloaded replay file: the replay data and its byte-order flag, padded to whole words.
inline constexpr uint32_t kReplayFileSize = 144952;

// One entry of a downloaded replay list.
struct ReplayListEntry {
    uint8_t header[kReplayHeaderSize];
    uint32_t spare;
    uint64_t owner;
    uint32_t boardIndex;
    uint32_t listKind;
    uint64_t ownerAgain;
};
static_assert(sizeof(ReplayListEntry) == 464);
static_assert(offsetof(ReplayListEntry, owner) == 440);

struct ReplayList {
    std::vector<ReplayListEntry> entries;
};

// What a replay upload carries: the replay's header between two marker words.
struct ReplayItem {
    int32_t marker;
    uint8_t header[kReplayHeaderSize];
    uint32_t flag;
};
static_assert(sizeof(ReplayItem) == 444);

// The class of a spectator count and of the matches played without spectators comes from the
// menus' degree table, which the program registers; without one byte 120 of the profile is 0.
using LeagueClassIndexFunction = uint8_t (*)(uint32_t spectators, uint32_t matchesWithoutSpectators);
void RegisterLeagueClassIndexFunction(LeagueClassIndexFunction function);

// The player's profile record as the league boards keep it in their details.
void BuildProfileRecord(uint8_t out[kProfileRecordSize], const char16_t* localName);
// The 436-byte replay header packed into the 225 bytes a replay board entry carries, and back.
// `uploadDate` is the packed date-time of the upload.
void PackReplayHeader(const uint8_t* header, uint32_t uploadDate, uint8_t out[kPackedReplayHeaderSize]);
void UnpackReplayHeader(const uint8_t* packed, uint8_t header[kReplayHeaderSize]);

// The data store's operations as the other online objects call them.
class BaseDataStore : public NetworkObject {
public:
    virtual bool CheckRegistration() = 0;
    virtual bool UploadAllLeagueScores() = 0;
    virtual bool UploadCurrentLeagueScore() = 0;
    virtual uint32_t UploadLeagueScores(uint32_t mask) = 0;
    virtual bool UploadReplay(const uint8_t* file, uint32_t size, const ReplayItem& item) = 0;
    virtual bool DownloadOwnRanks() = 0;
    virtual bool DownloadBestReplays(ReplayList* list) = 0;
    virtual bool DownloadNewReplays(ReplayList* list) = 0;
    [[nodiscard]] virtual bool IsRegistered() const = 0;
    [[nodiscard]] virtual bool GetSecondFlag() const = 0;
    virtual bool DownloadReplay(uint8_t* destination, const ReplayListEntry& entry) = 0;
    virtual bool DownloadFriendReplays(ReplayList* list) = 0;
    // The player's global rank on the league board of the rule, -1 when it has no entry.
    [[nodiscard]] virtual int32_t GetOwnRank(uint32_t rule) const = 0;
};

// The data store on the platform's leaderboards: the player's league profile on the four
// league boards and the shared replays on the replay boards.
class DataStore_Win final : public BaseDataStore {
public:
    enum Operation : uint32_t {
        kNone = 0, kRegistrationCheck = 1, kLeagueUpload = 2, kReplayUpload = 3, kOwnRanks = 4,
        kReplayDownload = 5, kReplayListDownload = 6,
    };
    enum ListKind : uint32_t { kBestList = 0, kNewList = 1, kFriendsList = 2 };
    static constexpr uint32_t kListEntryLimit = 50;

    // The boards must outlive the object; null runs without the platform.
    explicit DataStore_Win(Platform::PlatformBoards* boards) : boards_(boards) {}

    [[nodiscard]] bool IsBusy() const override { return operation_ != kNone; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return succeeded_; }
    void Start() override {}
    void Stop() override {}
    void Update() override;

    bool CheckRegistration() override;
    bool UploadAllLeagueScores() override { return UploadLeagueScores(0xF) != 0; }
    bool UploadCurrentLeagueScore() override;
    uint32_t UploadLeagueScores(uint32_t mask) override;
    bool UploadReplay(const uint8_t* file, uint32_t size, const ReplayItem& item) override;
    bool DownloadOwnRanks() override;
    bool DownloadBestReplays(ReplayList* list) override { return DownloadList(list, kBestList); }
    bool DownloadNewReplays(ReplayList* list) override { return DownloadList(list, kNewList); }
    [[nodiscard]] bool IsRegistered() const override { return registered_ != 0; }
    [[nodiscard]] bool GetSecondFlag() const override { return secondFlag_ != 0; }
    bool DownloadReplay(uint8_t* destination, const ReplayListEntry& entry) override;
    bool DownloadFriendReplays(ReplayList* list) override { return DownloadList(list, kFriendsList); }

    [[nodiscard]] int32_t GetOwnRank(uint32_t rule) const override { return rule < 4 ? ownRanks_[rule] : -1; }
    [[nodiscard]] uint32_t GetOperation() const { return operation_; }
    // The rank the replay upload posts as its first score (the ranking object's last own rank).
    void SetLastOwnRank(int32_t rank) { lastOwnRank_ = rank; }
    void SetLocalName(const char16_t* name);

private:
    bool DownloadList(ReplayList* list, ListKind kind);
    void ClearFlags() { succeeded_ = registered_ = secondFlag_ = 0; }
    void ReadOwnRanks();
    void FinishReplayDownload();
    void FinishListDownload();

    Platform::PlatformBoards* boards_;
    uint8_t* replayDestination_ = nullptr;
    ReplayList* replayList_ = nullptr;
    uint32_t operation_ = kNone;
    uint8_t succeeded_ = 0;
    uint8_t registered_ = 0;
    uint8_t secondFlag_ = 0;
    std::array<int32_t, 4> ownRanks_{-1, -1, -1, -1};
    uint32_t listKind_ = kBestList;
    int32_t lastOwnRank_ = 0;
    std::array<char16_t, 18> localName_{};
};

}  // namespace app::net
