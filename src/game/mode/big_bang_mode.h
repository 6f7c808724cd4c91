#pragma once
#include <cstdint>

#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/rule_exchange_receiver.h"

namespace Gumo::GameMode {

class BigBangMode;

// What the online relay hands the big-bang mode: the host's start record (the mode's rule
// settings) and the peers' end-of-sequence notices. The relay has already checked that a
// notice comes from the member who plays its slot and the record from the host.
class BigBangRelayReceiver final : public RuleExchangeReceiver {
public:
    explicit BigBangRelayReceiver(BigBangMode* mode);

    void ClearPlayerFlag(uint32_t slot) override;

private:
    BigBangMode* bigBang_;
};

// Game kind 3: rounds of rush fields. Each round every player fires preset chain patterns for
// score; when the round's time is up every field waits in its charge phase and the mode runs
// the attack sequence: a player's round score becomes attacks (one per 2,500 points, at most
// 200), an opponent's own attacks cancel the first of them, and every attack that gets
// through costs the target hit points. The match manager ends the game once players are out.
//
// The scene side (the attack and hit displays, the gauges) belongs to a subclass; the
// operations it fills are virtual here and do nothing.
class BigBangMode : public Base {
public:
    static constexpr uint32_t kMaxPlayers = 4;
    enum State : uint32_t {
        kStatePlay = 0,
        kStateEndWait = 1,
        kStateCharge = 2,
        kStateAttack = 3,
        kStateSettle = 5,
        kStateWaitPlayer1 = 6,
    };
    static constexpr int32_t kNoSound = -1;

    // Online, the mode is the relay's receiver of its packets for as long as it lives.
    explicit BigBangMode(TaskBase* parent);
    ~BigBangMode() override;

    // The big-bang mode of the current match, or null.
    [[nodiscard]] static BigBangMode* GetCurrent();

    void OnGameStart() override;
    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    const uint16_t* GetChainPowerTable(Player::GumoPlayerBase* player) override;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    const uint8_t* GetRuleSettings(int32_t gameKind) const override;
    void CreateOperate(Player::GumoPlayerBase* player) override;
    Think::IBase* CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) override;
    void Step() override;
    void SetBigBangTurnEnded(uint8_t displayPosition) override;
    uint32_t GetBestOtherValue(uint32_t index) const override;

    // --- Rules the fields and players read ---------------------------------------------
    [[nodiscard]] uint32_t GetTimeLimit() const;
    [[nodiscard]] bool IsTimeUp(uint32_t frame) const { return frame >= roundStart_ + GetTimeLimit(); }
    [[nodiscard]] bool IsSequenceActive() const { return sequenceActive_ != 0; }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] int32_t GetRemaining() const { return remaining_; }
    [[nodiscard]] uint32_t GetRoundStart() const { return roundStart_; }
    [[nodiscard]] bool IsBehindOnHp(uint32_t player) const;
    [[nodiscard]] bool IsOutOfHp(uint32_t player) const;
    // Attacks a player's round score earns (also kept for the displays).
    uint32_t GetAttackCount(uint32_t player);
    // One hit on a player; true when it emptied its hit points.
    bool ApplyHit(uint32_t player);
    void AddScoreTotal(uint32_t player, uint32_t score);
    void SetScoreBase(uint32_t player, uint32_t score);
    [[nodiscard]] uint32_t GetScoreTotal(uint32_t player) const { return player < kMaxPlayers ? scoreTotal_[player] : 0; }
    // A peer's end-of-sequence notice arrived.
    void ClearPlayerFlag(uint32_t player);
    [[nodiscard]] uint32_t GetPlayerMask() const { return playerMask_; }
    [[nodiscard]] bool WasTurnEnded(uint32_t position) const { return position < kMaxPlayers && turnEnded_[position]; }
    [[nodiscard]] uint32_t GetSequenceCount() const { return sequenceCount_; }
    // Started by the scene's background effect.
    void StartChargeSound();
    void SetSequenceHold(bool on) { sequenceHold_ = on ? 1 : 0; }

    // --- Scene side ------------------------------------------------------------------------
    virtual void UpdateHpGauge(uint32_t /*player*/) {}
    virtual void InitHpGauge(uint32_t /*player*/, int32_t /*hp*/, int32_t /*hpMax*/) {}
    virtual void SetHpGaugeValue(uint32_t /*player*/, int32_t /*hp*/) {}
    virtual void SetHpGaugeFlag(uint32_t /*player*/, uint32_t /*flag*/) {}
    virtual void ShowClearMiss(uint32_t /*player*/, bool /*cleared*/) {}
    virtual void SetupAttackDisplays() {}
    [[nodiscard]] virtual bool AreDisplaysIdle() const { return true; }
    // Starts the attack displays; answers how many were started.
    virtual uint32_t LaunchAttacks();
    [[nodiscard]] virtual bool AreAttacksDone() const { return true; }
    virtual void ShowFieldCrash(uint32_t /*position*/, uint32_t /*player*/) {}
    [[nodiscard]] virtual bool AreHitsDone() const { return true; }

protected:
    // Every attack of the round lands at once, cancelled and hitting as the displays would
    // have it: an opponent's own attacks cancel as many of a player's first attacks.
    void LandAttacksAtOnce();

    uint32_t attackCount_[kMaxPlayers] = {};
    uint8_t attacksInFlight_[kMaxPlayers] = {};
    uint8_t hitsPending_[kMaxPlayers] = {};
    uint8_t wasHit_[kMaxPlayers] = {};
    uint8_t attacksLaunched_[kMaxPlayers] = {};
    uint8_t knockoutFlags_[kMaxPlayers] = {};
    uint8_t attackPending_[kMaxPlayers] = {};

private:
    void ResetRound();
    void StepPlay();
    void StepEndWait();
    void StepCharge();
    void StepAttack();
    void StartSequence();
    void SequenceVoices();
    void FinishSequence();
    void StopSounds();
    [[nodiscard]] bool IsLive(uint32_t player) const;
    [[nodiscard]] bool SkipRequested() const;
    [[nodiscard]] uint32_t HpTableEntryOf(uint32_t player) const;
    [[nodiscard]] uint32_t PlayerCount() const;

    int32_t gameKind_;
    uint32_t scoreBase_[kMaxPlayers] = {};
    uint32_t hpBeforeAttack_[kMaxPlayers] = {};
    uint32_t hpAtCharge_[kMaxPlayers] = {};
    uint32_t scoreTotal_[kMaxPlayers] = {};
    int32_t remaining_ = 0;
    uint32_t roundStart_ = 0;
    uint32_t state_ = kStatePlay;
    uint32_t playerMask_ = 0;
    uint32_t startDelay_ = 0;
    uint8_t sequenceActive_ = 0;
    uint8_t sequenceHold_ = 0;
    uint8_t crashShown_[kMaxPlayers] = {};
    uint8_t callVoicesDone_ = 0;
    uint8_t attackVoicesDone_ = 0;
    int32_t sequenceSound_ = kNoSound;
    int32_t chargeSound_ = kNoSound;
    uint8_t turnEnded_[kMaxPlayers] = {};
    uint32_t sequenceCount_ = 0;
    BigBangRelayReceiver relayReceiver_{this};
};

// The big-bang mode of a match without a scene: no gauges or displays, and the attacks of a
// sequence land the moment they are launched.
class HeadlessBigBangMode final : public BigBangMode {
public:
    using BigBangMode::BigBangMode;
    uint32_t LaunchAttacks() override;
};

}  // namespace Gumo::GameMode
