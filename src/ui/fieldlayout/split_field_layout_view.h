#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/fieldlayout/legacy_field_layout_view.h"
#include "src/ui/fieldlayout/sprite_field_layout_view.h"

namespace rk::game {
class GameManager;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
}  // namespace rk::ui

namespace app::ui::fieldlayout {

// A field layout's view whose plate sprite (names, badges, scores) is drawn by the game's UI
// manager on an object of its own, because the players' names are words and only a
// composition's text elements draw words; its other sprites are the legacy scene players that
// follow the fields. Without a plate sprite every sprite is a legacy one.
class SplitFieldLayoutView final : public FieldLayoutView {
public:
    SplitFieldLayoutView() = default;
    ~SplitFieldLayoutView() override;
    SplitFieldLayoutView(const SplitFieldLayoutView&) = delete;
    SplitFieldLayoutView& operator=(const SplitFieldLayoutView&) = delete;

    [[nodiscard]] LegacyFieldLayoutView& GetLegacy() { return legacy_; }
    // The legacy scenes back at their first frames (the plate sprite's layers are played from
    // their start by the layout's start).
    void RewindScenes() { legacy_.RewindScenes(); }
    // Draws sprite `sprite` from one scene of the project in the game (the running program's
    // when null); false, with nothing made, without a game or a loaded project. The sprite is
    // made once the game has taken its object in: a game adds objects asked for during its step
    // after the step.
    bool MakePlateSprite(uint32_t sprite, rk::game::GameManager* game, const char* project, const char* scene,
                         uint8_t priority);
    // Gives a layer of the plate scene the id once the sprite is made.
    void AddPlateLayer(uint32_t id, const char* layer);
    // Whether the plate sprite, its layers and their text elements are made (always, for a view
    // without a plate sprite); makes them when the game has taken the object in.
    [[nodiscard]] bool IsPlateReady();
    // The words of a text key in the element `name` of the plate layer `group`.
    void SetPlateTextKey(std::string_view group, std::string_view name, std::string_view key);
    [[nodiscard]] bool HasPlateSprite() const { return plate_ != nullptr; }
    [[nodiscard]] bool WantsPlateSprite() const { return plateIndex_ != kNoSprite; }
    [[nodiscard]] rk::ui::GOCUIComposition* GetComposition() const { return composition_; }

    [[nodiscard]] bool HasLayer(uint32_t sprite, uint32_t id) const override { return Of(sprite).HasLayer(sprite, id); }
    void SetVisible(uint32_t sprite, uint32_t id, bool visible) override { Of(sprite).SetVisible(sprite, id, visible); }
    [[nodiscard]] bool IsVisible(uint32_t sprite, uint32_t id) const override { return Of(sprite).IsVisible(sprite, id); }
    void Play(uint32_t sprite, uint32_t id, std::string_view animation) override { Of(sprite).Play(sprite, id, animation); }
    void ApplyPattern(uint32_t sprite, uint32_t id, std::string_view animation) override {
        Of(sprite).ApplyPattern(sprite, id, animation);
    }
    void SetCastVisible(uint32_t sprite, uint32_t id, std::string_view cast, bool visible) override {
        Of(sprite).SetCastVisible(sprite, id, cast, visible);
    }
    void SetCastText(uint32_t sprite, uint32_t id, std::string_view cast, std::string_view text) override {
        Of(sprite).SetCastText(sprite, id, cast, text);
    }
    void SetCastCrop(uint32_t sprite, uint32_t id, std::string_view cast, int32_t crop) override {
        Of(sprite).SetCastCrop(sprite, id, cast, crop);
    }
    [[nodiscard]] FollowPosition GetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast) const override {
        return Of(sprite).GetCastPosition(sprite, id, cast);
    }
    void SetFollowPosition(uint32_t sprite, uint32_t id, const FollowPosition* position) override {
        Of(sprite).SetFollowPosition(sprite, id, position);
    }
    void SetCastPosition(uint32_t sprite, uint32_t id, std::string_view cast, const FollowPosition& position) override {
        Of(sprite).SetCastPosition(sprite, id, cast, position);
    }
    void SetCastTurn(uint32_t sprite, uint32_t id, std::string_view cast, float rotation, float scaleX) override {
        Of(sprite).SetCastTurn(sprite, id, cast, rotation, scaleX);
    }
    void SetCastScale(uint32_t sprite, uint32_t id, std::string_view cast, float x, float y) override {
        Of(sprite).SetCastScale(sprite, id, cast, x, y);
    }
    void SetDrawPriority(uint32_t sprite, uint8_t priority) override { Of(sprite).SetDrawPriority(sprite, priority); }

private:
    static constexpr uint32_t kNoSprite = 0xFFFFFFFFu;
    static constexpr uint32_t kMaxPlateLayers = 16;
    struct PlateLayer {
        uint32_t id = 0;
        const char* name = nullptr;
    };

    void BuildPlate();

    [[nodiscard]] FieldLayoutView& Of(uint32_t sprite) {
        return sprite == plateIndex_ ? static_cast<FieldLayoutView&>(plates_) : legacy_;
    }
    [[nodiscard]] const FieldLayoutView& Of(uint32_t sprite) const {
        return sprite == plateIndex_ ? static_cast<const FieldLayoutView&>(plates_) : legacy_;
    }

    LegacyFieldLayoutView legacy_;
    SpriteFieldLayoutView plates_;
    uint32_t plateIndex_ = kNoSprite;
    rk::game::GameObjectHandle object_;
    rk::ui::GOCSprite* plate_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    const char* scene_ = nullptr;
    const char* project_ = nullptr;
    uint8_t priority_ = 0;
    bool plateTried_ = false;
    std::array<PlateLayer, kMaxPlateLayers> plateLayers_{};
    uint32_t plateLayerCount_ = 0;
};

}  // namespace app::ui::fieldlayout
