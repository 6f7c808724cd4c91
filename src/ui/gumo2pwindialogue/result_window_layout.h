#pragma once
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

namespace app::ui {

// Shows or hides a cast with everything below it (a hidden group cast alone would still draw
// its children).
void SetCastTreeVisible(rk::ui::LayerController* layer, const char* cast, bool visible);

// The layout object of a result window in the game's UI manager: asked for with the window,
// built once the game has taken it in (a game adds the objects asked for during its step after
// the step). Without a game, or without the project in the image, there is nothing to draw and
// the window runs its rules alone.
class ResultWindowLayout {
public:
    enum class Readiness : uint8_t { kPending, kReady, kNone };
    // The match has darkened when a result window opens: the windows draw above the legacy
    // screen, whose fade has the order 107 of the same group, whatever lower priority they are
    // given.
    static constexpr uint8_t kLowestPriority = 108;

    ResultWindowLayout(rk::game::GameManager* game, const char* project, uint8_t priority);
    ~ResultWindowLayout();
    ResultWindowLayout(const ResultWindowLayout&) = delete;
    ResultWindowLayout& operator=(const ResultWindowLayout&) = delete;

    // The game has the object (or there is none to wait for).
    [[nodiscard]] bool IsAdded() const;
    // Pending until the game has the object; then the sprite and its element tree are made
    // once, and the layout is ready, or none when it could not be made.
    Readiness Prepare();
    // A layer of the scene, made hidden; null without a sprite.
    [[nodiscard]] rk::ui::LayerController* MakeLayer(const char* layer, uint16_t id) const;

    [[nodiscard]] rk::ui::GOCSprite* GetSprite() const { return sprite_; }
    [[nodiscard]] rk::ui::GOCUIComposition* GetComposition() const { return composition_; }
    [[nodiscard]] rk::game::GameObject* GetObject() const;

private:
    rk::game::GameObjectHandle object_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    const char* project_;
    uint8_t priority_;
    bool tried_ = false;
};

}  // namespace app::ui
