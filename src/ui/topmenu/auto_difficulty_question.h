#pragma once
#include <cstdint>

namespace rk::game {
class GameObjectClass;
}

namespace app::ui {

// The story's automatic-difficulty question as the main menu asks it: a request to open it,
// then the closed, cancelled and selection flags the menu polls, and a rearm after a cancel.
// The story screens make the window; the program registers its class with the menu.
class AutoDifficultyQuestion {
public:
    static constexpr uint8_t kSelectionNo = 0;
    static constexpr uint8_t kSelectionYes = 1;

    virtual ~AutoDifficultyQuestion() = default;
    // Sets the open request and clears decided, cancelled and closed.
    virtual void RequestOpen() = 0;
    // Back to waiting for a request (after a cancelled question).
    virtual void Rearm() = 0;
    [[nodiscard]] virtual bool IsClosed() const = 0;
    [[nodiscard]] virtual bool IsCancelled() const = 0;
    [[nodiscard]] virtual uint8_t GetSelection() const = 0;
};

// The class of the question window the main menu makes (null: none is registered, and the
// story starts without asking).
void SetAutoDifficultyQuestionClass(const rk::game::GameObjectClass* objectClass);
[[nodiscard]] const rk::game::GameObjectClass* GetAutoDifficultyQuestionClass();

}  // namespace app::ui
