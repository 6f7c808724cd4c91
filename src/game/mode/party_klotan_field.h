#pragma once
#include <array>
#include <cstdint>

#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/mode/party_field_items.h"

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

    struct Anchor {
        int8_t column = 0;
        int8_t row = 0;
    };

    PartyKlotanField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    [[nodiscard]] PartyFieldItems* Items() override { return &items_; }

    // --- Field ---------------------------------------------------------------------------
    bool Step() override;
    void Start() override;
    void Lose() override;
    void RestartOrEnd() override;
    void StartEntry() override;
    void ApplyFallLevel(uint32_t level) override;
    void RequestPiece() override;
    void PhaseAllClearCheck() override;
    void PhaseOjamaCheck() override;
    void TurnEnd() override;
    void OnStepBeforePhases() override;
    void OnStepAfterTurns() override;
    void ReportEraseStep(uint32_t a, uint32_t b) override;
    bool MarkFullRows(bool dryRun, int32_t* rowList) override;
    void ScoreChainStep() override;
    uint32_t GetScoreLevel(uint32_t /*level*/) const override { return 2; }
    uint32_t GetBaseLineAttack(uint32_t lines, bool spin, bool backToBack, uint32_t combo,
                               uint32_t tableKind) const override;
    uint32_t GetAttackStep(uint32_t value) const override;

    // --- Items ---------------------------------------------------------------------------
    void DropItem(uint32_t kind) override;
    [[nodiscard]] uint32_t CountItems() const override;
    void RemoveItemDisplays() override {}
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

private:
    // False when the column pair gives no place for a block this phase.
    [[nodiscard]] bool IsItemColumnAcceptable(int32_t column, bool needFlat) const;
    void PlaceItemBlock(uint32_t kind, int32_t column);
    void RecordItemBlock(uint32_t kind, int32_t column, int32_t row);

    PartyFieldItems items_;
    uint32_t dropColumnIndex_ = 0;
    std::array<int32_t, 2> lastItemColumns_ = {-1, -1};
    std::array<Anchor, kMaxAnchors> anchors_{};
    uint32_t anchorCount_ = 0;
};

}  // namespace Gumo::GameMode::Party
