#pragma once
#include <cstdint>

namespace rk::game {
class GameObjectClass;
}

namespace app::ui {

// The story's one-point tutorial as the settings screen asks for it: the rule's entry, a
// request to open, and the closed flag the screen waits for before it takes input again.
// The story screens make the window; the program registers its class with the screen.
class OnePointTutorialWindow {
public:
    virtual ~OnePointTutorialWindow() = default;
    // The entry to show (0 to 5); set before the request.
    virtual void SetTutorialId(uint32_t id) = 0;
    // Sets the open request and clears confirmed and closed.
    virtual void RequestOpen() = 0;
    [[nodiscard]] virtual bool IsClosed() const = 0;
    [[nodiscard]] virtual uint32_t GetTutorialId() const = 0;
};

// The class of the tutorial window the settings screen makes (null: none is registered, and
// the screen goes on without showing one).
void SetOnePointTutorialClass(const rk::game::GameObjectClass* objectClass);
[[nodiscard]] const rk::game::GameObjectClass* GetOnePointTutorialClass();

}  // namespace app::ui
