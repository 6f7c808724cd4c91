#pragma once
#include <cstdint>

#include "engine/framework/game/game_listeners.h"

namespace app {

// Stands in for the top-level sequence of the game's modes until the application runs the
// mode sequence (app::game::GameSequence): an extension of the game manager that starts
// when the manager attaches it and stops when it is removed. It has no modes: it counts
// the frames it was advanced while started.
class GameSequenceStandIn final : public rk::game::GameManagerExtension {
public:
    explicit GameSequenceStandIn(qel::fnd::IAllocator* allocator)
        : rk::game::GameManagerExtension(allocator) {}
    ~GameSequenceStandIn() override = default;

    void OnAttach(rk::game::GameManager* manager) override {
        (void)manager;
        started_ = true;
    }
    void OnDetach(rk::game::GameManager* manager) override {
        (void)manager;
        started_ = false;
    }

    void Tick(float deltaTime) {
        if (started_) {
            ++ticks_;
            elapsed_ += deltaTime;
        }
    }
    [[nodiscard]] bool IsStarted() const { return started_; }
    [[nodiscard]] uint64_t GetTickCount() const { return ticks_; }
    [[nodiscard]] double GetElapsedSeconds() const { return elapsed_; }

private:
    bool started_ = false;
    uint64_t ticks_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace app
