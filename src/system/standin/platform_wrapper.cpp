#include "src/system/standin/platform_wrapper.h"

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
}  // namespace

void UnlockAchievement(const char* name) {
    if (name != nullptr) Achievements().insert(name);
}
bool IsAchievementUnlocked(const char* name) { return name != nullptr && Achievements().count(name) != 0; }
bool SetStat(uint32_t index, uint32_t value) {
    if (!g_exists || index >= kStatCount) return false;
    g_stats[index] = value;
    return true;
}
bool GetStat(uint32_t index, uint32_t* value) {
    if (!g_exists || index >= kStatCount || value == nullptr) return false;
    *value = g_stats[index];
    return true;
}
void SetRichPresence(const char* key) { Presence() = key != nullptr ? key : ""; }
const char* GetRichPresence() { return Presence().c_str(); }

void StartPlatformServices() { g_exists = true; }
bool Exists() { return g_exists; }
void Update() {}
void Shutdown() { g_exists = false; }
void SetFocusLost(bool lost) { g_focusLost = lost; }
bool IsFocusLost() { return g_focusLost; }
void GetAudioConfig(AudioConfig* out) {
    if (out != nullptr) *out = AudioConfig{};
}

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
