#include "src/system/input_layer.h"

namespace InputLayer {
namespace {
const Hooks* g_hooks = nullptr;
}  // namespace

void Install(const Hooks* hooks) { g_hooks = hooks; }

void Initialize() {
    if (g_hooks != nullptr && g_hooks->initialize != nullptr) g_hooks->initialize();
}

void Update() {
    if (g_hooks != nullptr && g_hooks->update != nullptr) g_hooks->update();
}

void Terminate() {
    if (g_hooks != nullptr && g_hooks->terminate != nullptr) g_hooks->terminate();
}

}  // namespace InputLayer
