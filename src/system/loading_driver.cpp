#include "src/system/loading_driver.h"

#include <atomic>

namespace LoadingDriver {
namespace {

Driver* g_driver = nullptr;
std::atomic<Screen*> g_screen{nullptr};

void DeleteDriver(Driver* driver) {
    delete driver->layout;
    delete driver;
}

}  // namespace

void SetDriver(Driver* driver) {
    if (g_driver != nullptr && g_driver != driver) DeleteDriver(g_driver);
    g_driver = driver;
}

void SetScreen(Screen* screen) {
    Screen* old = g_screen.exchange(screen);
    if (old != nullptr && old != screen) delete old;
}

bool IsActive() {
    Screen* screen = g_screen.load();
    return screen != nullptr && screen->pendingCount > 0;
}

void Update() {
    if (g_driver == nullptr || g_driver->layout == nullptr) return;
    g_driver->layout->Update();
    if (!g_driver->started && g_driver->layout->PlayLooping("loading", "loop")) {
        g_driver->started = true;
    }
}

void Draw() {
    if (g_driver != nullptr && g_driver->layout != nullptr) g_driver->layout->Draw(0);
}

void Release(uint8_t* flag) {
    if (flag == nullptr || *flag == 0) return;
    *flag = 0;
    if (g_driver != nullptr && --g_driver->refCount <= 0) {
        DeleteDriver(g_driver);
        g_driver = nullptr;
    }
}

void Destroy() { SetScreen(nullptr); }

}  // namespace LoadingDriver
