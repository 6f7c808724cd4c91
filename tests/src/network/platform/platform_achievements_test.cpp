#include <gtest/gtest.h>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/platform/platform_achievements.h"

namespace Platform {
namespace {

namespace online = platform::online;

struct CountCase {
    const char* what;
    GamePlayedContext context;
    const char* stat;  // null: nothing counted
};

TEST(PlatformAchievementsTest, AGameCountsTheStatisticOfItsKindAndPlace) {
    const CountCase cases[] = {
        {"local versus", {0, 0, 1, -1, 0}, "stat_sVS"},
        {"versus in context 4", {4, 0, 1, -1, 0}, "stat_mVS"},
        {"online league, rule 2", {0, 2, 1, 2, 0}, "stat_lKLOT"},
        {"online room, kind 11", {0, 2, 11, -1, 0}, "stat_cT_GUMO"},
        {"watching online", {0, 2, 11, -1, 1}, "stat_SPECTATOR"},
        {"online raid", {0, 2, 6, -1, 0}, "stat_RAIDBOSS"},
        {"kind 6 offline", {0, 0, 6, -1, 0}, nullptr},
        {"league rule 7", {0, 2, 1, 7, 0}, nullptr},
        {"unknown kind online", {0, 2, 15, -1, 0}, nullptr},
    };
    for (const CountCase& c : cases) {
        const int32_t index = GamePlayedStatIndex(c.context);
        if (c.stat == nullptr) {
            EXPECT_EQ(index, -1) << c.what;
        } else {
            ASSERT_GE(index, 0) << c.what;
            EXPECT_STREQ(GetStatName(static_cast<uint32_t>(index)), c.stat) << c.what;
        }
    }
}

TEST(PlatformAchievementsTest, StatisticsRiseOnlyUpwardsExceptTheLeagueOnesAndReachTheHub) {
    online::OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(3, "p"));
    online::OnlineClient client(&hub, 3);
    client.SetStat("stat_gumoEraseCount", 150);
    PlatformAchievements achievements(&client);
    EXPECT_EQ(achievements.GetCachedStat(3), 150) << "read at creation";
    EXPECT_TRUE(achievements.SetStatValue(3, 100));
    int32_t value = 0;
    ASSERT_TRUE(client.GetStat("stat_gumoEraseCount", &value));
    EXPECT_EQ(value, 150) << "a lower value is not sent";
    ASSERT_TRUE(achievements.SetStatValue(58, 20));
    ASSERT_TRUE(achievements.SetStatValue(58, 10));
    ASSERT_TRUE(achievements.GetStatValue(58, &value));
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(achievements.SetStatValue(62, 1));

    achievements.IncrementStat(14);
    achievements.IncrementStat(58);
    EXPECT_EQ(achievements.GetCachedStat(14), 0);
    achievements.CountGamePlayedStat(GamePlayedContext{0, 0, 1, -1, 0});
    achievements.IncrementLeagueInvitedStat();
    ASSERT_TRUE(client.GetStat("stat_sVS", &value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(client.GetStat("stat_LeagueInvited", &value));
    EXPECT_EQ(value, 1);

    EXPECT_TRUE(achievements.UnlockAchievement(GetAchievementName(9)));
    EXPECT_TRUE(client.GetAchievement("ID_09_WonClubMatch"));
}

TEST(PlatformAchievementsTest, WithoutThePlatformOnlyTheCountingCacheMoves) {
    PlatformAchievements achievements(nullptr);
    int32_t value = 0;
    EXPECT_FALSE(achievements.GetStatValue(3, &value));
    EXPECT_FALSE(achievements.SetStatValue(3, 5));
    EXPECT_FALSE(achievements.UnlockAchievement("ID_00_AllGet"));
    achievements.IncrementStat(20);
    EXPECT_EQ(achievements.GetCachedStat(20), 1);
}

}  // namespace
}  // namespace Platform
