#pragma once
#include <cstdint>
#include <vector>

namespace rk::game {
class GameObject;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
}  // namespace rk::ui

namespace app::ui {

// Sets a menu screen's UI components up from a description: the sprite of the package's
// project with the menu actions bound, one layer controller per named layer, the controllers
// of layers that other layers show through reference casts, and the element tree.
struct DisplayMenu {
    // A layer shown by a cast of another layer: controller `id` for the layer the cast
    // `castName` of layer `layerIndex` holds. Its id is no layer index of its own.
    struct NestedLayer {
        uint16_t id;
        uint32_t layerIndex;
        const char* castName;
    };
    struct Description {
        rk::game::GameObject* owner = nullptr;
        const char* packageName = nullptr;  // the project's and its scene's name
        const char* const* layerNames = nullptr;
        std::vector<NestedLayer> nested;
        uint32_t layerCount = 0;
    };

    static constexpr uint8_t kDrawPriority = 40;

    // False when the owner, the names or the project are missing (nothing is made then).
    bool Setup(const Description& description);
    // Every layer controller of the sprite has reached the end of its animation.
    [[nodiscard]] bool AreAnimationsDone() const;

    rk::game::GameObject* owner = nullptr;
    const char* packageName = nullptr;
    const char* const* layerNames = nullptr;
    std::vector<NestedLayer> nested;
    uint32_t layerCount = 0;
    rk::ui::GOCSprite* sprite = nullptr;
    rk::ui::GOCUIComposition* composition = nullptr;
};

}  // namespace app::ui
