#pragma once
#include <cstdint>

#include "src/game/gumo/player/gumo_player.h"
#include "src/game/rules/cast_cache.h"
#include "src/game/rules/operation_input.h"

namespace Klotan::Field {
class KlotanFieldClassic;
}

namespace Klotan::Player {

// The player of a four-block field: the blob player with the four-block cues, danger tests,
// garbage rate by play time and set-up.
class KlotanPlayer : public Gumo::Player::GumoPlayer {
public:
    static constexpr uint32_t kNextShiftFrames = 2;

    KlotanPlayer(TaskBase* parent, uint8_t playerIndex, uint8_t teamArg, uint8_t character);

    void SetupFromMode() override;
    // Applies the game mode's settings record of a level to the field; when the match is
    // starting also the brain and top-speed wishes of the player's set-up.
    void ApplyPlayerSettings(uint32_t level, bool starting) override;
    uint32_t GetOjamaRate() const override { return ojamaRate_; }
    void PlayChainCue(uint32_t dropped) override;
    // Online outside a relay the seat stands idle in every step that asks for no other.
    bool FinishOnlineStep(Gumo::IManager& manager) override;
    uint32_t GetInputFrame() const override { return IsRemote(); }
    bool IsGumoPlayer() const override { return false; }
    void UpdateOjamaRate() override;
    bool UpdateDanger() override;
    uint32_t GetMarginRatio(int32_t level) const override { return GetVoiceCue(level); }

    // The frame the player's piece is synchronised to: its play frame, also online.
    uint32_t IsRemote() const { return frameCount_; }
    // Stores the danger test's answer in the danger flag (counting each entry) and answers it.
    bool CheckWin();
    // The entry of the four-block time-level table for a level.
    uint32_t GetVoiceCue(int32_t level) const;
    // The brain's record, or null without a brain; the skill-battle rules read it.
    const void* GetThinkRecord() const;

    // A next-queue shift lasts two frames.
    uint32_t GetNextShiftFrames() const { return kNextShiftFrames; }
    // The garbage-rate factor (of 256) of a time level.
    static uint32_t GetTimeLevelRate(int32_t level);
    // 1 once the time level has reached 4, else 0.
    uint32_t IsTimeLevelActive() const;
    // The danger levels by the rows of garbage in the field.
    void UpdateBigChainFlags();

private:
    // CheckWin and UpdateBigChainFlags on the field cast once for both.
    void UpdateBigChainFlagsOn(const Field::KlotanFieldClassic* field);
    bool CheckWinOn(const Field::KlotanFieldClassic* field);

    // The field and brain as the danger tests and the skill rules read them, cast once.
    mutable Gumo::CastCache<const Field::KlotanFieldClassic> fieldCast_;
    mutable Gumo::CastCache<const Operate::IOperationBrain> brainCast_;
};

}  // namespace Klotan::Player
