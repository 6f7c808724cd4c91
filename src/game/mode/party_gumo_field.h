#pragma once
#include <array>
#include <cstdint>

#include "src/game/blob_rules/field/gumo_field_ice.h"
#include "src/game/mode/party_field_items.h"

namespace Gumo::GameMode::Party {

// The blob field of the party game: item blobs drop in the garbage phase and are used when a
// chain erases them; a top-out knocks the player out and the field plays on; the freeze item
// turns the field to ice row by row, and the single-colour item deals one-colour pieces.
class PartyGumoField final : public Field::Ice, public PartyItemFieldHooks {
public:
    static constexpr int8_t kSingleColorPieces = 7;

    PartyGumoField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height, int32_t iceStrength);

    [[nodiscard]] PartyFieldItems* Items() override { return &items_; }

    // --- Field ---------------------------------------------------------------------------
    bool Step() override;
    void Start() override;
    void Lose() override;
    void RestartOrEnd() override;
    void StartEntry() override;
    void Reset() override;
    void ReportEraseStep(uint32_t a, uint32_t b, uint32_t attackLevel) override;
    void ApplyFallLevel(uint32_t level) override;
    uint32_t GetEntertainmentLevel(uint32_t value, uint32_t* threshold, uint32_t* remainder) override;
    void BeginResolve() override;
    void RequestPiece() override;
    void EraseOjamaInCell(Field::Cell* cell) override;
    void RunPhases() override;
    void PhaseFallEnd() override;
    void PhaseAllClearCheck() override;
    void PhaseOjamaCheck() override;
    bool PhaseTurnEndCheck() override;
    void TurnEnd() override;
    void OnStepBeforePhases() override;
    void OnStepAfterTurns() override;
    bool CheckOnlineReady() override;

    // --- Items ---------------------------------------------------------------------------
    void DropItem(uint32_t kind) override;
    [[nodiscard]] uint32_t CountItems() const override;
    void RemoveItemDisplays() override;
    void EndNextEffect() override { freezeRequested_ = 0; }
    [[nodiscard]] bool HasGoodRuleSetEffect() const override { return singleColorLeft_ > 0; }
    [[nodiscard]] bool HasBadRuleSetEffect() const override { return freezeRequested_ != 0; }
    bool ApplyRuleSetItem(uint32_t kind) override;
    void ClearGarbage() override { ClearForRestart(); }
    [[nodiscard]] uint32_t SpeedUpFallLevel() const override;

    void StartSingleColorPieces();
    void RequestFreeze() { freezeRequested_ = 1; }
    [[nodiscard]] bool IsFreezing() const { return freezeState_ != 0; }
    [[nodiscard]] bool IsFreezeRequested() const { return freezeRequested_ != 0; }
    [[nodiscard]] int8_t GetSingleColorLeft() const { return singleColorLeft_; }

private:
    void StepFreeze();
    void FreezeRow(int32_t row);
    void ShuffleItemColumns();

    PartyFieldItems items_;
    std::array<uint32_t, 6> itemColumnOrder_ = {0, 1, 2, 3, 4, 5};
    uint32_t dropColumnIndex_ = 0;
    int32_t freezeState_ = 0;
    int32_t freezeStep_ = 0;
    float freezeTimer_ = 0.0f;
    int8_t freezeRow_ = 0;
    uint8_t freezeRequested_ = 0;
    int8_t singleColorLeft_ = 0;
};

}  // namespace Gumo::GameMode::Party
