#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "src/game/mode/ability/ability_manager.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The boss battle's countdown to the local player's own revival, over the player's field: it
// comes in with the first second left, loops while the seconds run and goes at the last one,
// or as soon as the player plays a chance field.
class UIAbilityDuelRevivalCountClient final : public rk::game::GameObject {
public:
    static constexpr const char* kProject = "ui_minnade_boss";
    static constexpr uint8_t kDrawPriority = 78;
    static constexpr int32_t kObjectLayer = 3;

    enum class State : uint8_t { kHidden, kShown, kWaiting, kHiding };
    // How many frames the local player's chance field has run (0: none runs).
    using ChanceFrameSource = uint32_t (*)();

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit UIAbilityDuelRevivalCountClient(qel::fnd::IAllocator* allocator);

    // Only before the object is added.
    void SetLocalPlayer(uint8_t player, bool klotan) {
        localPlayer_ = player;
        klotan_ = klotan;
    }
    void SetChanceFrameSource(ChanceFrameSource source) { chanceFrame_ = source; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One step of the state machine.
    void StepState();
    // The local player's revival countdown; other players' are ignored.
    void OnNotice(const Ability::GameMode::AbilityNotice& notice);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsCounting() const { return counting_; }
    [[nodiscard]] rk::ui::LayerController* GetCountLayer() const { return count_; }

private:
    void Enter(State state);

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* count_ = nullptr;
    const char* countCast_ = "ref_count_player_gumo";
    ChanceFrameSource chanceFrame_ = nullptr;
    State state_ = State::kHidden;
    uint8_t localPlayer_ = 0;
    bool klotan_ = false;
    bool counting_ = false;
};

}  // namespace app::ui
