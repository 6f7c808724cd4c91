#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace Gumo::P2P {

// One notable event of a replay's match as the battle history reads it; its frame is
// absolute (the player's frame at the event).
struct BattleHistoryEvent {
    int32_t frame = 0;
    int32_t startFrame = 0;
    int32_t a = 0;  // amount: garbage sent, damage, chain attack
    int32_t b = 0;  // count: chain length, combo, lines
    int32_t c = 0;  // second count of mixed events
    uint8_t player = 0;
    uint8_t patternBits = 0;
    uint8_t spinKind = 0;
    uint8_t lineCount = 0;
    uint8_t blockAttribute = 0;
    uint8_t item = 0;
    uint8_t skill = 0;
    uint8_t character = 0;
    uint8_t kind = 0;
};

// One shown event of the timeline, in sorted order once built.
struct BattleHistoryEntry {
    BattleHistoryEvent event;
    int32_t order = 0;
    int32_t column = 0;
    // Index of the same player's next and previous entry in sorted order; -1 for none.
    int32_t playerNext = -1;
    int32_t playerPrev = -1;
    bool inFever = false;
    // A group line joins this entry to the player's next entry.
    bool lineToNext = false;
};

struct BattleHistoryColumn {
    uint32_t firstEntry = 0;
    int32_t x = 0;
};

// The battle history's timeline: a row per player, a column per moment, built from the
// match's events. Events whose player is not one of the match's are left out.
class BattleHistoryTimeline {
public:
    static constexpr uint32_t kMaxPlayers = 4;
    static constexpr uint32_t kKindCount = 31;
    static constexpr int32_t kNoGroup = 0x7FFFFFFF;
    // A column after one that holds an entry of the same player stands this far from it,
    // else half as far.
    static constexpr int32_t kColumnStep = 350;
    static constexpr int32_t kScrollFrames = 10;

    // The kinds the timeline knows.
    enum Kind : uint8_t {
        kStart = 0, kBigBang = 1, kChain = 2, kChainEnd = 3, kOffset = 4, kCounter = 5, kDamage = 6,
        kFever = 7, kFeverEnd = 8, kAllClear = 9, kLines = 10, kLinesMore = 11, kLinesEnd = 12,
        kLinesOffset = 13, kLinesCounter = 14, kLinesDamage = 15, kLucky = 16, kLuckyEnd = 17,
        kPerfect = 18, kSwap = 19, kSwapStep = 20, kItem = 21, kSkill = 22, kMix = 23, kMixLines = 24,
        kMixEnd = 27, kAllClearOther = 28, kRoundValue = 29, kRoundTotal = 30,
    };

    // Builds the timeline; `swapKind` leaves the group lines out.
    void Build(uint32_t playerCount, std::span<const BattleHistoryEvent> events, bool swapKind);

    [[nodiscard]] const std::vector<BattleHistoryEntry>& GetEntries() const { return entries_; }
    [[nodiscard]] const std::vector<BattleHistoryColumn>& GetColumns() const { return columns_; }

    // The column an opening selects for a frame: the nearer of the last column at or before
    // it and the first at or after it, the later on a tie; -1 without columns.
    [[nodiscard]] int32_t NearestColumn(int32_t frame) const;
    // The frame a seek to a column goes to: the earliest start frame or frame of its entries.
    [[nodiscard]] int32_t SeekFrame(int32_t column) const;

    // One tenth of a scroll distance per frame, at least one pixel so that every scroll ends.
    [[nodiscard]] static int32_t ScrollStep(int32_t distance);
    // The distance left after one scroll step toward zero.
    [[nodiscard]] static int32_t ScrollRest(int32_t remaining, int32_t step);

private:
    struct BattleHistoryTrack {
        int32_t lastEvent = -1;
        int32_t lastEntry = -1;
        int32_t groupStart = kNoGroup;
        int32_t groupStart2 = kNoGroup;
        int32_t accumulated = 0;
        uint8_t attribute = 0;
        int32_t bigBang = 0;
        bool active = false;
        int32_t feverStart = 0;
        int32_t feverEnd = 0;
    };

    void ReadEvent(uint32_t index);
    void MakeEntry(const BattleHistoryEvent& event, bool lineFromPrevious);
    void CloseGroup(BattleHistoryTrack& track);
    static void WidenGroup(BattleHistoryTrack& track, const BattleHistoryEvent& event);
    void MergeChain(uint32_t index, BattleHistoryEvent* event) const;
    void SortAndLink();
    void MakeColumns();

    std::span<const BattleHistoryEvent> events_;
    std::vector<BattleHistoryEntry> entries_;
    std::vector<BattleHistoryColumn> columns_;
    BattleHistoryTrack tracks_[kMaxPlayers];
    bool swapKind_ = false;
};

}  // namespace Gumo::P2P
