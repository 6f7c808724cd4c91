#pragma once
#include <cstdint>
#include <vector>

#include "src/game/mode/party_items.h"

namespace Gumo {
namespace Field {
class GumoFieldBase;
}
namespace Player {
class GumoPlayerBase;
}
}  // namespace Gumo

namespace Gumo::GameMode {
class PartyMode;
}

namespace Gumo::GameMode::Party {

// What the item machinery asks of the party field of one rule set.
class PartyFieldItems;
class PartyItemFieldHooks {
public:
    [[nodiscard]] virtual PartyFieldItems* Items() = 0;
    // Drops a queued item into the field in its garbage phase.
    virtual void DropItem(uint32_t kind) = 0;
    // Items lying in the field.
    [[nodiscard]] virtual uint32_t CountItems() const = 0;
    virtual void RemoveItemDisplays() = 0;
    // Cancels the rule set's pending next-piece effect (a freeze request, kept pieces).
    virtual void EndNextEffect() = 0;
    // The rule set's own parts of the good and bad effect displays.
    [[nodiscard]] virtual bool HasGoodRuleSetEffect() const = 0;
    [[nodiscard]] virtual bool HasBadRuleSetEffect() const = 0;
    // Items 7 to 10, which only one rule set takes; false when this field does not.
    virtual bool ApplyRuleSetItem(uint32_t kind) = 0;
    // Item 1: the garbage leaves the field.
    virtual void ClearGarbage() = 0;
    // The fall level of the speed-up item and of the handicap it returns to.
    [[nodiscard]] virtual uint32_t SpeedUpFallLevel() const = 0;

protected:
    ~PartyItemFieldHooks() = default;
};

// The items of one party field: the kinds obtained this turn, the effects waiting for their
// frame, the end frames of the timed effects, and the points booked for later frames. Both
// rule sets' party fields own one.
class PartyFieldItems {
public:
    static constexpr uint32_t kMaxScoreTasks = 32;

    PartyFieldItems(Field::GumoFieldBase* field, PartyItemFieldHooks* hooks);

    // --- Use and application -------------------------------------------------------------
    // The single entry point for an obtained item.
    void UseItem(uint32_t kind);
    // Refused when the ring is full.
    bool QueueItem(uint32_t kind, uint32_t dueFrame) { return effects_.Push(kind, dueFrame); }
    void QueueItemForSelf(uint32_t kind);
    void QueueItemForOpponents(uint32_t kind);
    void ApplyItem(uint32_t kind);
    // False when the step must wait for the other machines before the due items apply.
    bool SyncDueItems();
    void ApplyDueItems();
    void ExpireEffects();
    void EndBadEffects();
    void StartPowerUp();
    void StartReflect();
    void StartKeyLock();
    // Called after the field's own fall-level change: the speed-up period starts.
    void OnFallLevelApplied();

    // --- Turn bookkeeping ----------------------------------------------------------------
    void ClearHeldItems() { held_.Clear(); }
    bool AddHeldItem(uint32_t kind) { return held_.Add(kind); }
    [[nodiscard]] const HeldItems& GetHeldItems() const { return held_; }
    void NoteObtained(uint32_t kind) { obtainedFlags_ = MergeObtainedFlags(obtainedFlags_, kind); }
    [[nodiscard]] uint8_t TakeObtainedFlags();
    void ClearObtainedFlags() { obtainedFlags_ = 0; }
    [[nodiscard]] uint8_t GetObtainedFlags() const { return obtainedFlags_; }
    // The queued items replace this turn's garbage check; false when there were none.
    bool DropQueuedItems();
    // Tops the mode's item queue up to the count of the player's rank.
    void TopUpItems();
    // The items of a start or a knock-out.
    void PushStartItems();

    // --- Knock-out -----------------------------------------------------------------------
    enum class KnockoutOutcome { kRevive, kReviveOnly, kLose };
    // A top-out within the game time knocks the player out; after it, the player loses,
    // unless a lone player of the special rules waits for its next opponent.
    [[nodiscard]] KnockoutOutcome JudgeTopOut() const;
    // The bookkeeping of a revival: effects forgotten, bonus awarded, items given. Only a
    // knock-out ends its bad effects at the end of the next turn.
    void BeginRevival(bool knockedOut);
    [[nodiscard]] bool IsRevived() const { return revived_ != 0; }
    // The end of the revival turn; false while the machines are not in step.
    bool EndRevival();

    // --- Score transfers -----------------------------------------------------------------
    void AddScoreLater(uint32_t amount, uint32_t dueFrame);
    // This field's points taken by `receiver` when the field reaches `dueFrame`.
    void StartVacuum(uint32_t receiver, uint32_t dueFrame);
    void RunScoreTasks();

    // --- Step ----------------------------------------------------------------------------
    // Online, the field waits while another live player lags too far behind it, and from the
    // time limit's frame on until the winners are decided.
    [[nodiscard]] bool IsInStepOnline() const;
    void ShowEffectState();
    // On a whole second of the player's own frame, its score goes into the mode's history. The
    // field records it itself, before its step: online a match tick may step a field by
    // several frames, and every machine must see the same seconds.
    void RecordScoreSecond();
    [[nodiscard]] bool IsGoodEffectActive() const;
    [[nodiscard]] bool IsBadEffectActive() const;
    [[nodiscard]] uint32_t GetReflectEnd() const { return reflectEnd_; }
    [[nodiscard]] uint32_t GetSpeedEnd() const { return speedEnd_; }
    [[nodiscard]] uint32_t GetKeyLockEnd() const { return keyLockEnd_; }
    [[nodiscard]] uint32_t GetPowerUpEnd() const { return powerUpEnd_; }
    [[nodiscard]] uint32_t GetDarknessEnd() const { return darknessEnd_; }
    [[nodiscard]] const EffectQueue& GetEffectQueue() const { return effects_; }
    void ResetSpeedEnd() { speedEnd_ = 0; }

private:
    struct ScoreTask {
        uint32_t amount = 0;
        uint32_t due = 0;
        uint8_t receiver = 0;
        bool vacuum = false;
    };

    [[nodiscard]] Player::GumoPlayerBase* Owner() const;
    [[nodiscard]] uint32_t Frame() const;
    [[nodiscard]] uint8_t Index() const;
    [[nodiscard]] bool MayTakeItems() const;
    void QueueOnField(Player::GumoPlayerBase* target, uint32_t kind, uint32_t due) const;
    void SetKeyLock(bool on) const;
    void SetSlowMove(bool darkness, bool on) const;
    void RestartBrain() const;
    // False while the task waits for its frame.
    bool RunScoreTask(const ScoreTask& task);

    Field::GumoFieldBase* field_;
    PartyItemFieldHooks* hooks_;
    HeldItems held_;
    EffectQueue effects_;
    uint32_t speedEnd_ = 0;
    uint32_t keyLockEnd_ = 0;
    uint32_t powerUpEnd_ = 0;
    uint32_t reflectEnd_ = 0;
    uint32_t darknessEnd_ = 0;
    uint8_t obtainedFlags_ = 0;
    uint8_t revived_ = 0;
    std::vector<ScoreTask> scoreTasks_;
};

// The party field of a player, whichever its rule set.
[[nodiscard]] PartyFieldItems* PartyItemsOf(Player::GumoPlayerBase* player);

}  // namespace Gumo::GameMode::Party
