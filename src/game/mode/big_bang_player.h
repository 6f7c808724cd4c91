#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/mode/big_bang_rules.h"
#include "src/system/task_base.h"

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Gumo::GameMode::BigBang {

// What a big-bang field and the mode ask of a big-bang player, whatever its rule set: whether
// the rush of the round is running, and the chain power table used while it is.
class BigBangRushState {
public:
    static constexpr size_t kRushPowerEntries = 24;
    static constexpr uint32_t kStallLimitPlay = 600;
    static constexpr uint32_t kStallLimitSequence = 3600;

    virtual ~BigBangRushState() = default;

    [[nodiscard]] bool IsRushOn() const { return rushFlag_ != 0; }
    void SetRushFlag(bool on) { rushFlag_ = on ? 1 : 0; }
    [[nodiscard]] uint32_t GetRushPower(uint32_t chainIndex) const;
    [[nodiscard]] bool QueuesAllClearTask() const { return allClearTaskFlag_ != 0; }
    // The online stall watchdog's limit: longer while the attack sequence runs.
    [[nodiscard]] uint32_t GetStallLimit() const { return stallLimit_; }
    // Chooses the limit for the sequence state; true when it changed (the caller restarts
    // its stall count).
    bool UpdateStallLimit(bool sequenceActive);

protected:
    // The mode's chain power table times 32.
    void LoadRushPowerTable(const uint16_t* table);
    // Every entry times the settings' rush power and the handicap percentage.
    void ScaleRushPower(uint32_t handicapPercent);

    uint8_t rushFlag_ = 0;
    uint32_t rushPowerTable_[kRushPowerEntries] = {};
    // Every big-bang player queues its all-clears in its field's work list.
    uint8_t allClearTaskFlag_ = 1;
    uint32_t stallLimit_ = kStallLimitPlay;
};

// The character display state while a round's rush runs: a troubled face (3) eases to 2, any
// other becomes 1.
[[nodiscard]] uint32_t RushDisplayState(uint32_t displayState);

// The player of the big-bang game over a player of either rule set: while the rush of a round
// runs its chains use the rush power table, and its field's hit points are set whenever its
// handicap is applied.
template <class PlayerClass>
class BigBangPlayer : public PlayerClass, public BigBangRushState {
public:
    static constexpr float kDangerHpRatio = 0.2f;

    BigBangPlayer(TaskBase* parent, uint8_t index, uint8_t team, uint8_t character);

    void SetupFromMode() override;
    // The end of play also marks whether the player was behind on, or out of, hit points.
    void StartWin() override;
    // Offsets reach their targets only in the big-bang game itself.
    void NotifyOffsetTargets() override;
    // A skipped round, or a finished player in replay viewing, counts as idle.
    bool IsFieldIdle() const override;
    void UpdateMood() override;
    // In danger when little of the hit points is left; never while a new pattern opens.
    bool UpdateDanger() override;
    // Garbage puts no one in danger while the rush runs.
    bool UpdateFillDanger() override;
    bool UpdateFillDanger2() override { return false; }
    uint32_t GetChainPower(uint32_t chainIndex) const override;
    uint32_t GetOjamaState() const override;
    void ApplyPlayerSettings(uint32_t handicap, bool apply) override;
    void SetHandicap(uint32_t percent) override;
    // Online, a peer that stalls this player's step ends the session: after 600 frames in
    // play, 3600 while the attack sequence runs.
    void CheckIdleDisconnect() override;

private:
    [[nodiscard]] bool IsInRushOpen() const;

    uint32_t gameKind_;
};

// The player's rush state, or null for a player of another mode.
[[nodiscard]] BigBangRushState* RushStateOf(Gumo::Player::GumoPlayerBase* player);

}  // namespace Gumo::GameMode::BigBang
