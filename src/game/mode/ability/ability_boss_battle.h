#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/game/gumo/field/gumo_field_rush.h"
#include "src/game/mode/ability/ability_chance_field.h"
#include "src/game/match/netplay/net_play_receivers.h"
#include "src/game/mode/ability/ability_boss_netplay.h"
#include "src/game/mode/ability/ability_boss_transport.h"
#include "src/game/mode/ability/ability_chance_manager.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/boss_behavior.h"
#include "src/game/mode/ability/item_card_draw.h"
#include "src/game/param/ability_skill_param.h"

namespace app::rfl {
struct AbilityBossParam;
struct BaseSkillParam;
}  // namespace app::rfl

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Gumo::GameMode {

class AbilityMode;

// The heal skills (22..24) and the status recovery (31) that reach the other machines of an
// online boss battle.
[[nodiscard]] constexpr bool IsSharedBossSkill(uint8_t skillId) {
    return (skillId >= 22 && skillId <= 24) || skillId == 31;
}

// What a boss battle's unique skills and chance time did, for the displays of the scene and
// the match's summary.
struct AbilityBossDisplayLog {
    uint32_t uniqueSkillsStarted = 0;
    uint8_t lastUniqueSkill = app::ability::kBossNoUniqueSkill;
    bool searchlightOn = false;
    bool skillLockOn = false;
    uint32_t chanceTimesStarted = 0;
    uint32_t chanceTimesFinished = 0;
    uint32_t chanceFieldsPlaced = 0;
    uint8_t conditionKind = 0;
    int32_t conditionValue = 0;
    // Every start condition written to the task window and shown.
    uint32_t conditionsShown = 0;
    uint32_t shownRemainder = app::ability::kChanceUnknownRemainder;
    int32_t shownSeconds = -1;
};

// The boss battle (game kind 6) around the skill-battle mode: the boss's own behaviour, the
// unique skills it casts on the player, chance time and the relay that keeps the machines of
// an online battle in step and decides the battle. The mode owns one in boss games and hands
// it the players, the manager's announcements and its per-step work.
class AbilityBossBattle final : public app::ability::BossBehaviorHost,
                                public app::ability::ChanceTimeHost,
                                public app::ability::BossRelayLink,
                                public Field::GumoFieldListener,
                                public NetPlayModeReceiver {
public:
    static constexpr uint8_t kBossIndex = 1;
    static constexpr uint8_t kPlayerIndex = 0;

    AbilityBossBattle(AbilityMode& mode, Ability::GameMode::AbilityManager& manager,
                      const app::rfl::AbilityBossParam* params);
    ~AbilityBossBattle() override;
    AbilityBossBattle(const AbilityBossBattle&) = delete;
    AbilityBossBattle& operator=(const AbilityBossBattle&) = delete;

    // The manager's revival and recovery values of these parameters.
    [[nodiscard]] static Ability::GameMode::AbilityBossValues ManagerValues(const app::rfl::AbilityBossParam* params);
    // The boss's five stats from its record (the manager's side 1).
    void ApplyBossStats(Ability::GameMode::AbilityManager& manager) const;
    // The boss's ordinary skill of a slot.
    [[nodiscard]] app::rfl::BaseSkillData GetBossSkill(const app::rfl::BaseSkillParam* table, int32_t slot) const;
    [[nodiscard]] const app::rfl::BossData* GetBossData() const { return bossData_; }

    // --- Hooks of the mode ------------------------------------------------------------------
    void OnPlayerCreated(Player::GumoPlayerBase* player);
    void OnPlayerRemoved(Player::GumoPlayerBase* player);
    void OnGameStart();
    void OnGameEnd();
    void Step(float seconds);
    void OnNotice(const Ability::GameMode::AbilityNotice& notice);
    void OnTurnEnd(uint8_t player);
    // The player's chance field turned back: it shows the player's own field again.
    void FinishChanceFieldDisplay(uint8_t player);
    // The manager started or ended a unique skill of the caster's side.
    void StartBossSkill(uint8_t side, uint8_t kind, uint32_t frames);
    void EndBossSkill(uint8_t side, int32_t kind);
    void ReportUseSkill(uint8_t skillId, int32_t value) { relay_.ReportUseSkill(skillId, value); }
    void ForwardRelayEvent(int player, const app::ability::BossRelayEvent& event) { relay_.ReceiveEvent(player, event); }

    [[nodiscard]] uint32_t GetBattleState() const { return relay_.GetBattleState(); }
    [[nodiscard]] app::ability::AbilityBossNetplay& Relay() { return relay_; }
    [[nodiscard]] const app::ability::AbilityBossNetplay& Relay() const { return relay_; }
    [[nodiscard]] app::ability::AbilityChanceManager& Chance() { return *chance_; }
    [[nodiscard]] const app::ability::BossBehavior* Behavior() const { return behavior_.get(); }
    [[nodiscard]] const AbilityBossDisplayLog& Displays() const { return displays_; }
    // The reward cards of the battle: set 0 for the player, set 1 (one level up) for the boss.
    [[nodiscard]] const Ability::AbilityRewardCardSet& GetRewardCardSet(bool second) const {
        return rewardSets_[second ? 1 : 0];
    }
    [[nodiscard]] uint32_t GetSkillSeed() const { return skillSeed_; }

    // --- Field listener ----------------------------------------------------------------------
    void OnResolveBegin(uint32_t playerIndex) override;

    // --- Online relay receiver ----------------------------------------------------------------
    void OnDataEvent(uint32_t slot, const uint8_t event[kEventSize]) override;

    // --- Boss behaviour host -------------------------------------------------------------------
    int32_t GetBossPlayerState() const override;
    int32_t GetBossHp() const override;
    int32_t GetBossBattleState() const override { return static_cast<int32_t>(relay_.GetBattleState()); }
    float RandomRange(float low, float high) override;
    void FireAttack(int32_t attackKind, const app::rfl::AttackData& attack) override;
    void SetBossSkillTimer(uint8_t kind, int32_t frames) override;
    void SetFieldSuspended(bool suspended) override;
    void StartRevivalEntry() override;
    bool IsFieldEntering() const override;
    float GetFrameRate() const override;

    // --- Chance time host ------------------------------------------------------------------------
    int32_t GetRelayChanceCount(int32_t participant) const override;
    bool IsRelayChanceFlagSet(int32_t participant) const override;
    uint32_t GetRelayStatus(int32_t participant) const override;
    bool IsLocalPlayerCleared() const override;
    bool IsAnyPlayerPlaying() const override;
    bool IsAnySkillBusy() const override;
    void ShowCondition(uint8_t kind, int32_t value) override;
    void SetConditionValues(uint8_t kind, int32_t value) override;
    void ShowRemainder(uint32_t remainder) override { displays_.shownRemainder = remainder; }
    void ShowTimer(int32_t seconds) override { displays_.shownSeconds = seconds; }
    void HideTimer() override { displays_.shownSeconds = -1; }
    void SwapInChanceFields() override;
    void MarkChanceFieldsEnding() override;
    bool HaveChanceFieldsEnded() const override;
    void SwapBackNormalFields() override;
    void KillChanceFields() override;
    void SuspendField(uint8_t player) override;
    void ResumeSuspendedFields() override;
    void SendStartChanceTime(uint16_t chanceIndex) override;
    void SendFinishChanceTime() override;

    // --- Relay link ------------------------------------------------------------------------------
    int32_t GetHp(int player) const override;
    int32_t GetMp(int player) const override;
    void ApplyDamage(int player, int32_t damage, int kind, int source) override;
    void Heal(int player, int32_t amount) override;
    void ResetStatusDisplay(int player) override;
    void ResetBossTimers(int player) override;
    void PlaySkillSe(uint8_t skillId) override;
    float HealOtherPlayerReductionRate() const override;
    bool IsOnline() const override;
    bool SendDataEvent(int localIndex, const app::ability::BossRelayEvent& event) override;
    void NotifyTimeout() override;
    bool HasMatching() const override;
    bool IsHost() override;
    bool IsLobbyOwnerKnown() const override;
    int HostIndex() const override;
    void ChangeStatus(int player, uint32_t hp, uint32_t mp) override;
    void PlayerRevivalTime(int player, int32_t seconds) override;
    void PlayRevivalVoice(int player, int voiceSlot) override;

    // The chance field a player plays on now, or null (the blob or the four-block one).
    [[nodiscard]] const Ability::GameMode::AbilityChanceField<Field::RushField>* GetChanceField(uint8_t player) const;
    [[nodiscard]] const Ability::GameMode::AbilityChanceField<Klotan::GameMode::RushField>* GetKlotanChanceField(
        uint8_t player) const;

private:
    using ChanceField = Ability::GameMode::AbilityChanceField<Field::RushField>;
    using KlotanChanceField = Ability::GameMode::AbilityChanceField<Klotan::GameMode::RushField>;
    // A player's normal field while its chance field is in place; the chance field is one of
    // the two rule sets' kinds.
    struct ChanceSwap {
        Field::GumoFieldBase* normal = nullptr;
        Field::GumoFieldBase* chance = nullptr;
        ChanceField* blob = nullptr;
        KlotanChanceField* klotan = nullptr;

        void SetEndFlag(bool on) const;
        [[nodiscard]] bool HasEnded() const;
    };
    // Makes the chance field of a player's rule set holding the normal field's contents.
    [[nodiscard]] ChanceSwap MakeChanceField(Player::GumoPlayerBase* player, Field::GumoFieldBase* normal,
                                             const Ability::GameMode::ChanceSeedRange& range) const;

    [[nodiscard]] Player::GumoPlayerBase* PlayerAt(uint8_t index) const;
    void MoveFieldListeners(Field::GumoFieldBase* from, Field::GumoFieldBase* to);
    void SwapBack(uint8_t index, bool restoreNormal);
    [[nodiscard]] app::ability::ChanceTimeSettings MakeChanceSettings() const;
    void ApplyUniqueSkill(uint8_t side, uint32_t kind, bool on, uint32_t frames);
    void StoreStartingHpMp();
    void DrawRewardCards();

    AbilityMode& mode_;
    Ability::GameMode::AbilityManager& manager_;
    const app::rfl::AbilityBossParam* params_;
    const app::rfl::BossData* bossData_;
    app::ability::AbilityBossNetplay relay_;
    // The events' way to the other machines when no lockstep relay runs (after the relay: it
    // stops delivering before the relay goes).
    std::unique_ptr<AbilityBossTransport> transport_;
    std::unique_ptr<app::ability::AbilityChanceManager> chance_;
    std::unique_ptr<app::ability::BossBehavior> behavior_;
    std::array<bool, 4> chanceTargets_{};
    std::array<ChanceSwap, 4> swaps_{};
    std::array<Ability::AbilityRewardCardSet, 2> rewardSets_{};
    uint32_t skillSeed_ = 0;
    bool rewardsDrawn_ = false;
    AbilityBossDisplayLog displays_;
    bool receiverSet_ = false;
};

}  // namespace Gumo::GameMode
