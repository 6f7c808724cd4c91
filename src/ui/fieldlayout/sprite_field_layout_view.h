#pragma once
#include <array>
#include <cstdint>

#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/fieldlayout/field_layout_view.h"

namespace rk::ui {
class GOCSprite;
}

namespace app::ui::fieldlayout {

// A field layout's view over its sprites: layer (sprite, id) is the sprite's layer controller
// of that id. The positions frames follow are kept here, where the controllers point at them.
class SpriteFieldLayoutView final : public FieldLayoutView {
public:
    static constexpr uint32_t kMaxSprites = 5;
    static constexpr uint32_t kMaxLayers = 32;

    void SetSprite(uint32_t index, rk::ui::GOCSprite* sprite);

    [[nodiscard]] bool HasLayer(uint32_t sprite, uint32_t id) const override { return Find(sprite, id) != nullptr; }
    void SetVisible(uint32_t sprite, uint32_t id, bool visible) override;
    [[nodiscard]] bool IsVisible(uint32_t sprite, uint32_t id) const override;
    void Play(uint32_t sprite, uint32_t id, std::string_view animation) override;
    void ApplyPattern(uint32_t sprite, uint32_t id, std::string_view animation) override;
    void SetCastVisible(uint32_t sprite, uint32_t id, std::string_view cast, bool visible) override;
    void SetCastText(uint32_t sprite, uint32_t id, std::string_view cast, std::string_view text) override;
    void SetCastCrop(uint32_t sprite, uint32_t id, std::string_view cast, int32_t crop) override;
    [[nodiscard]] FollowPosition GetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast) const override;
    void SetFollowPosition(uint32_t sprite, uint32_t id, const FollowPosition* position) override;
    void SetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast, const FollowPosition& position) override;
    void SetCastTurn(uint32_t sprite, uint32_t id, std::string_view cast, float rotation, float scaleX) override;

private:
    [[nodiscard]] rk::ui::LayerController* Find(uint32_t sprite, uint32_t id) const;

    std::array<rk::ui::GOCSprite*, kMaxSprites> sprites_{};
    std::array<std::array<rk::ui::LayerController::Vector3, kMaxLayers>, kMaxSprites> follows_{};
};

}  // namespace app::ui::fieldlayout
