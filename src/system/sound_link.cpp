#include "src/system/sound_link.h"

namespace SoundLink {
namespace {

const Hooks* g_hooks = nullptr;

}  // namespace

void SetHooks(const Hooks* hooks) { g_hooks = hooks; }

void Initialize() {
    if (g_hooks != nullptr && g_hooks->initialize != nullptr) g_hooks->initialize();
}

void Terminate() {
    if (g_hooks != nullptr && g_hooks->terminate != nullptr) g_hooks->terminate();
}

bool Exists() { return g_hooks != nullptr && g_hooks->exists != nullptr && g_hooks->exists(); }

void Update() {
    if (g_hooks != nullptr && g_hooks->update != nullptr) g_hooks->update();
}

void Attach(rk::game::GameManager* manager) {
    if (g_hooks != nullptr && g_hooks->attach != nullptr) g_hooks->attach(manager);
}

void Detach() {
    if (g_hooks != nullptr && g_hooks->detach != nullptr) g_hooks->detach();
}

void SetCategoryVolume(uint32_t category, float volume) {
    if (g_hooks != nullptr && g_hooks->setCategoryVolume != nullptr) g_hooks->setCategoryVolume(category, volume);
}

void PauseAll(bool pause) {
    if (g_hooks != nullptr && g_hooks->pauseAll != nullptr) g_hooks->pauseAll(pause);
}

}  // namespace SoundLink
