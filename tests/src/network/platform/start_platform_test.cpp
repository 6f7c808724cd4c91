#include <gtest/gtest.h>

#include "src/network/network_manager.h"
#include "src/network/platform/start_platform.h"
#include "src/system/network_manager.h"

namespace app {
namespace {

TEST(StartPlatformTest, LegacyCallsReachTheOnlineManagerOnceThePlatformStarts) {
    EXPECT_FALSE(StartPlatform()) << "no online platform is configured: the program runs offline";
    EXPECT_FALSE(::NetworkManager::IsActive()) << "no manager yet";
    EXPECT_FALSE(::NetworkManager::HasPendingResult());
    EXPECT_TRUE(::NetworkManager::IsLinkAlive());
    ::NetworkManager::Update();
    ::NetworkManager::Shutdown();

    auto* manager = new net::NetworkManager(nullptr, nullptr);
    manager->Start(net::NetworkManager::kModeLocal);
    for (int i = 0; i < 3; ++i) ::NetworkManager::Update();
    EXPECT_TRUE(::NetworkManager::IsActive());
    EXPECT_TRUE(::NetworkManager::IsLocalSession());
    ::NetworkManager::Shutdown();
    EXPECT_EQ(net::NetworkManager::GetInstance(), nullptr) << "the legacy shutdown deletes the manager";
    EXPECT_FALSE(::NetworkManager::IsActive());
    ::NetworkManager::RegisterHooks(nullptr);
}

}  // namespace
}  // namespace app
