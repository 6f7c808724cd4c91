#include "src/ui/outgameobject/menu_screen_requests.h"

#include "src/ui/outgame_context.h"

namespace {

const MenuScreenRequests* CurrentMenuScreenRequests() { return app::ui::OutgameContext::Current().menuScreenRequests; }

}  // namespace

void SetMenuScreenRequests(const MenuScreenRequests* requests) {
    app::ui::OutgameContext::Current().menuScreenRequests = requests;
}

void RequestMenuScreen(uint32_t id) {
    const MenuScreenRequests* requests = CurrentMenuScreenRequests();
    if (requests != nullptr && requests->requestScreen != nullptr) requests->requestScreen(id);
}

rk::game::GameObject* GetCurrentMenuScreen() {
    const MenuScreenRequests* requests = CurrentMenuScreenRequests();
    if (requests == nullptr || requests->currentScreen == nullptr) return nullptr;
    return requests->currentScreen();
}

void PopMenuHistory() {
    const MenuScreenRequests* requests = CurrentMenuScreenRequests();
    if (requests != nullptr && requests->popHistory != nullptr) requests->popHistory();
}
