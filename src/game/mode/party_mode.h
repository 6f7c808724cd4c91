#pragma once
#include <cstdint>

#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/party_item_names.h"
#include "src/game/mode/party_rules.h"
#include "src/game/mode/party_scene_display.h"
#include "src/game/mode/rule_exchange_receiver.h"

namespace Gumo::GameMode {

// Game kind 4: two to four players play for a fixed time and nobody is eliminated. A field
// that tops out is knocked out: it is emptied and plays on while every opponent earns a
// knock-out bonus. When the time runs out the side (a team, or a player without one) with the
// highest score wins; a tie for the top makes every player lose.
class PartyMode : public Base {
public:
    static constexpr uint32_t kMaxPlayers = 4;
    static constexpr uint32_t kHistorySeconds = 300;
    enum EndState : int32_t { kEndNone = -1, kEndPlay = 0, kEndPause = 1, kEndDecision = 2 };

    // Online, the mode is the relay's receiver of the host's rule settings for as long as it
    // lives.
    explicit PartyMode(TaskBase* parent);
    ~PartyMode() override;

    // The party mode of the current match, or null.
    [[nodiscard]] static PartyMode* GetCurrent();

    void OnGameStart() override;
    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    // The host's settings replace this machine's before the first game, the game time
    // included.
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    const uint8_t* GetRuleSettings(int32_t gameKind) const override;
    void CreateOperate(Player::GumoPlayerBase* player) override;
    bool HasPartyRules() const override { return true; }
    void Step() override;

    [[nodiscard]] uint32_t GetTimeLimit() const;
    [[nodiscard]] bool IsWithinTime(uint32_t frame) const;
    // Online a field steps no frame past the time limit's until the winners are decided: a
    // match tick steps the seats by different frames on each machine, so the pause and the
    // decision must meet every field at a frame all machines agree on.
    [[nodiscard]] bool HoldsFieldAt(uint32_t frame) const;
    [[nodiscard]] int32_t GetEndState() const { return endState_; }
    [[nodiscard]] int32_t GetRemaining() const { return remaining_; }
    [[nodiscard]] uint32_t GetKnockouts(uint32_t player) const { return player < kMaxPlayers ? knockouts_[player] : 0; }
    [[nodiscard]] uint32_t GetTeamCount() const;
    [[nodiscard]] uint32_t GetRank(uint32_t player) const;
    [[nodiscard]] uint32_t GetRankAtLastSecond(uint32_t player) const;
    [[nodiscard]] bool IsTopTied() const;
    [[nodiscard]] bool IsTrailingBy(uint32_t player, uint32_t points) const;
    // A knocked-out player: every opponent of another side earns the bonus of its rank.
    void AwardKnockoutBonus(uint32_t player, uint32_t count);
    // The score of a player at a whole second of the game (1..299), for the ranks of the
    // last second.
    void RecordScoreSecond(uint32_t player, uint32_t score);

    // --- Items --------------------------------------------------------------------------
    // Draws an item for the player and appends it to its queue (a full queue refuses it).
    void PushItem(uint32_t player);
    // The head of the player's queue, or no item when it is empty.
    [[nodiscard]] uint32_t PopItem(uint32_t player);
    [[nodiscard]] uint32_t GetQueuedItemCount(uint32_t player) const;
    [[nodiscard]] uint32_t DrawItemFor(uint32_t player);
    [[nodiscard]] uint32_t GetItemRank(uint32_t player) const;
    // Items given at a start, a knock-out or a top-up.
    [[nodiscard]] uint32_t GetItemsPerGrant() const;
    // Offline score steal: every opponent loses the points of its rank, the user gains them.
    void StealScore(uint32_t user);
    // Online score steal: each opponent's field gives up its points at its own due frame and
    // the user banks them when its item applies.
    void StartScoreVacuum(uint32_t user, uint32_t dueFrame);
    // The points a due vacuum takes from `source` for `receiver` (the source's score is
    // lowered at once).
    uint32_t TakeVacuumedPoints(uint32_t receiver, uint32_t source);
    [[nodiscard]] static bool NeedsSyncBeforeApply(uint32_t item);
    [[nodiscard]] bool IsReflecting(Player::GumoPlayerBase* player, uint32_t frame) const;
    [[nodiscard]] static bool IsQuickDecisionContext();
    [[nodiscard]] static int32_t GetPartyPlayContext() { return PlayContext(); }
    // The handicap 0..7 of a player's setup.
    [[nodiscard]] static uint32_t GetHandicapOf(uint32_t player);
    bool PartyBlockHolds(Player::GumoPlayerBase* target, uint32_t landingFrame) override;
    void PlayPartyAnimation(const char* name, uint8_t displayPosition) override;

    // Every player can be operated again, or none (the time-up pause).
    void SetPlayersOperable(bool on);

    // --- Effect layouts ------------------------------------------------------------------
    static constexpr uint32_t kEffectLayouts = 8;
    [[nodiscard]] static const char* GetEffectLayoutName(uint32_t index);
    // Looks the effect layouts up again (through the scene's lookup), releasing what was held.
    void LoadEffectResources();
    [[nodiscard]] const void* GetEffectLayout(uint32_t index) const {
        return index < kEffectLayouts ? effectLayouts_[index] : nullptr;
    }

    // --- Scene side ----------------------------------------------------------------------
    // The match scene's party display, or null (headless matches); the scene hands it over and
    // takes it back before it goes.
    void SetSceneDisplay(Party::PartySceneDisplay* display) { sceneDisplay_ = display; }
    [[nodiscard]] Party::PartySceneDisplay* GetSceneDisplay() const { return sceneDisplay_; }

    virtual void ShowScoreChange(uint32_t /*player*/, int32_t /*change*/) {}
    // Every item name of the game's players is forgotten and its banner hidden.
    virtual void ResetDisplays();
    virtual void StartFreezeEffect(uint32_t /*player*/, float /*seconds*/) {}
    // The pieces of ice that fly off when an ice blob or ice item of the player's field melts,
    // at its cell position.
    virtual void StartIceMeltEffect(uint32_t /*player*/, Vec2 /*cell*/) {}
    // The good (and the bad) effect over the player's next pieces: a blob display's pieces after
    // the one coming in, every piece of a four-block display.
    virtual void UpdateNextDisplay(uint32_t player);
    virtual void UpdateNextDisplay2(uint32_t player);
    virtual void PlayPlayerEffect(uint32_t /*screenSlot*/, const char* /*animation*/, uint32_t /*flag*/) {}
    virtual void ShowEffectState(uint32_t /*player*/, bool /*good*/, bool /*bad*/) {}
    // An applied item, or no item when points were taken from the player: its name waits for
    // the player's banner.
    virtual void NotifyItem(uint32_t player, uint32_t item);
    // The item-name banner of the player shown at a display slot, made once by the field
    // displays when they build their parts.
    virtual void CreateItemNameDisplay(uint32_t displaySlot);
    virtual void HideItemNameDisplay(uint32_t player);
    [[nodiscard]] const Party::ItemNameBanner* GetItemNameBanner(uint32_t player) const {
        return player < kMaxPlayers && itemNamesMade_[player] ? &itemNames_[player] : nullptr;
    }
    // The banners run once a frame at the match's speed.
    void Update() override;
    virtual void SetSpotLight(uint32_t /*player*/, bool /*on*/, uint32_t /*frames*/) {}
    // The glitter display of an item lying in a field (null without a display); its owner
    // kills the task when the item goes.
    virtual TaskBase* CreateGlitter(void* /*field*/, uint32_t /*player*/, const char* /*layout*/) { return nullptr; }
    // Places a glitter at a field column and display row.
    virtual void MoveGlitter(TaskBase* /*glitter*/, uint32_t /*player*/, float /*column*/, float /*row*/) {}
    TaskBase* CreateItemGlitter(void* field, uint8_t playerIndex, const char* effectName) override {
        return CreateGlitter(field, playerIndex, effectName);
    }
    void MoveItemGlitter(TaskBase* glitter, uint8_t playerIndex, float x, float y) override {
        MoveGlitter(glitter, playerIndex, x, y);
    }
    // The scene's lookup of an effect layout by name (null when it has none); released by
    // `ReleaseEffectLayout`.
    virtual const void* AcquireEffectLayout(const char* /*name*/) { return nullptr; }
    virtual void ReleaseEffectLayout(const void* /*layout*/) {}

protected:
    // The scene's subclass releases what it acquired before it goes.
    void ReleaseEffectLayouts();

private:
    // The standing of the present players, with their scores or those of a recorded second.
    [[nodiscard]] Party::Standing MakeStanding(int32_t second) const;
    void RequestNextEffects(uint32_t player, bool good);
    void StepPlay();
    void StepPause();
    void DecideWinners();
    void DecideAtOnce();
    [[nodiscard]] bool SomePlayerBefore(uint32_t frame) const;

    const void* effectLayouts_[kEffectLayouts] = {};
    Party::ItemQueue itemQueues_[kMaxPlayers];

    int32_t endState_ = kEndNone;
    uint32_t knockouts_[kMaxPlayers] = {};
    uint32_t scoreHistory_[kMaxPlayers][kHistorySeconds] = {};
    int32_t remaining_ = 0;
    uint32_t periodStart_ = 0;
    int32_t endCountdown_ = 0;
    int8_t timeIndexCopy_;
    uint8_t restartPending_ = 0;
    uint8_t decided_ = 0;
    uint32_t snapshot_[kMaxPlayers] = {};
    uint8_t snapshotTaken_ = 0;
    RuleExchangeReceiver relayReceiver_{this};
    Party::PartySceneDisplay* sceneDisplay_ = nullptr;
    Party::ItemNameBanner itemNames_[kMaxPlayers];
    bool itemNamesMade_[kMaxPlayers] = {};
};

// The party mode of a match without a scene: no displays.
class HeadlessPartyMode final : public PartyMode {
public:
    using PartyMode::PartyMode;
};

}  // namespace Gumo::GameMode
