#pragma once
#include <cstdint>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::adventure {

class AdventureMap;

// The story's map scene (scene 18): on the very first visit it plays the opening dialogue
// first; otherwise it makes the map, fades in, and when the map is done fades out and leaves
// for the chosen stage's dialogue (scene 19), or back down the scene stack when the player
// cancelled.
class AdventureMapMode final : public rk::game::GameObject {
public:
    enum class State : uint8_t { kStart, kFadeIn, kIdle, kLeave, kLeft };
    static constexpr uint16_t kFadeFrames = 16;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();

    explicit AdventureMapMode(qel::fnd::IAllocator* allocator);
    ~AdventureMapMode() override;

    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    void Step();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsCancelled() const { return cancelled_; }
    [[nodiscard]] bool IsOpeningRequested() const { return openingRequested_; }
    [[nodiscard]] AdventureMap* GetMap() const;

private:
    void Start();
    void Leave();

    rk::game::GameObjectHandle map_;
    State state_ = State::kStart;
    bool cancelled_ = false;
    bool openingRequested_ = false;
};

}  // namespace app::adventure
