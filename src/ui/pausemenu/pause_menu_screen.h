#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"

namespace rk::game {
class GameManager;
class GameObject;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace Gumo {

class PauseMenu;

// What the in-match menu shows: the window of its entry count with a panel per entry, the
// cursor's panel lit, refused entries faded, and for a result menu with a time limit the
// seconds left. It only reads the menu; the menu decides alone, so a match plays alike with
// or without it. The panels and texts are drawn by the game's UI manager as the other
// windows of a match are (the menu's words need the text elements a composition gives).
class PauseMenuScreen {
public:
    static constexpr const char* kProject = "ui_pause_menu";
    static constexpr const char* kPauseScene = "ui_pause_menu";
    static constexpr const char* kResultScene = "ui_result_menu";
    // Above the legacy screen, which draws the match's fade at 107 of the same group.
    static constexpr uint8_t kDrawPriority = 110;
    static constexpr uint32_t kMaxPanels = 6;

    // Draws in the game's UI manager; without a game nothing is drawn.
    explicit PauseMenuScreen(rk::game::GameManager* game) : game_(game) {}
    ~PauseMenuScreen();
    PauseMenuScreen(const PauseMenuScreen&) = delete;
    PauseMenuScreen& operator=(const PauseMenuScreen&) = delete;

    // Makes the window for the menu's kind and entries (shown from the first frame the game
    // has taken the window's object in).
    void Build(const PauseMenu& menu);
    // Once a frame after the menu's own step: cursor, refused entries, decision, seconds.
    void Show(const PauseMenu& menu);
    // Takes the window off the screen.
    void Release();

    // The window's index layer chosen for an entry count (2 to 6): "pause_index_N".
    [[nodiscard]] static uint32_t IndexLayerCount(uint32_t entries);
    // The panel animation for an entry: the plain name, or with the refused set's "2".
    using AnimationName = std::array<char, 16>;
    [[nodiscard]] static AnimationName PanelAnimation(const char* base, bool refused);

    [[nodiscard]] rk::game::GameObject* GetObject() const;
    [[nodiscard]] rk::ui::LayerController* GetPanel(uint32_t index) const {
        return index < kMaxPanels ? panels_[index] : nullptr;
    }
    [[nodiscard]] rk::ui::LayerController* GetIndexLayer() const { return index_; }

private:
    struct PanelState {
        bool selected = false;
        bool refused = false;
    };

    bool MakeWindow(const PauseMenu& menu);
    void BuildPanels(const PauseMenu& menu, const char* scene);
    rk::ui::GOCUIComposition* MakeComposition(rk::game::GameObject* object, const char* scene);
    void WriteTexts(const PauseMenu& menu);
    void ShowPanel(uint32_t index, bool selected, bool refused);
    void ShowDecision(const PauseMenu& menu);
    void ShowSeconds(const PauseMenu& menu);

    rk::game::GameManager* game_;
    rk::game::GameObjectHandle object_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* index_ = nullptr;
    rk::ui::LayerController* time_ = nullptr;
    std::array<rk::ui::LayerController*, kMaxPanels> panels_{};
    std::array<PanelState, kMaxPanels> shown_{};
    uint32_t panelCount_ = 0;
    bool pending_ = false;
    bool decisionShown_ = false;
    uint8_t secondsShown_ = 0xFF;
};

}  // namespace Gumo
