#pragma once
#include <array>
#include <cstdint>

#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/mode/party_field_items.h"

class TaskBase;

namespace Gumo::GameMode::Party {

// The four-block field of the party game: items are 2x2 blocks written into the playfield and
// used when a cleared row holds one of their cells; a top-out knocks the player out and the
// field plays on; the party rules score and attack with their own tables.
class PartyKlotanField final : public Klotan::Field::KlotanFieldClassic, public PartyItemFieldHooks {
public:
    static constexpr uint32_t kDropColumns = 9;
    static constexpr uint32_t kMaxAnchors = 10;
    static constexpr int32_t kSpecialPiecesOfItem = 7;
    static constexpr int32_t kRepeatedPiecesOfItem = 5;

    static constexpr uint32_t kItemBlockSlots = 36;

    struct Anchor {
        int8_t column = 0;
        int8_t row = 0;
    };

    // An item block lying in the playfield, followed by its glitter display. `row` is the
    // display row of its upper cells (0 the top visible row); `pendingShift` rows are moved
    // down at the next step.
    struct ItemBlockEntry {
        TaskBase* glitter = nullptr;
        int32_t column = 0;
        int32_t row = 0;
        int32_t pendingShift = 0;
        uint8_t active = 0;
    };

    PartyKlotanField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    [[nodiscard]] PartyFieldItems* Items() override { return &items_; }

    // --- Field ---------------------------------------------------------------------------
    bool Step() override;
    void Start() override;
    void Lose() override;
    void Reset() override;
    void RestartOrEnd() override;
    void StartEntry() override;
    void UpdateEntryAnimation() override;
    void ApplyFallLevel(uint32_t level) override;
    void RequestPiece() override;
    void RunPhases() override;
    void PhaseFallEnd() override;
    void PhaseAllClearCheck() override;
    void PhaseOjamaCheck() override;
    void TurnEnd() override;
    void OnStepBeforePhases() override;
    void OnStepAfterTurns() override;
    bool CheckOnlineReady() override;
    void ReportEraseStep(uint32_t a, uint32_t b, uint32_t attackLevel) override;
    bool MarkFullRows(bool dryRun, int32_t* rowList) override;
    // A falling item block rests on the playfield cells under either of its columns.
    bool IsSupported(Gumo::Obj::GumoObjBase* obj) const override;
    // Item blocks that came to rest are written into the playfield.
    void ScanGrid() override;
    void PushGarbageRows(int32_t count) override;
    void ScoreChainStep() override;
    uint32_t GetScoreLevel(uint32_t /*level*/) const override { return 2; }
    uint32_t GetBaseLineAttack(uint32_t lines, bool spin, bool backToBack, uint32_t combo,
                               uint32_t tableKind) const override;
    uint32_t GetAttackStep(uint32_t value) const override;

    // --- Items ---------------------------------------------------------------------------
    void DropItem(uint32_t kind) override;
    [[nodiscard]] uint32_t CountItems() const override;
    void RemoveItemDisplays() override;
    void EndNextEffect() override;
    [[nodiscard]] bool HasGoodRuleSetEffect() const override;
    [[nodiscard]] bool HasBadRuleSetEffect() const override;
    bool ApplyRuleSetItem(uint32_t kind) override;
    void ClearGarbage() override;
    [[nodiscard]] uint32_t SpeedUpFallLevel() const override;

    void GiveSpecialPieces(int32_t count);
    void RepeatNextPiece(int32_t count);
    // The full rows' item blocks: their kinds are held and their anchors recorded.
    void CollectItemsFromRows();
    // The collected blocks leave the playfield and their kinds are used, once each.
    void UseCollectedItems();
    [[nodiscard]] uint32_t GetAnchorCount() const { return anchorCount_; }
    [[nodiscard]] const std::array<ItemBlockEntry, kItemBlockSlots>& GetItemBlocks() const { return itemBlocks_; }
    // Garbage cells are hidden while a collected field clear waits to take them away.
    [[nodiscard]] bool IsFieldClearPending() const { return fieldClearPending_ != 0; }

private:
    // False when the column pair gives no place for a block this phase.
    [[nodiscard]] bool IsItemColumnAcceptable(int32_t column, bool needFlat) const;
    // Every resting item object's block goes into the playfield, followed by a glitter.
    void SettleItemBlocks();
    void RecordItemBlock(uint32_t kind, int32_t column, int32_t row);
    // A block whose upper cells lie in playfield row `upperRow` is followed by a glitter.
    void TrackItemBlock(int32_t code, int32_t column, int32_t upperRow);
    void MoveItemBlockGlitters();
    // The blocks wholly above a removed playfield row move down one row at the next step.
    void ShiftItemBlocksAbove(int32_t row);
    void OnRowsRemoved();
    void RemoveItemBlockAt(int32_t column, int32_t row);

    PartyFieldItems items_;
    uint32_t dropColumnIndex_ = 0;
    std::array<int32_t, 2> lastItemColumns_ = {-1, -1};
    std::array<Anchor, kMaxAnchors> anchors_{};
    uint32_t anchorCount_ = 0;
    std::array<ItemBlockEntry, kItemBlockSlots> itemBlocks_{};
    uint8_t itemBlockHead_ = 0;
    uint8_t itemBlockCount_ = 0;
    uint8_t fieldClearPending_ = 0;
};

}  // namespace Gumo::GameMode::Party
