#pragma once
#include <cstdint>

#include "src/game/klogumo/player/klogumo_player_base.h"

namespace KloGumo::Player {

// A placeholder seat of the mixed rules: it owns a small mixed field and a garbage gauge so
// that attacks aimed at it have somewhere to go, keeps its frame count with the local
// player's, and never plays.
class Dummy : public KloGumoPlayerBase {
public:
    static constexpr uint32_t kFieldWidth = 6;
    static constexpr uint32_t kFieldHeight = 12;

    Dummy(TaskBase* parent, uint8_t playerIndex);

    void SetupFromMode() override {}
    void Start() override {}
    void LoseField() override {}
    void OnFieldFinished() override {}
    void StepField() override {}
    bool IsFieldOver() const override { return false; }
    bool IsFieldFinished() const override { return false; }
    // Follows the local player's frame count, runs the field's work objects (projectiles
    // landing here) and the gauge; never asks for a further step.
    bool Step() override;
};

}  // namespace KloGumo::Player
