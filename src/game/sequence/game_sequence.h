#pragma once

#include "engine/core/object/referenced_object.h"

namespace app::game {

// The top-level sequence of the game's modes. It has no modes yet: it counts the frames it
// was advanced and the time that passed.
class GameSequence final : public rk::fnd::ReferencedObject {
public:
    explicit GameSequence(qel::fnd::IAllocator* allocator) : rk::fnd::ReferencedObject(allocator) {}
    ~GameSequence() override = default;

    void Tick(float deltaTime) {
        ++ticks_;
        elapsed_ += deltaTime;
    }
    [[nodiscard]] unsigned long long GetTickCount() const { return ticks_; }
    [[nodiscard]] double GetElapsedSeconds() const { return elapsed_; }

private:
    unsigned long long ticks_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace app::game
