#include "src/system/platform_wrapper.h"

#include <set>
#include <string>

namespace PlatformWrapper {
namespace {
bool g_exists = false;
bool g_focusLost = false;
constexpr uint32_t kStatCount = 15;
uint32_t g_stats[kStatCount] = {};
std::set<std::string>& Achievements() {
    static std::set<std::string> achievements;
    return achievements;
}
std::string& Presence() {
    static std::string presence;
    return presence;
}
const Hooks* g_hooks = nullptr;
AudioConfigReader g_audioReader = nullptr;
}  // namespace

void RegisterHooks(const Hooks* hooks) { g_hooks = hooks; }

void UnlockAchievement(const char* name) {
    if (name == nullptr) return;
    Achievements().insert(name);
    if (g_hooks != nullptr && g_hooks->unlockAchievement != nullptr) g_hooks->unlockAchievement(name);
}
bool IsAchievementUnlocked(const char* name) { return name != nullptr && Achievements().count(name) != 0; }
bool SetStat(uint32_t index, uint32_t value) {
    if (!g_exists) return false;
    if (g_hooks != nullptr && g_hooks->setStat != nullptr) return g_hooks->setStat(index, value);
    if (index >= kStatCount) return false;
    g_stats[index] = value;
    return true;
}
bool SetStats(std::span<const StatWrite> writes) {
    if (!g_exists) return false;
    if (g_hooks != nullptr && g_hooks->setStats != nullptr) return g_hooks->setStats(writes);
    if (g_hooks != nullptr && g_hooks->setStat != nullptr) {
        bool all = true;
        for (const StatWrite& write : writes) all = g_hooks->setStat(write.index, write.value) && all;
        return all;
    }
    for (const StatWrite& write : writes) {
        if (write.index >= kStatCount) return false;
    }
    for (const StatWrite& write : writes) g_stats[write.index] = write.value;
    return true;
}
bool GetStat(uint32_t index, uint32_t* value) {
    if (!g_exists || value == nullptr) return false;
    if (g_hooks != nullptr && g_hooks->getStat != nullptr) return g_hooks->getStat(index, value);
    if (index >= kStatCount) return false;
    *value = g_stats[index];
    return true;
}
void SetRichPresence(const char* key) {
    Presence() = key != nullptr ? key : "";
    if (g_hooks != nullptr && g_hooks->setRichPresence != nullptr) g_hooks->setRichPresence(Presence().c_str());
}
const char* GetRichPresence() { return Presence().c_str(); }

void StartPlatformServices() {
    g_exists = true;
    if (g_hooks != nullptr && g_hooks->start != nullptr) g_hooks->start();
}
bool Exists() { return g_exists; }
void Update() {
    if (g_exists && g_hooks != nullptr && g_hooks->update != nullptr) g_hooks->update();
}
void Shutdown() {
    if (g_exists && g_hooks != nullptr && g_hooks->shutdown != nullptr) g_hooks->shutdown();
    g_exists = false;
}
void SetFocusLost(bool lost) { g_focusLost = lost; }
bool IsFocusLost() { return g_focusLost; }
void GetAudioConfig(AudioConfig* out) {
    if (out == nullptr) return;
    *out = AudioConfig{};
    if (g_audioReader != nullptr) g_audioReader(out);
}
void SetAudioConfigReader(AudioConfigReader reader) { g_audioReader = reader; }

}  // namespace PlatformWrapper

namespace UserInfo {
namespace {
bool g_signedIn = true;
}  // namespace

uint32_t GetUserState(uint32_t user) { return user == 0 && g_signedIn ? kStateSignedIn : 0; }
uint32_t GetCurrentUserId() { return g_signedIn ? 0 : kNoUser; }
void RequestSignIn(uint32_t user) {
    if (user == 0) g_signedIn = true;
}
void SetSignedOut() { g_signedIn = false; }

}  // namespace UserInfo
