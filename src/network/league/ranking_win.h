#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/network/league/score_check_file.h"
#include "src/network/network_object.h"

namespace Platform {
class PlatformBoards;
}

namespace app::net {

// One downloaded board entry as the ranking screens show it.
struct RankingRow {
    char16_t name[18];
    uint32_t place;  // region code 1..47 of the uploader, else the country code
    uint32_t leagueRecordByte6;
    uint32_t rateClass;
    uint8_t profileByte110;
    uint8_t localFlag;
    uint8_t spare50[2];
    uint32_t score;
    uint32_t rating;
    uint32_t globalRank;
    uint8_t leagueRecordByte16;
    uint8_t leagueRecordByte13;
    uint8_t profileBytes111to113[3];
    uint8_t leagueByte;
    uint8_t spare70[2];
    uint32_t spectatorClass;
    uint32_t spectators;
    uint64_t userId;
};
static_assert(sizeof(RankingRow) == 88);
static_assert(offsetof(RankingRow, score) == 52);
static_assert(offsetof(RankingRow, userId) == 80);

// The rank class of a rating comes from the menus' rank table, which the program registers;
// without one every rating is class 0.
using RankIndexFunction = uint8_t (*)(uint16_t rating);
void RegisterRankIndexFunction(RankIndexFunction function);

// Turns one downloaded entry's profile record into a row; `board` chooses the league record.
void FillRankingRow(RankingRow& row, const uint8_t* profile, uint32_t board, int32_t score, int32_t globalRank,
                    uint64_t user, uint8_t localFlag);

// Reads score boards back for display: one list download or own-entry request at a time.
class Ranking_Win final : public NetworkObject {
public:
    enum State : uint32_t { kIdle = 0, kUploadPending = 1, kListDownload = 2, kOwnEntryDownload = 3 };
    static constexpr int32_t kNewReplaySelector = 183;

    explicit Ranking_Win(Platform::PlatformBoards* boards) : boards_(boards) {}

    [[nodiscard]] bool IsBusy() const override { return state_ != kIdle; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return succeeded_; }
    void Start() override {}
    void Stop() override {}
    void Update() override;

    [[nodiscard]] uint32_t GetTotalEntries() const { return totalEntries_; }
    bool UploadScore(uint32_t score, uint32_t board);
    // mode 0: the top `count`; mode 1: two entries either side of the player's.
    bool RequestList(int32_t selector, int32_t mode, int32_t count, uint32_t board);
    bool RequestOwnEntry(uint32_t board);

    [[nodiscard]] const std::vector<RankingRow>& GetRows() const { return rows_; }
    [[nodiscard]] int16_t GetOwnRow() const { return ownRow_; }
    [[nodiscard]] int32_t GetOwnRank() const { return ownRank_; }
    void ClearRows();
    void SetLocalName(const char16_t* name);
    // The signed-in player's name its uploads carry (empty until given).
    [[nodiscard]] const std::array<char16_t, 18>& GetLocalName() const { return localName_; }
    // Where each upload's score check record goes (none without a key or folder).
    void SetScoreCheck(std::string folder, const ScoreCheckKey& key) {
        scoreCheckFolder_ = std::move(folder);
        scoreCheckKey_ = key;
    }

private:
    [[nodiscard]] Platform::PlatformBoards* Boards() const { return boards_; }
    void FinishList();

    Platform::PlatformBoards* boards_;
    std::vector<RankingRow> rows_;
    int32_t ownRank_ = 0;
    uint32_t totalEntries_ = 0;
    int16_t ownRow_ = -1;
    uint32_t boardIndex_ = 0;
    uint32_t state_ = kIdle;
    uint8_t succeeded_ = 0;
    uint32_t uploadScore_ = 0;
    int32_t boardSelector_ = -1;
    std::array<char16_t, 18> localName_{};
    std::string scoreCheckFolder_;
    ScoreCheckKey scoreCheckKey_;
};

// Four lists of up to 20 rows for one board kind: the top 20, the five around the player,
// and the same two asked with the player's home code. Stores the player's own rank.
class NetworkRankingManager {
public:
    static constexpr uint32_t kListCount = 4;
    static constexpr uint32_t kRowsPerList = 20;
    enum State : uint32_t { kIdle = 0, kWaitList = 1, kWaitSave = 2 };

    struct List {
        uint32_t spare;
        std::array<RankingRow, kRowsPerList> rows;
        uint32_t total;
        uint32_t count;
        int32_t ownRow;
        uint8_t loaded;
    };

    explicit NetworkRankingManager(Ranking_Win* ranking) : ranking_(ranking) {}
    ~NetworkRankingManager();

    void SetupKind(int32_t kind);
    void RequestList(uint32_t index);
    void Update();
    void Clear();

    [[nodiscard]] const List* GetList(uint32_t index) const {
        return lists_.empty() || index >= kListCount ? nullptr : &lists_[index];
    }
    [[nodiscard]] bool IsBusy() const { return state_ != kIdle; }
    [[nodiscard]] uint8_t GetDone() const { return done_; }
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    void SetLocalName(const char16_t* name);

private:
    void TakeList();

    Ranking_Win* ranking_;
    uint32_t state_ = kIdle;
    uint8_t done_ = 0;
    int32_t kind_ = -1;
    uint32_t listIndex_ = 0;
    std::vector<List> lists_;
    std::array<char16_t, 18> localName_{};
};

}  // namespace app::net
