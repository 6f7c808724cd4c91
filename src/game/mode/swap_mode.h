#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/swap_combo.h"
#include "src/game/mode/swap_input_ring.h"
#include "src/game/mode/swap_notices.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/mode/rule_exchange_receiver.h"

namespace Gumo::GameMode {
namespace Swap {
class SwapPlayers;
}

// Game kind 2: every slot plays a blob field and a four-block field at once. Only the side in
// front is controlled; at an interval that shortens as the game goes on every pair freezes on
// the same frame, the two fields of each slot turn about, the controls move to the other side
// and the pending garbage follows them. Chains on alternating sides build a combo that
// strengthens attacks.
//
// The scene side: the swap field displays that turn the fields belong to a subclass (its
// operations are virtual here); the notice, pinch and background displays are driven through
// the notice host the scene sets, and nothing shows without one.
class SwapMode : public Base, public Manager::Listener {
public:
    static constexpr uint32_t kMaxPlayers = 4;
    static constexpr uint32_t kSides = 2;
    static constexpr uint32_t kCountdownFrames = 180;
    // Frames a turn of a slot's two fields lasts (two stages of 15).
    static constexpr uint32_t kTurnFrames = 30;
    static constexpr uint32_t kFramesPerSecond = 60;
    static constexpr int32_t kNoSound = -1;
    enum Phase : uint32_t { kPhaseCountdown = 0, kPhaseSwapping = 1 };
    enum MusicVariant : uint32_t { kMusicBlob = 0, kMusicPinch = 2, kMusicKlotan = 4 };
    // Which field a slot's display draws larger.
    enum class FrontSide : int8_t { kNone = -1, kBlob = 0, kKlotan = 1 };

    explicit SwapMode(TaskBase* parent);
    ~SwapMode() override;

    // The swap mode of the current match, or null.
    [[nodiscard]] static SwapMode* GetCurrent();

    // --- Game-mode operations ----------------------------------------------------------------
    void OnGameStart() override;
    void OnGameEnd() override;
    void SetupRuleBlock(RuleBlock* block, bool useSettings) override;
    Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    const HandicapEntry* GetHandicapEntry(uint32_t handicap) override;
    using Base::GetHandicapEntry;
    const uint16_t* GetChainPowerTable(Player::GumoPlayerBase* player) override;
    bool ExportRuleSettings(RuleExchangeRecord* record) override;
    bool ImportRuleSettings(const RuleExchangeRecord& record) override;
    const uint8_t* GetRuleSettings(int32_t gameKind) const override;
    void CreateOperate(Player::GumoPlayerBase* player) override;
    void MakeComputerPlayer(Player::GumoPlayerBase* player) override;
    Think::IBase* CreateThink(Player::GumoPlayerBase* player, const Think::ThinkParams& params, uint32_t seed) override;
    void Step() override;
    void OnPlayerRemoved(Player::GumoPlayerBase* player) override;

    // --- Sides, for the manager and the fields -------------------------------------------------
    Player::GumoPlayerBase* GetSidePlayer(uint32_t index, uint32_t side) override;
    bool IsFirstSideActive(uint32_t index) const override;
    [[nodiscard]] bool IsSecondSideActive(uint32_t index) const;
    void SetupSwapSides() override { ApplyStartSide(); }
    [[nodiscard]] Player::GumoPlayerBase* GetActiveSidePlayer(uint32_t index);
    [[nodiscard]] Swap::SwapPlayers* GetPair(uint32_t index) const;
    [[nodiscard]] uint32_t GetSlotOjamaTotal(uint32_t index);

    // --- The swap timer ----------------------------------------------------------------------------
    [[nodiscard]] bool IsBeforeSwapWindow(uint32_t frame) const;
    [[nodiscard]] uint32_t GetSwapInterval() const { return interval_ & 0xFFFF; }
    [[nodiscard]] uint32_t GetSwapFrame(uint32_t side) const { return side < kSides ? swapFrame_[side] : 0; }
    // Online the swap schedule is taken only from frames every machine has simulated the same
    // way: the swap frame from the interval, the next interval from the swap frame, and a
    // frozen field leaves its freeze on a fixed frame however long the display's turn takes
    // on this machine. Offline the display's turn sets the pace.
    [[nodiscard]] static bool UsesAgreedSchedule();
    // The last frozen frame of a side's fields: a turn's length after the swap frame (after
    // frame 0 for the start side's swap, whose turn runs into the first frames of play).
    [[nodiscard]] uint32_t GetSwapEndFrame(uint32_t side) const;
    // A slot's field of a side left its freeze: online the slot's combo starts afresh there.
    void OnSwapFreezeEnded(const Player::GumoPlayerBase* sidePlayer, uint32_t side);
    [[nodiscard]] uint32_t GetSwapCount() const { return swapCount_; }
    [[nodiscard]] uint32_t GetPhase() const { return swapPhase_; }
    [[nodiscard]] uint32_t GetPendingMask() const { return pendingMask_; }
    [[nodiscard]] uint32_t GetRemaining() const { return remaining_; }
    [[nodiscard]] uint32_t GetIntervalStart() const { return intervalStart_; }
    [[nodiscard]] uint8_t GetStartSide() const { return startSide_; }
    // The display reports that a slot's turn of its fields has ended.
    void ClearPlayerFlag(uint32_t index);
    // A slot's pair loses both fields.
    void LoseSlot(uint32_t index);
    // The start side: a pair starting on the four-block side swaps at once.
    void ApplyStartSide();
    void ApplyStartSideOfSlot(uint32_t index);

    // --- Online input -----------------------------------------------------------------------------
    // A slot's sides may step on: offline for the local slot, outside play and while a swap is
    // under way always; otherwise only up to the frame the interval ends on, so that no machine
    // steps a side past the swap point before the swap began.
    [[nodiscard]] bool IsSwapOnlineReady(uint32_t index, uint32_t frame) const;
    // One byte of a remote slot from the relay into its ring; a full ring ends the match by
    // the relay's time-out. Then the slot's readiness flags are refreshed.
    void QueueRemoteInput(uint32_t index);
    // The next byte for a side of a remote slot: the front side takes the ring's next byte, the
    // back side reads 0; nothing while a live slot's ring is empty.
    std::optional<uint8_t> PopRemoteInput(uint32_t index, bool isFront);
    void PushLocalInput(const Player::GumoPlayerBase* player, uint8_t byte);
    // The manager's online pass: a remote pair's byte into its ring; a pair's sides may step to
    // a frame (no further than the swap point before the swap began); while a swap is pending
    // a side waits at its swap frame.
    void TakeSwapRemoteState(uint32_t index) override { QueueRemoteInput(index); }
    bool AllowsSwapFrame(uint32_t index, uint32_t frame) const override { return IsSwapOnlineReady(index, frame); }
    uint32_t GetSwapFrameLimit(uint32_t side) const override;
    // A tick of a slot's fields waiting for its bytes at a swap point; false while they must
    // wait. A slot silent for 10,800 ticks ends the match by the relay's time-out.
    bool CountInputStall(uint32_t index);
    // The slot has no live pair: nothing more comes from it.
    [[nodiscard]] bool IsSlotEnded(uint32_t index) const { return !IsPairLive(index); }
    [[nodiscard]] bool GetReadyFlag(uint32_t index, uint32_t side) const;

    // --- Combo ----------------------------------------------------------------------------------
    // A chain of a side player is about to send its attack; true when it counted into a combo.
    bool UpdateSwapCombo(Player::GumoPlayerBase* player);
    // The attack a side player's chain sends, scaled by the running combo of its position.
    uint32_t ApplySwapCombo(uint32_t attack, Player::GumoPlayerBase* player);
    void ResetCombos();
    [[nodiscard]] const Swap::Combo& GetCombo(uint32_t position) const { return combos_[position % kMaxPlayers]; }

    // --- Music and notices ------------------------------------------------------------------------
    void SwitchSideBgm();
    void UpdatePinchBgm(bool flag);
    [[nodiscard]] uint32_t GetMusicVariant() const { return musicVariant_; }
    void UpdateStageBackground();
    // Once per tick: the notice displays move on (finished ones go, combo counters loop and
    // leave, the count effect follows play).
    void UpdateLayouts();
    void ShowWarning(uint32_t slot, bool show);
    // The warning, countdown and combo counter of a slot go, and its pinch warning.
    void HideSlotNotices(uint32_t slot);
    // The start presentation: the notice of the start side plays its animation, its looping
    // sound runs through the middle of it, and at its end every character names the side.
    void PlaySwapAnimation() override;
    bool ShowShuffleNotice() override;
    [[nodiscard]] int32_t GetShuffleSound() const { return shuffleSound_; }

    // --- Scene side --------------------------------------------------------------------------------
    // The scene's displays of the notices: made at once with the layouts of the player count
    // (an earlier host's are released); null for none. The host stays the scene's.
    void SetNoticeHost(Swap::NoticeHost* host);
    [[nodiscard]] const Swap::NoticeDisplays& GetNotices() const { return notices_; }
    // Which field the slot's swap field display draws larger (kNone without a display).
    [[nodiscard]] virtual FrontSide GetDisplayFront(uint32_t /*index*/) const { return FrontSide::kNone; }
    // The height of a back field's display against a front one's (1 without a scene).
    [[nodiscard]] virtual float GetBackFieldScale() const { return 1.0f; }
    virtual void ShowPinch(uint32_t side, uint32_t slot);
    virtual void StepPinch(uint32_t slot);
    virtual void ResetPinch(uint32_t slot);
    // A slot's front field reached the swap frame: the display starts turning its fields.
    virtual void OnFieldSwapStart(uint32_t index);
    // The display switches a slot's fields at once (a start on the four-block side).
    virtual void SwitchFieldsNow(uint32_t /*index*/) {}
    virtual void StepDisplays() {}
    // The field display task of a side of a slot's pair (null without one).
    [[nodiscard]] virtual TaskBase* GetSideDisplayTask(uint32_t /*index*/, uint32_t /*side*/) const { return nullptr; }
    virtual void SetStageBackground(uint32_t look);

protected:
    [[nodiscard]] uint32_t PlayerCount() const;
    [[nodiscard]] bool IsPairLive(uint32_t index) const;

private:
    void ApplySetsAndPoints();
    void UpdateCountdown();
    void BeginSwap();
    void StartInterval();
    void ExpireCombos();
    [[nodiscard]] uint32_t FpsForCombo() const;
    [[nodiscard]] uint32_t FrameOfSlot(uint32_t index);

    std::array<Swap::SwapPlayers*, kMaxPlayers> pairs_{};
    uint8_t startSide_ = 0;
    uint32_t swapPhase_ = kPhaseCountdown;
    uint32_t pendingMask_ = 0;
    uint32_t remaining_ = 0;
    uint32_t intervalStart_ = 0;
    uint32_t interval_ = 0;
    uint32_t swapCount_ = 0;
    uint32_t swapFrame_[kSides] = {};
    uint8_t countdownShown_ = 0;
    void ReportSwapTimeout();

    std::array<Swap::InputRing, kMaxPlayers> inputRings_{};
    uint8_t readyFlags_[kSides][kMaxPlayers] = {};
    std::array<Swap::Combo, kMaxPlayers> combos_{};
    // Per player index, the front frame + 1 of the last combo bonus (0 none): the bonus comes
    // once a frame, which is once a tick offline, and online also for a remote slot that
    // catches up several frames in one tick.
    uint32_t comboBonusFrame_[kMaxPlayers] = {};
    uint32_t musicVariant_ = kMusicBlob;
    uint32_t musicHold_ = 0;
    uint32_t blobBgmTime_ = 0;
    uint32_t klotanBgmTime_ = 0;
    uint8_t lastBlobFront_ = 1;
    int32_t shuffleSound_ = kNoSound;
    bool listening_ = false;
    RuleExchangeReceiver relayReceiver_{this};
    Swap::NoticeDisplays notices_;
};

// The swap mode of a match without a scene: each slot's display is a plain record of the side
// in front, and a turn of the fields takes its two stages of 15 frames before it completes.
class HeadlessSwapMode final : public SwapMode {
public:
    using SwapMode::SwapMode;
    [[nodiscard]] FrontSide GetDisplayFront(uint32_t index) const override;
    void OnFieldSwapStart(uint32_t index) override;
    void SwitchFieldsNow(uint32_t index) override;
    void StepDisplays() override;
    [[nodiscard]] uint32_t GetTurnsCompleted() const { return turnsCompleted_; }

private:
    FrontSide front_[kMaxPlayers] = {FrontSide::kBlob, FrontSide::kBlob, FrontSide::kBlob, FrontSide::kBlob};
    uint32_t turnTicks_[kMaxPlayers] = {};
    uint32_t turnsCompleted_ = 0;
};

}  // namespace Gumo::GameMode
