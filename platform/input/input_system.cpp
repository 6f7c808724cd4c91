#include <memory>

#include "platform/input/input_backend.h"
#include "platform/input/virtual_input_backend.h"
#include "platform/window/window.h"

namespace platform::input {
namespace {

VirtualInputBackend& IdleBackend() {
    static VirtualInputBackend idle;
    return idle;
}

InputBackend* g_backend = nullptr;
std::unique_ptr<InputBackend> g_deviceBackend;

}  // namespace

void InputBackend::GetKeyboardLayoutName(char name[9]) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    constexpr int kNameDigits = 8;
    uint32_t id = GetKeyboardLanguageId();
    for (int i = kNameDigits - 1; i >= 0; --i, id >>= 4) name[i] = kDigits[id & 0xF];
    name[kNameDigits] = '\0';
}

InputBackend& GetBackend() { return g_backend != nullptr ? *g_backend : IdleBackend(); }

void SetBackend(InputBackend* backend) { g_backend = backend; }

bool StartDeviceBackend() {
    if (g_deviceBackend != nullptr) return true;
    if (!window::IsWindowSystemInitialized() || window::IsHeadless()) return false;
    g_deviceBackend = CreateSdlInputBackend();
    if (g_deviceBackend == nullptr) return false;
    g_backend = g_deviceBackend.get();
    return true;
}

void ShutdownDeviceBackend() {
    if (g_backend == g_deviceBackend.get()) g_backend = nullptr;
    g_deviceBackend.reset();
}

}  // namespace platform::input
