#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"
#include "src/game/mode/ability/ability_manager.h"

namespace app::rfl {
struct UIAbilityDuelParam;
}
namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// A player's skill-name balloon: when one of its skills fires, the skill's name shows at the
// place the HUD parameters give that skill (below or above the own field, above the HP bar,
// above the opponent's field, beside the own or the opponent's buff icons), plays in and goes.
class UIAbilityDuelSkillNameBalloon final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_skill_name";
    static constexpr const char* kScene = "ui_skill_name";
    static constexpr uint8_t kDrawPriority = 79;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint32_t kSkillCount = 38;
    // One controller per place kind: the base layer, types 1 to 5, the pieces' (6, 7), the own
    // buffs (8, 9), the opponent's buffs (10, 11).
    static constexpr uint32_t kControllers = 9;
    static constexpr uint8_t kNoPlayer = 255;
    // What GetShownSkill answers for boss skill k: this plus k.
    static constexpr int32_t kShownBossSkillBase = 100;

    struct Setup {
        const app::rfl::UIAbilityDuelParam* param = nullptr;
        uint8_t player = kNoPlayer;
        uint8_t side = kNoPlayer;  // 0 left, 1 right
        uint8_t ownBlob = 1;
        uint8_t opponentBlob = 1;
        uint8_t boss = 0;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityDuelSkillNameBalloon(qel::fnd::IAllocator* allocator);

    // Only before the object is added.
    void SetSetup(const Setup& setup) { setup_ = setup; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // A skill animation announcement of this balloon's player (phase 1, skill 0 to 37), or
    // a boss skill of this player (0 to 3).
    void OnNotice(const Ability::GameMode::AbilityNotice& notice);

    // The reference cast of a place type for a side and the two players' piece kinds; empty
    // for a type without a place of its own (0, 12 and past 11).
    [[nodiscard]] static std::string ReferenceCast(uint32_t posType, uint8_t side, bool ownBlob, bool opponentBlob);
    // The controller that serves a place type, kControllers for none.
    [[nodiscard]] static uint32_t ControllerOf(uint32_t posType);

    [[nodiscard]] rk::ui::LayerController* GetController(uint32_t id) const {
        return id < kControllers ? controllers_[id] : nullptr;
    }
    // The skill whose name a controller last showed (-1 none; boss skills from kShownBossSkillBase).
    [[nodiscard]] int32_t GetShownSkill(uint32_t id) const { return id < kControllers ? shownSkill_[id] : -1; }

private:
    void ShowSkill(uint32_t controller, int32_t skill, uint32_t posType);
    void ShowBossSkill(int32_t bossSkill);
    void ShowName(uint32_t controller, int32_t shown, uint32_t posType, const std::string& key);
    [[nodiscard]] uint32_t PosTypeOf(int32_t skill) const;

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    std::array<rk::ui::LayerController*, kControllers> controllers_{};
    std::array<std::string, kControllers> castNames_{};
    std::array<int32_t, kControllers> shownSkill_{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<bool, kControllers> playing_{};
    Setup setup_;
};

}  // namespace app::ui
