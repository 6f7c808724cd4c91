#pragma once
#include <cstdint>
#include <ctime>

// Trophies kept in the primary user's play statistics record (224 bytes of the main save
// block): play counters, 43 trophies unlocked when a counter reaches a threshold, each
// stamped with its date, some forwarded to the platform's achievements and statistics.
class TrophySystem {
public:
    static constexpr uint32_t kTrophyCount = 43;
    static constexpr uint32_t kRecordSize = 224;
    static constexpr uint32_t kNoThreshold = 100000000;

    // Play statistics record offsets.
    static constexpr uint32_t kBlobsErased = 0;
    static constexpr uint32_t kCellsErased = 4;
    static constexpr uint32_t kGamesPlayed = 8;  // 12 bytes
    static constexpr uint32_t kAdventureCleared = 20;
    static constexpr uint32_t kAdventurePercent = 21;
    static constexpr uint32_t kKnockoutStreak = 22;
    static constexpr uint32_t kLeagueWins = 24;
    static constexpr uint32_t kClubWins = 26;
    static constexpr uint32_t kChains = 28;  // 3..7, u16 each
    static constexpr uint32_t kThreeColours = 38;
    static constexpr uint32_t kFourColours = 40;
    static constexpr uint32_t kAllClears = 42;
    static constexpr uint32_t kFourLines = 44;
    static constexpr uint32_t kBackToBacks = 46;
    static constexpr uint32_t kBestCombo = 48;
    static constexpr uint32_t kPerfectClears = 50;
    static constexpr uint32_t kUnlockDates = 52;  // 43 u32

    // The record of the primary user; null when there is none. Installed by the game state.
    using RecordSource = uint8_t* (*)();
    static void SetRecordSource(RecordSource source);

    static void Create();
    static void Destroy();
    [[nodiscard]] static TrophySystem* GetInstance();

    void Resume();
    // Rebuilds the unlocked flags from the stored dates when something changed.
    void Sync();
    [[nodiscard]] bool IsChanged() const;
    // Unlocks a trophy once; false when it already was (its first date stays).
    bool Unlock(uint32_t id);
    // Unlocks every trophy of the category whose threshold is reached and mirrors the
    // category's platform statistics.
    void CheckTrophies(uint32_t category);
    [[nodiscard]] const uint8_t* GetUnlockedFlags() const;
    [[nodiscard]] uint32_t GetUnlockedCount() const { return unlockedCount_; }
    struct Date {
        uint32_t year, month, day, hour, minute;
    };
    [[nodiscard]] Date GetUnlockDate(uint32_t id) const;

    [[nodiscard]] static uint32_t GetProgress(uint32_t id);
    [[nodiscard]] static uint32_t GetKind(uint32_t id);
    [[nodiscard]] static uint32_t GetThreshold(uint32_t id);
    [[nodiscard]] static uint32_t CategoryValue(uint32_t category);
    // The stored form of a date; the top five bits of the previous value are kept.
    [[nodiscard]] static uint32_t EncodeDate(uint32_t previous, const std::tm& local);

    // Counters; each stops at its cap. Game kinds 0..14.
    static void CountPlayedGame(int32_t gameKind);
    static void RaiseCounter(uint32_t streak);
    static void CountOnlineWin(bool league);
    static void SetAdventurePercent(uint32_t percent);
    static bool MarkAdventureCleared(uint32_t flag);
    // A match's totals record of u32 fields (at least 84 bytes).
    static void AddMatchTotals(const uint8_t* totals);

    // The platform's statistics: reads answer false and writes do nothing without the
    // platform's statistics object.
    static bool GetStat(uint32_t index, uint32_t* value);
    static void SetStat(uint32_t index, uint32_t value);

private:
    TrophySystem() = default;
    [[nodiscard]] bool IsUnlockedInRecord(const uint8_t* record, uint32_t id) const;
    bool UnlockOne(uint8_t* record, uint32_t id);
    void UnlockCompletionTrophy(uint8_t* record);

    uint8_t unlocked_[kTrophyCount] = {};
    uint32_t unlockedCount_ = 0;
};
