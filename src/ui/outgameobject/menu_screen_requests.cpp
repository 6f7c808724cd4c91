#include "src/ui/outgameobject/menu_screen_requests.h"

namespace {

const MenuScreenRequests* g_menuScreenRequests = nullptr;

}  // namespace

void SetMenuScreenRequests(const MenuScreenRequests* requests) { g_menuScreenRequests = requests; }

void RequestMenuScreen(uint32_t id) {
    if (g_menuScreenRequests != nullptr && g_menuScreenRequests->requestScreen != nullptr) {
        g_menuScreenRequests->requestScreen(id);
    }
}

rk::game::GameObject* GetCurrentMenuScreen() {
    if (g_menuScreenRequests == nullptr || g_menuScreenRequests->currentScreen == nullptr) return nullptr;
    return g_menuScreenRequests->currentScreen();
}

void PopMenuHistory() {
    if (g_menuScreenRequests != nullptr && g_menuScreenRequests->popHistory != nullptr) {
        g_menuScreenRequests->popHistory();
    }
}
