#pragma once
#include <cstdint>
#include <memory>

#include "src/game/think/klotan_think_classic.h"

namespace Klotan::Think {

// What the big-bang brain reads of its player's preset stages.
class IBigbangStages {
public:
    static constexpr int32_t kGridWidth = 10;
    static constexpr int32_t kPieceCount = 5;

    virtual ~IBigbangStages() = default;
    // The player plays a preset stage now.
    [[nodiscard]] virtual bool IsStagePlay() const = 0;
    [[nodiscard]] virtual int32_t GetStageNumber() const = 0;
    // The stage's cells, kGridWidth per row from the top; a cell holds its value + 1 (0 empty).
    [[nodiscard]] virtual const uint8_t* GetStageGrid() const = 0;
    // The stage's first kPieceCount piece types.
    [[nodiscard]] virtual const int32_t* GetStagePieces() const = 0;
};

// The four-block brain of the big-bang mode's preset stages: it builds its playfield from the
// stage, values only placements that clear rows, and on later stages shifts its chosen
// column by one on a random roll.
class Bigbang final : public Classic {
public:
    Bigbang(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& level, uint32_t seed,
            const IBigbangStages* stages);
    // The brain keeps the stages it reads.
    Bigbang(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& level, uint32_t seed,
            std::unique_ptr<const IBigbangStages> stages);

    void BeginThink(uint32_t mode) override;
    bool Decide() override;
    [[nodiscard]] int32_t EvaluatePlayfield(int32_t lowest, bool spin) override;
    [[nodiscard]] bool ScoresOnTrialField() const override { return true; }

    // Rolls whether this stage's decisions miss their column by one.
    void RollMiss(int32_t stage);
    [[nodiscard]] bool WillMiss() const { return missRoll_ != 0; }
    // Shifts the decision's column by one, away from the walls and from a collision.
    void ShiftMissedColumn();

private:
    void ApplyStageSettings();
    void BuildStage();

    std::unique_ptr<const IBigbangStages> ownedStages_;
    const IBigbangStages* stages_;
    uint8_t missRoll_ = 0;
};

}  // namespace Klotan::Think
