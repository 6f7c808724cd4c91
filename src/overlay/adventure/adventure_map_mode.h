#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/adventure/adventure_com_adjust.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::adventure {

class AdventureMap;

// The story's map scene (scene 18): on the very first visit it plays the opening dialogue
// first; otherwise it makes the map, fades in, and when the map is done fades out and leaves
// for the chosen stage's dialogue (scene 19), or back down the scene stack when the player
// cancelled. For the developer it shows the state of the computer's level adjustment.
class AdventureMapMode final : public rk::game::GameObject {
public:
    enum class State : uint8_t { kStart, kFadeIn, kIdle, kLeave, kLeft };
    static constexpr uint16_t kFadeFrames = 16;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    explicit AdventureMapMode(qel::fnd::IAllocator* allocator);
    ~AdventureMapMode() override;

    static constexpr uint32_t kDebugLineCount = 10;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    void Step();
    // The developer lines: whether the adjustment is on and, while it is, its value, the
    // current stage's counts and its computer levels as set and as the adjustment would move
    // them. Only while the developer texts exist and show.
    void UpdateDebugText();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsCancelled() const { return cancelled_; }
    [[nodiscard]] bool IsOpeningRequested() const { return openingRequested_; }
    [[nodiscard]] AdventureMap* GetMap() const;

private:
    void Start();
    void Leave();

    [[nodiscard]] ComLevels DebugAdjustedLevels(AdventureBook& book, const StageNumbers& stage);

    rk::game::GameObjectHandle map_;
    State state_ = State::kStart;
    bool cancelled_ = false;
    bool openingRequested_ = false;
    // The stage the developer lines last computed the adjusted levels for, and those levels.
    StageNumbers debugStage_{0, 0, -1};
    ComLevels debugLevels_;
};

}  // namespace app::adventure
