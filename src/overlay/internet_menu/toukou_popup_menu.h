#pragma once
#include <cstdint>

namespace rk::ui {
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The posting screen's two-button window over its list: post the chosen replay to the online
// replay service, or watch it. It draws on the screen's window layer and answers which button
// is chosen; the screen acts on the decide.
class ToukouPopupMenu {
public:
    enum class Button : int32_t { kPost = 0, kView = 1 };

    void Bind(rk::ui::LayerController* window, const rk::ui::GOCUIComposition* composition) {
        window_ = window;
        composition_ = composition;
    }

    // Comes in with its question, both buttons shown and the first one chosen.
    void OnOpen();
    void OnClose();
    // Left and right take the two buttons in turn.
    void OnCursorMove();
    // A pointer over a button chooses it.
    void Select(Button button);
    [[nodiscard]] Button GetSelected() const { return selected_; }

private:
    Button selected_ = Button::kPost;
    rk::ui::LayerController* window_ = nullptr;
    const rk::ui::GOCUIComposition* composition_ = nullptr;
};

}  // namespace app::ui
