#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/gumo2pwindialogue/result_window_layout.h"

namespace rk::game {
class GameManager;
class GameObject;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// What the result dialogue shows, drawn by the game's UI manager as the match's other windows
// are: the character's picture and words, the winner's plate and, in the story, the stage
// title and stars. The dialogue tells it which animation to play and asks when it has ended.
class WinDialogueScreen {
public:
    static constexpr const char* kProject = "ui_result_01";
    enum Layer : uint32_t { kCharacter, kMessage, kTitle, kStars, kStarsBack, kWinner, kLayerCount };
    static constexpr uint8_t kLowestPriority = ResultWindowLayout::kLowestPriority;

    enum class Readiness : uint8_t { kPending, kReady, kNone };

    // The window of a character (0 to 41) saying the words of a versus kind ("COM", "Multi",
    // "Net"); nothing is made without a game or when the project is not loaded. The window is
    // made once the game has taken its object in (a game adds the objects asked for during its
    // step after the step).
    WinDialogueScreen(rk::game::GameManager* game, int32_t character, std::string_view versusSuffix, uint8_t priority,
                      bool story = false);
    ~WinDialogueScreen() = default;
    WinDialogueScreen(const WinDialogueScreen&) = delete;
    WinDialogueScreen& operator=(const WinDialogueScreen&) = delete;

    [[nodiscard]] bool Exists() const { return layout_.GetSprite() != nullptr; }
    // Makes the window when it can: pending until the game has the object, then ready, or none
    // when there is nothing to draw it with.
    Readiness Prepare();
    // Every layer plays "in"; the winner's plate shows the player (none: left as it is) at
    // its display position, outside the story without the title and stars, in the story
    // without the plate.
    void Show(int32_t winner, uint32_t winnerPosition);
    void Loop(const char* animation);
    // The story's stars row once the title is in: its pose, its animation and the stars shown.
    void ShowStars(std::string_view pose, std::string_view animation, bool hideBackdrop, bool hideSmoke,
                   uint8_t starsShown);
    // Every layer plays "out".
    void Close();
    // The layer every step waits for (the title in the story, else the message) has ended its
    // animation.
    [[nodiscard]] bool IsMotionEnded() const;

    [[nodiscard]] rk::ui::LayerController* GetLayer(Layer layer) const {
        return layer < kLayerCount ? layers_[layer] : nullptr;
    }
    [[nodiscard]] rk::game::GameObject* GetObject() const;

private:
    void Build();
    void PlayAll(const char* animation);

    ResultWindowLayout layout_;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
    int32_t character_ = 0;
    std::array<char, 16> suffix_{};
    bool story_ = false;
    bool built_ = false;
};

}  // namespace app::ui
