#pragma once
#include <cstdint>

#include "src/game/gumo/player/gumo_player.h"

namespace Gumo::Player {

// The player of a seat that does not play on this machine but must exist for the rules:
// it owns a field and a garbage gauge so that attacks against the seat land and are
// counted, follows the local player's frame count, and otherwise does nothing.
class Dummy : public GumoPlayer {
public:
    static constexpr uint8_t kNoCharacter = 255;

    Dummy(TaskBase* parent, uint8_t seat);

    bool Step() override;
    void SetupFromMode() override {}
    void Start() override {}
    void StartWin() override {}
    void LoseField() override {}
    void ApplyPlayerSettings(uint32_t /*handicap*/, bool /*apply*/) override {}
    void SuspendForTutorialA() override {}
    void SuspendForTutorialB() override {}
    void OnFieldFinished() override {}
    void StepField() override {}
    bool IsFieldOver() const override { return false; }
    bool IsFieldFinished() const override { return false; }
};

}  // namespace Gumo::Player
