#include "src/system/standin/platform_wrapper.h"

namespace PlatformWrapper {
namespace {
bool g_exists = false;
bool g_focusLost = false;
}  // namespace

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
