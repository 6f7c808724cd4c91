#pragma once
#include <cstdint>

#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/klotan/field/klotan_field_classic.h"

namespace Gumo::GameMode::Swap {

// The link between the two inner fields of one slot. Either side forgets the other when it
// goes, so neither field ever reaches a deleted one.
class SwapSiblingLink {
public:
    explicit SwapSiblingLink(Field::GumoFieldBase* owner) : owner_(owner) {}
    ~SwapSiblingLink() { Leave(); }
    SwapSiblingLink(const SwapSiblingLink&) = delete;
    SwapSiblingLink& operator=(const SwapSiblingLink&) = delete;

    void Join(SwapSiblingLink& other);
    [[nodiscard]] Field::GumoFieldBase* GetSiblingField() const { return peer_ ? peer_->owner_ : nullptr; }

private:
    void Leave();

    Field::GumoFieldBase* owner_;
    SwapSiblingLink* peer_ = nullptr;
};

// An inner field of a swap slot over the classic field of its rule set. At the swap frame of
// its side it freezes (no phase or turn runs, only its frame counts), tells the mode when it is
// the front field, and waits until the display has turned the slot's fields and acknowledged.
// At the back it takes no new piece; in the last frames before a swap no field does.
template <typename ClassicField>
class SwapFieldBase : public ClassicField {
public:
    SwapFieldBase(Player::GumoPlayerBase* player, uint32_t width, uint32_t height, uint32_t side);

    bool Step() override;
    void Lose() override;
    void RequestPiece() override;
    // A landed piece that starts no chain is taken out again when the field is at the back.
    void BeginResolve() override;
    // Skipped once after a discarded piece; a back field goes on to the turn end, past the
    // garbage phases.
    void PhaseAllClearCheck() override;
    // At the back a brain's piece is let go without control: it falls as it is.
    void TurnStageControl() override;
    void ReportChainStep(Vec2 position, uint32_t count) override;
    // The cut-in of an erase step only for the field in front.
    void ReportEraseStep(uint32_t a, uint32_t b, uint32_t attackLevel) override;
    void SendChainAttack() override;
    uint32_t AdjustChainAttack(uint32_t units) override;
    uint32_t GetPlayerGauge() const override;
    // A won field stops on either side; only the field in front shows the win.
    void ReportWin() override;
    // Online a step waits for the other side players of the match (this field's side counts
    // in side-player order); offline it always goes on.
    bool SyncPoint(uint32_t window) override;
    bool SyncPoint2(uint32_t window, uint32_t value) override;
    // Attack levels of an amount over the swap thresholds 0, 3, 9, 15, 25, 50, 100, 200, 400,
    // 800, 1600.
    uint32_t GetEntertainmentLevel(uint32_t value, uint32_t* threshold, uint32_t* remainder) override;
    // An observer leaves both fields of the slot: a projectile may watch either side.
    void RemoveStepObserver(Field::StepObserver* observer) override;
    // At the back the collapsing field reads the height of the back field's display.
    void UpdateLoseCountdown() override;
    // Online: the field's step waits for the other machines at the swap point, for the other
    // side of its slot, and for the bytes of a remote slot whose front piece has landed.
    bool CheckOnlineReady() override { return IsOnlineStepReady(true); }
    // The same readiness whatever the side in front (the mode keeps it per slot).
    [[nodiscard]] bool CanStepOnline() { return IsOnlineStepReady(false); }

    void RequestSwap();
    // True the first time after a request; false when it was acknowledged already.
    bool AcknowledgeSwap();
    [[nodiscard]] bool IsSwapPending() const { return swapPending_ != 0; }
    [[nodiscard]] bool IsFrozenForSwap() const { return swapPending_ != 0 && swapStage_ != 0; }
    // The slot's display draws this field larger (always, without a swap mode).
    [[nodiscard]] bool IsFront() const;
    [[nodiscard]] uint32_t GetSide() const { return side_; }
    [[nodiscard]] uint32_t GetSwapCountOfField() const { return swapCountOfField_; }
    // The player frame of the last frozen step of the field's latest swap (0 before any).
    [[nodiscard]] uint32_t GetFreezeEndFrame() const { return freezeEndFrame_; }
    [[nodiscard]] bool IsAllClearCheckArmed() const { return allClearCheck_ != 0; }
    [[nodiscard]] SwapSiblingLink& GetSiblingLink() { return sibling_; }

protected:
    // Nothing in front or when the field holds something to erase; otherwise the landed piece
    // leaves the field with the vanish effect and the next all-clear check is skipped.
    virtual void DiscardLandedPiece() = 0;
    void SkipNextAllClearCheck() { allClearCheck_ = 0; }

private:
    void Freeze();
    void PostStep();
    bool IsOnlineStepReady(bool asFrontField);

    uint32_t side_;
    uint8_t swapPending_ = 0;
    uint8_t swapAcknowledged_ = 0;
    uint32_t swapCountOfField_ = 0;
    uint32_t swapStage_ = 0;
    uint32_t freezeEndFrame_ = 0;
    uint8_t allClearCheck_ = 1;
    // The pinch shake's own generator: the shake is for the eye and must not draw from the
    // match's numbers.
    uint32_t shakeRandom_ = 0x5A5Au;
    SwapSiblingLink sibling_{this};
};

extern template class SwapFieldBase<Field::GumoFieldClassic>;
extern template class SwapFieldBase<::Klotan::Field::KlotanFieldClassic>;

// The blob field of a swap slot (6 x 12).
class SwapGumoField final : public SwapFieldBase<Field::GumoFieldClassic> {
public:
    using SwapFieldBase::SwapFieldBase;
    void ReportEraseEffect(uint32_t targetSeat, uint32_t chain, uint32_t amount, bool direct) override;
    void OnAllClear() override;
    // The vanish effect for each part of the current piece.
    void RequestPieceVanish();

protected:
    void DiscardLandedPiece() override;
};

// The four-block field of a swap slot (10 x 40). Its clears score as at level 3 whatever its
// fall level: a plain single is worth 300, a plain four-line clear 2,400.
class SwapKlotanField final : public SwapFieldBase<::Klotan::Field::KlotanFieldClassic> {
public:
    static constexpr uint32_t kScoreLevel = 3;

    using SwapFieldBase::SwapFieldBase;
    uint32_t GetScoreLevel(uint32_t /*level*/) const override { return kScoreLevel; }
    // Line attacks and their garbage steps from the swap tables.
    uint32_t GetBaseLineAttack(uint32_t lines, bool spin, bool backToBack, uint32_t combo,
                               uint32_t tableKind) const override;
    uint32_t GetAttackStep(uint32_t lines) const override;
    void ReportEraseEffect(uint32_t targetSeat, uint32_t chain, uint32_t amount, bool direct) override;
    // The clear effects: the field in front shows them; at the back only what the player must
    // still notice (a back-to-back cue, the swap's perfect-clear notice).
    void RequestHardDropEffect() override;
    void RequestBlockDropEffect() override;
    void RequestLineEraseEffect(int32_t runLength, int32_t topRow) override;
    void RequestClearCutIn(int32_t comboMinusOne, uint32_t value, uint32_t lines) override;
    void StartSpinEffect(uint32_t lines) override;
    void StartBackToBackEffect() override;
    void StartPerfectClearEffect(uint32_t lines) override;
    void StartRenEffect(uint32_t value) override;

protected:
    void DiscardLandedPiece() override;
};

// The field the manager sees for a swap slot: it never steps itself and answers for both inner
// fields (either one over, lost or finished is the slot's).
class SwapFieldManager final : public Field::GumoFieldBase {
public:
    SwapFieldManager(Player::GumoPlayerBase* pair, SwapGumoField* blobField, SwapKlotanField* klotanField);

    bool Step() override { return false; }
    void Start() override;
    void Hold() override;
    void Lose() override;
    void RestartOrEnd() override;
    void SetSuspended(bool on) override;
    void EndTurn(bool requestNext) override;
    void ConfirmSync() override;
    bool IsOver() const override;
    bool IsLostWaiting() const override;
    bool IsFinished() const override;
    bool IsStopped() const override;
    bool IsEndReady() const override;
    uint8_t GetBestChain() const override;
    uint16_t GetAllClearCount() const override;

    [[nodiscard]] SwapGumoField* GetBlobField() const { return blobField_; }
    [[nodiscard]] SwapKlotanField* GetKlotanField() const { return klotanField_; }

private:
    SwapGumoField* blobField_;
    SwapKlotanField* klotanField_;
};

}  // namespace Gumo::GameMode::Swap
