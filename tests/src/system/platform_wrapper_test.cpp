#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/system/network_manager.h"
#include "src/system/platform_wrapper.h"

namespace {

std::vector<std::string> g_platformWrapperTestCalls;

bool PlatformWrapperTestSetStat(uint32_t index, uint32_t value) {
    g_platformWrapperTestCalls.push_back("set " + std::to_string(index) + "=" + std::to_string(value));
    return index == 58;
}
bool PlatformWrapperTestGetStat(uint32_t index, uint32_t* value) {
    *value = 0x10000 + index;
    return true;
}
void PlatformWrapperTestStart() { g_platformWrapperTestCalls.push_back("start"); }
void PlatformWrapperTestShutdown() { g_platformWrapperTestCalls.push_back("shutdown"); }
void PlatformWrapperTestPresence(const char* key) { g_platformWrapperTestCalls.push_back(std::string("presence ") + key); }

TEST(PlatformWrapperTest, OnlineHooksHearTheCallsAndAnswerStatistics) {
    PlatformWrapper::Hooks hooks;
    hooks.start = &PlatformWrapperTestStart;
    hooks.shutdown = &PlatformWrapperTestShutdown;
    hooks.setStat = &PlatformWrapperTestSetStat;
    hooks.getStat = &PlatformWrapperTestGetStat;
    hooks.setRichPresence = &PlatformWrapperTestPresence;
    PlatformWrapper::RegisterHooks(&hooks);
    PlatformWrapper::StartPlatformServices();
    EXPECT_TRUE(PlatformWrapper::SetStat(58, 0x30000 + 1000)) << "the platform keeps statistics past the local 15";
    EXPECT_FALSE(PlatformWrapper::SetStat(3, 1));
    uint32_t value = 0;
    EXPECT_TRUE(PlatformWrapper::GetStat(61, &value));
    EXPECT_EQ(value, 0x10000u + 61);
    PlatformWrapper::SetRichPresence("PRESENCE_menu");
    EXPECT_EQ(std::string(PlatformWrapper::GetRichPresence()), "PRESENCE_menu");
    PlatformWrapper::Shutdown();
    PlatformWrapper::Shutdown();
    EXPECT_EQ(g_platformWrapperTestCalls, (std::vector<std::string>{"start", "set 58=197608", "set 3=1",
                                                                    "presence PRESENCE_menu", "shutdown"}));
    PlatformWrapper::RegisterHooks(nullptr);

    PlatformWrapper::StartPlatformServices();
    EXPECT_FALSE(PlatformWrapper::SetStat(58, 1)) << "offline, only the local statistics exist";
    EXPECT_TRUE(PlatformWrapper::SetStat(3, 7));
    EXPECT_TRUE(PlatformWrapper::GetStat(3, &value));
    EXPECT_EQ(value, 7u);
    PlatformWrapper::Shutdown();
}

TEST(PlatformWrapperTest, OfflineAGroupWithOneUnknownStatisticChangesNone) {
    PlatformWrapper::RegisterHooks(nullptr);
    PlatformWrapper::StartPlatformServices();
    const PlatformWrapper::StatWrite kept[] = {{2, 20}, {4, 40}};
    EXPECT_TRUE(PlatformWrapper::SetStats(kept));
    const PlatformWrapper::StatWrite refused[] = {{2, 21}, {58, 1}, {4, 41}};
    EXPECT_FALSE(PlatformWrapper::SetStats(refused));
    uint32_t value = 0;
    EXPECT_TRUE(PlatformWrapper::GetStat(2, &value));
    EXPECT_EQ(value, 20u);
    EXPECT_TRUE(PlatformWrapper::GetStat(4, &value));
    EXPECT_EQ(value, 40u) << "the row after the refused one is not written either";
    PlatformWrapper::Shutdown();
}

TEST(PlatformWrapperTest, NetworkManagerIsOfflineWithoutHooks) {
    ::NetworkManager::RegisterHooks(nullptr);
    ::NetworkManager::Create();
    EXPECT_FALSE(::NetworkManager::IsActive());
    EXPECT_FALSE(::NetworkManager::HasPendingResult());
    EXPECT_FALSE(::NetworkManager::IsLocalSession());
    EXPECT_TRUE(::NetworkManager::IsLinkAlive());
    ::NetworkManager::Shutdown();
}

}  // namespace
