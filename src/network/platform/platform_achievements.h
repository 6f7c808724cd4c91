#pragma once
#include <array>
#include <cstdint>

namespace platform::online {
class OnlineClient;
}

namespace Platform {

inline constexpr uint32_t kStatCount = 62;
inline constexpr uint32_t kAchievementCount = 43;
// Statistics below this index only ever rise; the league statistics above may fall.
inline constexpr uint32_t kFirstFreeStat = 58;
inline constexpr uint32_t kFirstCountedStat = 15;
inline constexpr uint32_t kLastCountedStat = 57;
inline constexpr uint32_t kLeagueInvitedStat = 57;

[[nodiscard]] const char* GetStatName(uint32_t index);
[[nodiscard]] const char* GetAchievementName(uint32_t index);

// What the game-played count reads of the match settings.
struct GamePlayedContext {
    int32_t playContext0;
    int32_t playContext1;  // 2: an online match
    int32_t gameKind;      // 0 to 14
    int32_t leagueRule;    // -1: not a league match
    uint8_t spectator;     // watching an online match
};

// The statistic a game that starts now counts, or -1 when it counts none.
[[nodiscard]] int32_t GamePlayedStatIndex(const GamePlayedContext& context);

// The user's platform statistics and the door to the platform's achievements: a cache of
// the 62 integer statistics, written through to the platform.
class PlatformAchievements {
public:
    // client null: the platform did not start; writes are skipped, only counting advances
    // the cache.
    explicit PlatformAchievements(platform::online::OnlineClient* client);

    [[nodiscard]] bool GetStatValue(uint32_t index, int32_t* value) const;
    bool SetStatValue(uint32_t index, int32_t value);
    void IncrementStat(uint32_t index);
    bool UnlockAchievement(const char* name);
    void CountGamePlayedStat(const GamePlayedContext& context);
    void IncrementLeagueInvitedStat() { IncrementStat(kLeagueInvitedStat); }
    [[nodiscard]] int32_t GetCachedStat(uint32_t index) const {
        return index < kStatCount ? cache_[index] : 0;
    }

private:
    platform::online::OnlineClient* client_;
    bool initialised_;
    std::array<int32_t, kStatCount> cache_{};
};

}  // namespace Platform
