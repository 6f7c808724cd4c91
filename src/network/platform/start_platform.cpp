#include "src/network/platform/start_platform.h"

#include <algorithm>
#include <cmath>

#include "src/network/network_manager.h"
#include "src/network/platform/config_ini.h"
#include "src/system/network_manager.h"
#include "src/system/platform_wrapper.h"

namespace app {
namespace {

net::NetworkManager* Manager() { return net::NetworkManager::GetInstance(); }

bool ManagerIsActive() { return Manager() != nullptr && Manager()->IsActive(); }

void UpdateManager() {
    if (Manager() != nullptr) Manager()->Update();
}

bool ManagerHasPendingResult() {
    return Manager() != nullptr && Manager()->GetResult() != nullptr && Manager()->GetResult()->HasPending();
}

bool ManagerIsLocalSession() { return Manager() != nullptr && Manager()->IsLocalSession(); }

void ManagerNotifyTimeout() {
    if (Manager() != nullptr) Manager()->NotifyTimeout();
}

// The legacy layer's calls reach the online layer's manager of the process, when one runs.
constexpr ::NetworkManager::Hooks kManagerHooks = [] {
    ::NetworkManager::Hooks hooks;
    hooks.isActive = &ManagerIsActive;
    hooks.update = &UpdateManager;
    hooks.hasPendingResult = &ManagerHasPendingResult;
    hooks.isLocalSession = &ManagerIsLocalSession;
    hooks.notifyTimeout = &ManagerNotifyTimeout;
    hooks.shutdown = &net::NetworkManager::Shutdown;
    return hooks;
}();

// A volume of the settings file kept within 0 to 1 whatever the file says; one that is no
// number at all plays at full, the default.
float PlayableVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f; }

void ReadConfiguredAudio(PlatformWrapper::AudioConfig* out) {
    const Platform::AudioConfig& audio = Platform::GetConfigStore().GetAudioConfig();
    out->bgmVolume = PlayableVolume(audio.BGMVolume);
    out->seVolume = PlayableVolume(audio.SFXVolume);
    out->voiceVolume = PlayableVolume(audio.VOVolume);
}

}  // namespace

bool StartPlatform() {
    ::NetworkManager::RegisterHooks(&kManagerHooks);
    PlatformWrapper::SetAudioConfigReader(&ReadConfiguredAudio);
    // No online platform is configured for the program yet: it runs offline.
    return false;
}

}  // namespace app
