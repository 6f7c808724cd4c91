#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/system/task_base.h"
#include "src/ui/characterselect/character_select_messages.h"

class ResTex;
class Sprite;

namespace app::ui {

class UICharacterSelect;

// What character select shows until its layouts draw: the grid of character emblems with a
// cursor per player, and a panel per player with its portrait, lit once the panel has
// decided. Drawn by the legacy 2D layer from the resident character and common pictures; it
// reads the screen every frame and goes when the screen goes.
class CharacterSelectView final : public TaskBase {
public:
    static constexpr uint16_t kGroup = 1;

    explicit CharacterSelectView(const UICharacterSelect* screen);
    ~CharacterSelectView() override;
    void Update() override;

private:
    struct Panel {
        Sprite* window = nullptr;
        Sprite* portrait = nullptr;
        uint8_t character = kNoCharacter;
    };

    void BuildGrid();
    void BuildPanels(uint32_t count);
    void ShowPanel(uint32_t player, const UICharacterSelect& screen);
    void ShowCursor(uint32_t player, const UICharacterSelect& screen);

    rk::game::GameObjectHandle screen_;
    ResTex* window_ = nullptr;
    std::array<ResTex*, kCharacterCount> portraits_{};
    std::array<ResTex*, kCharacterCount> emblems_{};
    std::array<Sprite*, kCharacterCount> cells_{};
    std::array<Sprite*, kMaxSelectPlayers> cursors_{};
    std::array<Panel, kMaxSelectPlayers> panels_{};
    uint32_t panelCount_ = 0;
};

}  // namespace app::ui
