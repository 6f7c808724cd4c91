#pragma once
#include <cstdint>

#include "engine/framework/game/game_service.h"

namespace rk::game {
class GameServiceClass;
class GameStepRunner;
}  // namespace rk::game

namespace app {

// Chooses which game-object layers keep running while the game is paused. Pauses nest by
// level; the highest level with a pause pushed decides the step runner's paused layer mask.
class PauseManager final : public rk::game::GameService {
public:
    static constexpr uint32_t kLevelCount = 2;
    static constexpr uint32_t kAllLayers = 0xFF;
    // Layers 1, 4, 5 and 7 keep running under level 0; layers 1, 5 and 7 under level 1.
    static constexpr uint32_t kPausedLayers[kLevelCount] = {0xB2, 0xA2};

    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);
    explicit PauseManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

    // Takes the step runner of the game's application.
    void OnAddedToGame() override;
    // Lets every layer run in normal steps and sets the paused mask from the counters.
    void AttachRunner(rk::game::GameStepRunner* runner);

    // Levels above 1 are ignored; popping a level that has no pause leaves it at none.
    void PushPause(uint32_t level);
    void PopPause(uint32_t level);

    [[nodiscard]] uint32_t GetPauseCount(uint32_t level) const { return level < kLevelCount ? levelCount_[level] : 0; }
    [[nodiscard]] uint32_t GetPausedMask() const;

private:
    void UpdatePausedMask();

    uint32_t levelCount_[kLevelCount] = {};
    rk::game::GameStepRunner* runner_ = nullptr;
};

}  // namespace app
