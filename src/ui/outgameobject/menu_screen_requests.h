#pragma once
#include <cstdint>

namespace rk::game {
class GameObject;
}

// What a menu screen asks of the menu sequence that runs it. The menu sequence, above the
// screens' bases, fills these in when one is made; until then there is no sequence to ask,
// so a request is ignored and there is no current screen.
struct MenuScreenRequests {
    // Asks the live sequence for a screen (49 goes back); ignored without one.
    void (*requestScreen)(uint32_t id) = nullptr;
    // The return-button object of the current screen, or null.
    rk::game::GameObject* (*currentScreen)() = nullptr;
    // Drops the top history entry of the live sequence.
    void (*popHistory)() = nullptr;
};

// Into the current out-game context; the requests are not owned and outlive every screen;
// null asks nothing.
void SetMenuScreenRequests(const MenuScreenRequests* requests);
void RequestMenuScreen(uint32_t id);
[[nodiscard]] rk::game::GameObject* GetCurrentMenuScreen();
void PopMenuHistory();
