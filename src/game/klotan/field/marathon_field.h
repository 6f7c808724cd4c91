#pragma once
#include <cstdint>

#include "src/game/klotan/field/klotan_field_classic.h"

namespace Klotan::Field {

// The single-player marathon: levels rise with cleared lines, a goal of lines or of time
// ends the game as a success, and the game ends with its own animations.
class MarathonField : public KlotanFieldClassic {
public:
    MarathonField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    void ApplyFallLevel(uint32_t level) final;
    void OnAfterClear() final;
    void TurnStageStart() final;
    void StartEndSequence() final;
    void UpdateLoseCountdown() override;
    float GetLoseFallHeight() const final { return static_cast<float>(kVisibleHeight); }

    bool IsGoalReachedFlag() const { return goal_ != 0; }
    uint32_t GetMarathonLines() const { return marathonLines_; }

private:
    void TestGoal();

    uint8_t goal_ = 0;
    uint32_t marathonLines_ = 0;
};

}  // namespace Klotan::Field
