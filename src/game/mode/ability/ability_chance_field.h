#pragma once

#include <cstdint>

#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/klotan/game_mode/rush_field.h"
#include "src/game/mode/ability/ability_field.h"
#include "src/game/mode/ability/chance_rush_plan.h"

namespace Ability::GameMode {

// The field a boss-battle player plays during chance time: preset chain patterns whose length
// follows the player's last chain, a restart instead of a loss, and the rush gauge's time.
// It opens by turning over to an empty side and dropping its first pattern from above at a
// quicker fall; when chance time is over it turns back to the player's own field and waits in
// its ended phase until the normal field returns.
template <class FieldClass>
class AbilityChanceField : public FieldClass {
public:
    // The rush open and close phases of the rush field, and the phase the field waits in once
    // it has turned back.
    static constexpr uint32_t kPhaseRushOpen = 12;
    static constexpr uint32_t kPhaseRushClose = 13;
    static constexpr uint32_t kPhaseEnded = 14;
    static constexpr uint32_t kDropSpeedPercent = 140;

    AbilityChanceField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height,
                       const ChanceSeedRange& range, bool fourBlock);

    // The skill manager's per-frame work for the player goes on while it plays here.
    bool Step() override;
    // The rush's own timer, then the display pan.
    void Update() override;
    void Lose() override;
    void PhaseAllClearCheck() override;
    bool DropChainSeed() override;
    // With the end flag set the field stops at its next turn end, unless it has topped out.
    bool PhaseTurnEndCheck() override;
    // Online the ended field waits for the others there.
    void RunPhases() override;
    // A field won before its rush opened leaves the rush open phase for the ordinary turn end.
    void Win() override;
    // The rush stages: the open sets the player's stage, the turn clears the field, the drop
    // stage quickens the fall and drops the first pattern; the close restarts the brain and
    // asks for the player's own field to be shown again, the settle ends in the ended phase.
    void RushStageOpen() override;
    void StartRush() override;
    void RushStageDrop() override;
    void RushStageHook() override;
    void EndRush() override;
    void RushStageReset() override;
    // Chains in the rush report to the lesson script as rush chains.
    void NotifyChainStartTutorial() override;
    void NotifyChainEndTutorial() override;
    // A chain that counted starts the next rush pattern and its display pan first.
    void SendChainAttack() override;
    // During the rush an all-clear only shows and counts; its bonus waits for the rush to end.
    void OnAllClear() override;

    void SetHost(AbilityFieldHost* host) { host_ = host; }
    const ChancePan& GetPan() const { return pan_; }
    // An all-clear's delayed work is still waiting (16 frames after it).
    bool IsAllClearPending() const;

    void SetSeed(int32_t length) { pendingSeed_ = seedLength_ = length; }
    void SetExtraChain(bool on) { extraChain_ = on; }
    // Sets the rush time by the opponents and the player's handicap.
    void SetupRushTime(int32_t opponentCount, uint32_t handicap);
    uint32_t GetRushTime() const { return rushTime_; }
    void SetRushTime(uint32_t time) { rushTime_ = time; }
    float GetRushGaugeRatio() const { return ChanceRushGaugeRatio(rushTime_, rushTimeTotal_); }

    int32_t GetPendingSeed() const { return pendingSeed_; }
    int32_t GetSeedLength() const { return seedLength_; }
    const ChanceFieldCounts& GetCounts() const { return counts_; }
    // Chance time is over: the field finishes the turn it is in, turns back and stands still.
    void SetEndFlag(bool on) { endFlag_ = on; }
    bool HasEnded() const { return this->GetPhase() == kPhaseEnded; }

private:
    void UpdateSeedLength();

    uint32_t PlayerFrame() const;

    AbilityFieldHost* host_ = nullptr;
    ChanceSeedRange range_;
    bool fourBlock_;
    bool extraChain_ = false;
    int32_t pendingSeed_ = 0;
    int32_t seedLength_;
    uint32_t rushTime_ = 0;
    float rushTimeTotal_ = 0.0f;
    ChanceFieldCounts counts_;
    bool endFlag_ = false;
    ChancePan pan_;
    uint32_t allClearExpiry_ = 0;  // an all-clear is pending until this player frame
};

extern template class AbilityChanceField<Gumo::Field::RushField>;
extern template class AbilityChanceField<Klotan::GameMode::RushField>;

}  // namespace Ability::GameMode
