#pragma once
#include <cstdint>

#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/rules/cast_cache.h"

namespace Gumo::Fire {
class IManager;
}
#include "src/game/gumo/effect/effect_base.h"

namespace Klotan {
class KlotanPiece;
class KlotanPlayfield;
namespace Obj {
class FallMinoObj;
}
namespace Operate {
class Base;
}
namespace Field {

// What the next queue hands to SpawnPiece.
struct PieceRecord {
    int32_t type = 0;
    int32_t extra = -1;
};

// Hold exchange results.
constexpr uint8_t kHoldNone = 0;
constexpr uint8_t kHoldStored = 1;   // the piece went on hold and nothing came back
constexpr uint8_t kHoldSwapped = 2;  // the piece was swapped with the held one

// Entry flags of the attack record's per-clear entries.
constexpr uint16_t kEntryLines[5] = {0, 0x100, 0x200, 0x400, 0x800};
constexpr uint16_t kEntrySpinLines[4] = {0, 0x1000, 0x2000, 0x4000};
constexpr uint16_t kEntryPerfectClear = 0x8000;

// Action-log kinds of the four-block field.
constexpr uint8_t kActionComboFirst = 10;
constexpr uint8_t kActionComboLater = 11;
constexpr uint8_t kActionComboEnded = 12;
constexpr uint8_t kActionAttackOffset = 13;
constexpr uint8_t kActionFieldEvent1 = 14;
constexpr uint8_t kActionFieldEvent2 = 15;
constexpr uint8_t kActionPerfectClear = 18;

// The four-block game's field. It keeps the base's task, field states, turn stages and
// resolution phases, but a playfield model and the current piece model are the authority of
// the game: the piece operation moves the piece through the services below, and the field
// reacts at lock time, in the resolution phases and when garbage arrives.
class KlotanFieldClassic : public Gumo::Field::GumoFieldBase {
public:
    static constexpr int32_t kPlayfieldWidth = 10;
    static constexpr int32_t kPlayfieldHeight = 40;
    static constexpr int32_t kVisibleHeight = 20;
    static constexpr int32_t kSpawnColumn = 4;
    static constexpr int32_t kSpawnRow = 20;
    static constexpr int32_t kFirstHiddenRow = 20;
    static constexpr int32_t kBagCount = 9;
    static constexpr int32_t kBagSize = 7;
    static constexpr uint16_t kTotalLinesWrap = 60000;

    KlotanFieldClassic(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height);
    // The four-block attacks in place of the blob ones, its pieces and the lists of entries
    // a held attack and its copies grow to.
    [[nodiscard]] std::span<const std::size_t> ChainStepWorkSizes() const final;
    ~KlotanFieldClassic() override;

    // --- Base operations -----------------------------------------------------------------
    void Start() override;
    void Lose() override;
    void StartEntry() override;
    void EraseAllOjama() final;
    uint32_t GetFieldType() const final { return 1; }
    // Only the lower twenty of the forty rows are shown: the field turns about those.
    float GetLayoutRows() const final { return static_cast<float>(kVisibleHeight); }
    bool IsCellEmpty(int32_t column, int32_t row) const final;
    bool IsToppedOut() const override;
    bool FindErasable(bool checkOnly) final;
    void LoadPattern(const uint32_t* codes) final;
    void DropOjama(uint16_t kind, uint16_t max) final;
    void AddChainEffect(const Gumo::ChainAttackRecord& record, uint32_t wait) override;
    void ScoreChainStep() override;
    void SendChainAttack() override;
    void ReportEraseEffect(uint32_t targetSeat, uint32_t chain, uint32_t amount, bool direct) override;
    void PhaseAllClearCheck() override;
    void OnChainEnd() override;
    void EndTurn(bool requestNext) final;
    void LevelUp() final;
    void ApplyFallLevel(uint32_t level) override;
    void ClearForRestart() final;
    void OnFieldEvent(uint32_t kind, int32_t value) final;
    void BindCellObject(Gumo::Field::Cell* cell, Gumo::Obj::GumoObjBase* obj) final;
    void TurnStageStart() override;
    void TurnStageControl() override;
    uint32_t GetSpawnColumn() const final { return kSpawnColumn; }
    void PhaseFallEnd() override;
    void PhaseSpecial() override;
    void ApplyTunables() final;
    void DropStoredPattern() final;
    void SetFallLevelFromRecord(const uint8_t* record) final;
    virtual int32_t GetFirstHiddenRow() const final { return kFirstHiddenRow; }
    virtual Gumo::Fire::IManager* GetFireManager() const final;

    // --- Models and their queries ---------------------------------------------------------
    KlotanPiece* GetCurrentPiece() const { return current_; }
    KlotanPiece* GetHeldPiece() const { return held_; }
    KlotanPiece* GetLastPlacedPiece() const { return lastPlaced_; }
    KlotanPlayfield* GetPlayfield() const { return playfield_; }
    void ClearBlockOut() { blockOut_ = 0; }
    void SetGroundedRotation(bool on) { groundedRotation_ = on ? 1 : 0; }
    bool IsGroundedRotation() const { return groundedRotation_ != 0; }
    uint32_t GetHeldAttackUnits() const;
    void ApplyStateRecord(const uint8_t* record);
    // The two 16-bit values of the last settings record applied (0 before any).
    uint16_t GetSettingsValue(int32_t i) const { return i == 0 || i == 1 ? settingsValues_[i] : 0; }

    // --- New operations -------------------------------------------------------------------
    // Marks (or, on a dry run, only lists) the full rows; answers whether any was full.
    virtual bool MarkFullRows(bool dryRun, int32_t* rowList);
    virtual Obj::FallMinoObj* CreateFallingBlockObject(int32_t column, int32_t row, int32_t value, float delay) final;
    virtual void RequestHardDropEffect();
    // The effect of the current piece coming to rest in the playfield.
    virtual void RequestBlockDropEffect();
    virtual void RequestLineEraseEffect(int32_t runLength, int32_t topRow);
    virtual void SetPlayfieldCell(int32_t column, int32_t row, int32_t value) final;
    virtual void RequestClearCutIn(int32_t comboMinusOne, uint32_t value, uint32_t lines);
    virtual void SetColorFlagSetting(bool on) final { colorFlagSetting_ = on ? 1 : 0; }
    virtual void StartSpinEffect(uint32_t lines);
    virtual void StartMiniSpinEffect(uint32_t lines);
    virtual void StartBackToBackEffect();
    virtual void RequestTokotonClear();
    virtual void StartPerfectClearEffect(uint32_t lines);
    virtual void StartRenEffect(uint32_t value);
    virtual void StartLevelUpEffect();
    virtual void ComputeAttackFromScore(uint32_t* units, uint32_t* lines, uint32_t* altLines, uint32_t clearLines) final;
    virtual void ComputeLineClearAttack(uint32_t* units, uint32_t* lines, uint32_t* altLines, uint32_t clearLines,
                                        bool spin, bool backToBack, uint32_t combo) final;
    virtual void UpdateBackToBack();
    virtual uint32_t GetScoreLevel(uint32_t level) const { return level == 0 ? 1 : level; }
    virtual uint32_t GetComboScale(uint32_t combo, uint32_t factor) const final;
    virtual bool HasGarbage() const;
    virtual void ResetBags() final;
    virtual void RequestRuffling(uint32_t value);
    virtual void PushGarbageRows(int32_t count);
    virtual void OnPlayfieldEmptied() final {}
    virtual bool IsPlayfieldEmpty() const final;
    virtual void RefillBag();
    // Called after every clear, before the attack is delivered (the marathon rises levels).
    virtual void OnAfterClear() {}

    // --- Services of the piece operation (nothing without a current piece) ---------------
    bool StepPieceDown();
    bool MovePieceToColumn(int32_t column);
    // Answers the sound entry of the turn: 38 for a turn into a T-spin, else 32.
    uint32_t RotatePiece(int32_t direction);
    void SetPieceRotation(int32_t rotation);
    void ResetPieceToSpawn();
    uint8_t HoldPiece();
    void HardDropLock();
    void LockInPlace();
    // Whether the current piece rests on the stack (one row lower collides); false without
    // a piece. The operation asks several times a tick while the piece mostly stands still,
    // so the answer is kept for the piece's type and place until it moves or a cell changes.
    bool IsPieceGrounded() const;

    // --- Spawning and bags ----------------------------------------------------------------
    void SpawnPiece(const PieceRecord& record, bool discard);
    int32_t TakeNextFromBag();
    // Writes a list of piece types into the current bag (a fixed list of the next queue).
    void WriteIntoBag(const int32_t* types, int32_t count);
    const int32_t* GetBag(int32_t index) const { return bags_[index]; }
    int32_t GetBagIndex() const { return bagIndex_; }

    // --- Spins, scoring and attack --------------------------------------------------------
    // 0 none, 1 T-spin, 2 mini T-spin.
    uint32_t DetectTSpin() const;
    void ScoreLineClear();
    void FlushHeldAttack();
    void SetAttackHold(bool on);
    bool IsAttackHold() const { return attackHold_ != 0; }
    virtual uint32_t GetBaseLineAttack(uint32_t lines, bool spin, bool backToBack, uint32_t combo,
                                       uint32_t tableKind) const;
    uint32_t ConvertAttack(uint32_t value) const;
    virtual uint32_t GetAttackStep(uint32_t lines) const;
    void FillClearRecord(Gumo::ActionRecord* record, uint8_t kind, uint32_t value);

    // --- Services for other rules ---------------------------------------------------------
    void ChangeCurrentPiece(int32_t type);
    void RemoveBottomRows(int32_t rows);
    int32_t CountGarbageRows() const;
    bool IsDangerous(bool inDanger) const;
    bool IsOperateIdle() const;
    void SetClearedRows(const int32_t* rows, int32_t count);
    void DeleteCurrentPiece();
    void DeleteLastPlacedPiece();
    // Removes the rows marked removed; answers how many and whether any moved cell was filled.
    int32_t CollapseRemovedRows(bool* movedFilled);

    // --- State queries --------------------------------------------------------------------
    uint8_t GetLinesCleared() const { return linesCleared_; }
    uint8_t GetHoldState() const { return holdState_; }
    uint8_t GetComboCount() const { return comboCount_; }
    bool IsBackToBack() const { return backToBack_ != 0; }
    bool IsBlockOut() const { return blockOut_ != 0; }
    bool IsTSpin() const { return tSpin_ != 0; }
    bool IsMiniTSpin() const { return miniTSpin_ != 0; }
    uint16_t GetTotalLines() const { return totalLines_; }
    void SetTotalLines(uint16_t lines) { totalLines_ = lines; }
    uint32_t GetLineScoreSum() const { return lineScoreSum_; }
    uint32_t GetFourLineClears() const { return fourLineClears_; }
    uint32_t GetBackToBackClears() const { return backToBackClears_; }
    uint32_t GetPerfectClears() const { return perfectClears_; }
    uint32_t GetTSpinCount() const { return tSpinCount_; }
    uint32_t GetClearsByType(int32_t type) const { return type >= 0 && type < 7 ? clearsByType_[type] : 0; }
    uint32_t GetRotationCount(bool clockwise) const { return clockwise ? clockwiseRotations_ : counterRotations_; }
    uint8_t GetHighestCombo() const { return highestCombo_; }
    uint8_t GetBackToBackRun() const { return backToBackRun_; }
    uint8_t GetBestBackToBackRun() const { return bestBackToBackRun_; }
    uint8_t GetBackToBackChain() const { return backToBackChain_; }
    uint8_t GetSpinLineCount() const { return spinLines_; }
    uint8_t GetHighestAltAttack() const { return highestAltAttack_; }
    uint32_t GetShownAttack() const { return shownAttack_; }
    int32_t GetHoleContinuity() const { return holeContinuity_; }
    int32_t GetFirstClearedCell() const { return firstClearedCell_; }
    int32_t GetClearedRowCount() const { return clearedRowCount_; }
    float GetClearedRow(int32_t i) const { return i >= 0 && i < clearedRowCount_ ? clearedRows_[i].row : 0.0f; }
    uint8_t GetTrophyFlag(int32_t i) const { return i == 0 ? trophy35_ : trophy36_; }
    bool LastClearWasBackToBack() const { return lastClearBackToBack_ != 0; }
    void SetSkillFlag(bool on) { skillFlag_ = on ? 1 : 0; }
    uint32_t GetLinesPerLevel() const { return linesPerLevel_; }
    uint8_t GetSpeedLevel() const { return speedLevel_; }
    int32_t GetRowsRaised() const { return rowsRaised_; }
    const Gumo::ChainAttackRecord& GetHeldAttack() const { return heldAttack_; }
    Gumo::Vec2 GetEffectAnchor() const { return effectAnchor_; }
    uint8_t GetRiseRowIndex() const { return riseRowIndex_; }
    // The alpha the block layer draws garbage cells with (255 normally).
    uint8_t GetGarbageAlpha() const { return garbageAlpha_; }
    void SetGarbageAlpha(uint8_t alpha) { garbageAlpha_ = alpha; }

protected:
    // The attack record of a clear.
    Gumo::ChainAttackRecord MakeAttackRecord(uint32_t units, uint32_t lines, uint32_t altLines, uint16_t flags) const;
    void DeliverRecord(const Gumo::ChainAttackRecord& record, uint32_t wait, bool offsetting);
    void HoldRecord(const Gumo::ChainAttackRecord& record);
    void PlayHeldCue();
    uint32_t AttackWait() const;
    uint32_t ClearKind() const;
    void LogAction(uint8_t kind, uint32_t value);
    void ApplyLockSpin();
    void ShuffleBag(int32_t* bag, bool matchRandom);
    Gumo::Effect::Base* CurrentEffect() const;
    // The back-to-back, T-spin and combo displays: asked for once and kept.
    static constexpr uint32_t kDisplayBackToBack = 0;
    static constexpr uint32_t kDisplaySpin = 1;
    static constexpr uint32_t kDisplayRen = 2;
    Gumo::Effect::Base::ClearDisplay* KeptDisplay(uint32_t which);
    // One row of a rise pattern: codes 0 empty, 1..8 a cell of value code - 1; answers
    // whether the row holds a filled cell.
    bool DecodeRiseRow(const uint8_t* codes, int32_t* cells) const;
    // The rise pattern of the special phase (20 rows of 10 codes, first row highest), or null.
    virtual const uint8_t* GetSpecialRisePattern() const final;
    // The fall tick of a speed level 0..15.
    static float GravityTick(uint32_t speedLevel);

    uint8_t linesCleared_ = 0;
    uint8_t garbageAlpha_ = 255;
    uint8_t attackHold_ = 0;
    Gumo::ChainAttackRecord heldAttack_;
    uint8_t heldHasEntries_ = 0;
    uint8_t holdState_ = kHoldNone;
    int32_t bags_[kBagCount][kBagSize] = {};
    int32_t bagIndex_ = 0;
    int32_t firstClearedCell_ = -1;
    uint8_t lastPlacementMarker_ = 255;
    uint32_t lineScoreSum_ = 0;
    uint32_t fourLineClears_ = 0;
    uint32_t backToBackClears_ = 0;
    uint8_t trophy35_ = 0;
    uint8_t trophy36_ = 0;
    uint32_t perfectClears_ = 0;
    uint32_t tSpinCount_ = 0;
    uint32_t clearsByType_[7] = {};
    uint32_t counterRotations_ = 0;
    uint32_t clockwiseRotations_ = 0;
    struct ClearedRow {
        int32_t zero = 0;
        float row = 0.0f;
    };
    ClearedRow clearedRows_[10];
    int8_t clearedRowCount_ = 0;
    KlotanPlayfield* playfield_ = nullptr;
    // The last grounded answer and what it was worked out for.
    struct GroundedAnswer {
        uint64_t cellChanges = 0;
        int32_t type = 0;
        int32_t column = 0;
        int32_t row = 0;
        int32_t rotation = 0;
        bool known = false;
        bool grounded = false;
    };
    mutable GroundedAnswer groundedAnswer_;
    // Whether the kept grounded answer was worked out for the piece's type and place on the
    // cells as they are.
    bool KeepsGroundedAnswerFor(const KlotanPiece& piece) const;
    KlotanPiece* current_ = nullptr;
    KlotanPiece* held_ = nullptr;
    KlotanPiece* lastPlaced_ = nullptr;
    uint8_t discardLast_ = 0;
    int32_t rowsRaised_ = 0;
    uint8_t comboCount_ = 0;
    uint8_t backToBack_ = 0;
    uint8_t groundedRotation_ = 0;
    uint8_t tSpin_ = 0;
    uint8_t miniTSpin_ = 0;
    uint8_t tSpinLog_ = 0;
    uint8_t miniTSpinLog_ = 0;
    uint16_t totalLines_ = 0;
    uint8_t lastClearBackToBack_ = 0;
    uint8_t blockOut_ = 0;
    uint8_t colorFlagSetting_ = 0;
    uint8_t highestCombo_ = 0;
    uint8_t backToBackChain_ = 0;
    uint8_t backToBackRun_ = 0;
    uint8_t bestBackToBackRun_ = 0;
    uint8_t spinLines_ = 0;
    uint8_t highestAltAttack_ = 0;
    int32_t holeContinuity_ = -1;
    ParamEdit::TunableEntries<1> holeTunable_;
    uint32_t shownAttack_ = 0;
    uint8_t skillFlag_ = 0;
    uint16_t settingsValues_[2] = {};
    Gumo::Effect::Base::ClearDisplay* displays_[3] = {nullptr, nullptr, nullptr};
    Gumo::Effect::Base* displaysOwner_ = nullptr;

    // Levels and speed.
    uint32_t linesPerLevel_ = 0;
    uint8_t speedLevel_ = 0;

    // Turn bookkeeping.
    int32_t blockOutWait_ = -1;  // the one-shot pause before a blocked-out field tops out
    uint8_t riseRowIndex_ = 0;
    uint32_t riseCalls_ = 0;
    Gumo::Vec2 effectAnchor_;
    // The player's piece operation as a four-block one, cast once per operation object (the
    // turn stages ask for it every frame).
    Gumo::CastCache<Operate::Base> operateCast_;
    [[nodiscard]] Operate::Base* KlotanOperate();
};

}  // namespace Field
}  // namespace Klotan
