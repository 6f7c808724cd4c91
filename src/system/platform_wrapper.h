#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// The online platform's wrapper as the legacy layer calls it. Offline (and until the online
// services, a higher layer, fill in the hooks) it is a null platform with one local user
// (user 0), signed in, keeping achievements, statistics and presence in memory.
namespace PlatformWrapper {

// Creates the wrapper and its callbacks.
void StartPlatformServices();
[[nodiscard]] bool Exists();
void Update();
// Deletes the wrapper (and would write the user's settings file).
void Shutdown();
void SetFocusLost(bool lost);
[[nodiscard]] bool IsFocusLost();
// Audio settings of the user's settings file: volumes of BGM, voice and SE.
struct AudioConfig {
    float bgmVolume = 1.0f;
    float voiceVolume = 1.0f;
    float seVolume = 1.0f;
};
// The volumes the settings file holds, through the reader the settings' owner set; the
// defaults (all full) without one.
void GetAudioConfig(AudioConfig* out);
using AudioConfigReader = void (*)(AudioConfig* out);
// Null puts the defaults back.
void SetAudioConfigReader(AudioConfigReader reader);

// Achievements, statistics and rich presence of the platform's online service. The null
// platform keeps them in memory for the running process (statistics only while the wrapper
// exists, as the service's statistics object would).
void UnlockAchievement(const char* name);
[[nodiscard]] bool IsAchievementUnlocked(const char* name);
bool SetStat(uint32_t index, uint32_t value);
bool GetStat(uint32_t index, uint32_t* value);
// One statistic of a group written together.
struct StatWrite {
    uint32_t index = 0;
    uint32_t value = 0;
};
// Writes a group of statistics whole or not at all (false: none of them changed). A
// platform that hooks only single writes gets them one at a time.
bool SetStats(std::span<const StatWrite> writes);
void SetRichPresence(const char* key);
[[nodiscard]] const char* GetRichPresence();

// The online services' side of the wrapper: each hook that is set hears the call as well
// (statistics are then read from the platform). A null hook keeps the offline answer.
struct Hooks {
    void (*start)() = nullptr;
    void (*update)() = nullptr;
    void (*shutdown)() = nullptr;
    void (*unlockAchievement)(const char* name) = nullptr;
    bool (*setStat)(uint32_t index, uint32_t value) = nullptr;
    bool (*setStats)(std::span<const StatWrite> writes) = nullptr;
    bool (*getStat)(uint32_t index, uint32_t* value) = nullptr;
    void (*setRichPresence)(const char* key) = nullptr;
};
// Fills the hooks (null clears them). The hooks must outlive their use.
void RegisterHooks(const Hooks* hooks);

}  // namespace PlatformWrapper

// The users of the machine.
namespace UserInfo {

constexpr uint32_t kNoUser = 0xFFFFFFFFu;
constexpr uint32_t kStateSignedIn = 2;

[[nodiscard]] uint32_t GetUserState(uint32_t user);
[[nodiscard]] uint32_t GetCurrentUserId();
void RequestSignIn(uint32_t user);
// For tests of the sign-in wait: makes user 0 signed out until the next sign-in request.
void SetSignedOut();

}  // namespace UserInfo
