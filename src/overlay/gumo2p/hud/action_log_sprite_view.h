#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/gumo2p/hud/action_log.h"

namespace rk::game {
class GameManager;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace Gumo::P2P {

// The action log drawn by the game's UI manager from the layout "ui_action_log": the panel
// layer "action_log", the dimmer "alpha_1" and the tile layer "btn" with its copies, one per
// tile slot. What the log asks before the game has taken the view's object in (a game adds
// objects asked for during its step after the step) is kept and shown once the layers exist.
// A tile of a player the panel has no column for (the preset start events of absent
// players) stays hidden. A skill's tile is titled by the skill's name and shows the face of
// the player's character; the header names the toggle of the pad or of the keyboard, as the
// current player last played, and follows a change of device while the log is up.
class ActionLogSpriteView final : public ActionLogView {
public:
    static constexpr const char* kProject = "ui_action_log";
    static constexpr uint8_t kDrawPriority = 100;
    // Layout pixels per unit of the log's vertical positions: the newest tile sits at the top
    // of its column's time line, older ones below it.
    static constexpr float kPixelsPerUnit = 2.0f / 3.0f;

    ~ActionLogSpriteView() override;
    ActionLogSpriteView(const ActionLogSpriteView&) = delete;
    ActionLogSpriteView& operator=(const ActionLogSpriteView&) = delete;

    // Null without a game or when the layout is not loaded.
    [[nodiscard]] static std::unique_ptr<ActionLogSpriteView> Make(rk::game::GameManager* game, uint32_t playerCount);

    // Once a frame, before the log's update: builds the layers once the game has the object,
    // and follows the columns when the panel moved them.
    void Refresh();
    [[nodiscard]] bool IsBuilt() const { return built_; }

    void ShowTile(uint32_t slot, const ActionRecord& event, const ActionLogTitle& title, bool visible) override;
    void HideTile(uint32_t slot) override;
    void PlayTile(uint32_t slot, std::string_view animation) override;
    void PlaceTile(uint32_t slot, uint32_t player, int32_t y) override;
    void SetGroupLine(uint32_t slot, float frame) override;
    void PlayPanel(std::string_view animation, bool visible) override;
    [[nodiscard]] bool IsPanelAnimationEnded() const override;
    void PlaySystemSound(uint32_t id) override;
    void ChooseHeader() override;
    void SetKeyboardHeader(bool keyboard);

    [[nodiscard]] rk::ui::LayerController* GetTileLayer(uint32_t slot) const {
        return slot < tiles_.size() ? tiles_[slot] : nullptr;
    }
    [[nodiscard]] rk::ui::LayerController* GetPanelLayer() const { return panel_; }
    [[nodiscard]] rk::game::GameObject* GetObject() const { return object_.Get(); }
    // The layer name of a tile slot, the group of its texts.
    [[nodiscard]] std::string_view GetTileName(uint32_t slot) const {
        return slot < tileNames_.size() ? std::string_view(tileNames_[slot]) : std::string_view();
    }
    // The layout position of a tile slot's origin (the top centre of its plate).
    [[nodiscard]] std::array<float, 2> GetTilePosition(uint32_t slot) const;
    [[nodiscard]] bool IsTileShown(uint32_t slot) const { return slot < slots_.size() && slots_[slot].shown; }
    [[nodiscard]] bool IsKeyboardHeader() const { return keyboardHeader_; }
    // The tile icon of a player's character (0 outside the match's players).
    [[nodiscard]] static uint32_t CharacterIconOf(uint32_t player);

private:
    struct Slot {
        bool shown = false;
        bool hasEvent = false;
        ActionRecord event{};
        ActionLogTitle title{};
        uint32_t player = 0;
        int32_t y = 0;
        float groupLine = 0.0f;
        std::string_view animation;
    };

    explicit ActionLogSpriteView(uint32_t playerCount) : playerCount_(playerCount) {}
    void Build();
    void BuildTiles(rk::ui::GOCSprite* sprite);
    void ApplyPanelPose();
    bool ReadColumns();
    void ApplySlot(uint32_t slot);
    void WriteTexts(uint32_t slot);
    void WriteTitle(uint32_t slot);
    void WriteHeader();
    void ApplyIcons(rk::ui::LayerController* layer, const Slot& s) const;
    void PlaceLayer(uint32_t slot);
    void KeepVisibility(uint32_t slot);
    [[nodiscard]] bool HasColumn(uint32_t player) const { return player < playerCount_; }
    [[nodiscard]] std::string_view Layout(std::string_view twoPlayers, std::string_view fourPlayers) const {
        return playerCount_ <= 2 ? twoPlayers : fourPlayers;
    }

    rk::game::GameObjectHandle object_;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<std::string, ActionLog::kTiles> tileNames_;
    uint32_t playerCount_;
    bool built_ = false;
    bool panelShown_ = false;
    bool keyboardHeader_ = false;
    std::string_view panelAnimation_;
    rk::ui::LayerController* panel_ = nullptr;
    rk::ui::LayerController* dimmer_ = nullptr;
    std::array<rk::ui::LayerController*, ActionLog::kTiles> tiles_{};
    std::array<Slot, ActionLog::kTiles> slots_{};
    std::array<std::array<float, 2>, ActionLog::kPlayers> columns_{};
};

}  // namespace Gumo::P2P
