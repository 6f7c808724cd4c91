#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/gumo2p/hud/win_star_4p.h"
#include "src/overlay/gumo2p/hud/win_star_view.h"

namespace rk::game {
class GameManager;
class GameObject;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class LayerController;
}  // namespace rk::ui

namespace Gumo::P2P {

// The win counts drawn by the game's UI manager, as the match's windows are: the two-player ones
// from the layout "ui_win_base_2p", the four-player ones from "ui_win_base_4p"; layer ids as the
// display names them. A count written into a cast is spelled by the cast's image children in
// digits. The sprite is made once the game has
// taken its object in (a game adds objects asked for during its step after the step); what
// the display drives before is not shown.
class WinStarSpriteView final : public WinStarView {
public:
    static constexpr const char* kProject2p = "ui_win_base_2p";
    static constexpr const char* kProject4p = "ui_win_base_4p";
    static constexpr const char* kScene4p = "lay_win_base_4p";
    static constexpr uint8_t kDrawPriority = 58;
    static constexpr uint32_t kLayerCount2p = 14;
    static constexpr uint32_t kLayerCount4p = WinStar4p::kPositions * WinStar4p::kLayersPerPosition;
    enum class Shape : uint8_t { kTwoPlayers, kFourPlayers };

    ~WinStarSpriteView() override;
    WinStarSpriteView(const WinStarSpriteView&) = delete;
    WinStarSpriteView& operator=(const WinStarSpriteView&) = delete;

    // Null without a game or when the layout is not loaded.
    [[nodiscard]] static std::unique_ptr<WinStarSpriteView> Make(rk::game::GameManager* game,
                                                                 Shape shape = Shape::kTwoPlayers);
    // True once, when the sprite and its layers have been made: the display sets them up then.
    [[nodiscard]] bool TakeReady();

    void Play(uint32_t layer, std::string_view animation) override;
    void ClearQueue(uint32_t layer) override;
    void Queue(uint32_t layer, std::string_view animation) override;
    void ApplyPattern(uint32_t layer, std::string_view animation) override;
    void SetVisible(uint32_t layer, bool visible) override;
    [[nodiscard]] bool IsVisible(uint32_t layer) const override;
    void SetCastText(uint32_t layer, std::string_view cast, std::string_view text) override;
    void SetCastCrop(uint32_t layer, std::string_view cast, int32_t crop) override;

    [[nodiscard]] rk::ui::LayerController* GetLayer(uint32_t layer) const {
        return layer < layers_.size() ? layers_[layer] : nullptr;
    }

private:
    explicit WinStarSpriteView(Shape shape) : shape_(shape) {}
    void Build();
    void Build2p(rk::ui::GOCSprite* sprite);
    void Build4p(rk::ui::GOCSprite* sprite);
    [[nodiscard]] uint32_t TextLayerOf(uint32_t layer) const;

    rk::game::GameObjectHandle object_;
    Shape shape_;
    bool built_ = false;
    std::array<rk::ui::LayerController*, kLayerCount4p> layers_{};
};

// The characters of a count as digit crops of a cast's image children, in order; children
// past the text, and characters that are no digit, are hidden.
void SpellDigitChildren(rk::ui::LayerController* layer, std::string_view cast, std::string_view text);

}  // namespace Gumo::P2P
