#include <gtest/gtest.h>

#include <string>

#include "platform/window/window.h"
#include "src/network/network_manager.h"
#include "src/network/platform/config_ini.h"
#include "src/network/platform/start_platform.h"
#include "src/system/network_manager.h"
#include "src/system/platform_wrapper.h"
#include "tests/support/temp_directory.h"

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

struct KeptVolumes {
    const char* file;  // the audio record of config.ini
    float music;
    float effects;
    float voices;
};
class StartPlatformAudioTest : public ::testing::TestWithParam<KeptVolumes> {};

// Once the platform has started, the volumes the legacy layer starts the sound with are the
// ones config.ini keeps, each within 0 to 1 whatever the file says.
TEST_P(StartPlatformAudioTest, TheStartUpVolumesAreTheKeptOnes) {
    test_support::TempDirectory dir;
    platform::window::UseNullDisplay(platform::window::NullDisplay{});
    dir.Write("config.ini", GetParam().file);
    Platform::UseConfigFile(dir / "config.ini");
    (void)Platform::RefreshConfigStore();
    (void)StartPlatform();
    PlatformWrapper::AudioConfig audio;
    PlatformWrapper::GetAudioConfig(&audio);
    EXPECT_FLOAT_EQ(audio.bgmVolume, GetParam().music);
    EXPECT_FLOAT_EQ(audio.seVolume, GetParam().effects);
    EXPECT_FLOAT_EQ(audio.voiceVolume, GetParam().voices);
    PlatformWrapper::SetAudioConfigReader(nullptr);
    ::NetworkManager::RegisterHooks(nullptr);
    Platform::UseConfigFile("config.ini");
    platform::window::ShutdownWindowSystem();
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartPlatformAudioTest,
    ::testing::Values(KeptVolumes{"<AudioConfig BGMVolume=\"0.25\" SFXVolume=\"0.5\" VOVolume=\"0\"/>", 0.25f, 0.5f, 0.0f},
                      KeptVolumes{"<AudioConfig BGMVolume=\"7\" SFXVolume=\"-2\" VOVolume=\"nan\"/>", 1.0f, 0.0f, 1.0f},
                      KeptVolumes{"", 1.0f, 1.0f, 1.0f}));

}  // namespace
}  // namespace app
