#pragma once

#include <array>
#include <cstdint>

#include "src/game/mode/ability/klotan_think_skill.h"

namespace Gumo::Player {
class GumoPlayerBase;
}
namespace Klotan::Field {
class KlotanFieldClassic;
}

namespace Ability {

// One four-block player's field, next queue and playing brain as its skill brain reads them.
class AbilityKlotanThinkView final : public KlotanThinkSkillView {
public:
    AbilityKlotanThinkView(uint8_t player, int32_t alignRowLimit) : player_(player), alignRowLimit_(alignRowLimit) {}

    const Klotan::KlotanPlayfield* Playfield() const override;
    int32_t CurrentPieceType() const override;
    std::array<int32_t, 3> NextPieceTypes() const override;
    int32_t HeldPieceType() const override;
    int32_t PlannedLines() const override;
    bool PlannedSpin() const override;
    bool IsQuadReady() const override;
    bool HasSpinSlot() const override;
    int32_t AlignRowLimit() const override { return alignRowLimit_; }

private:
    Gumo::Player::GumoPlayerBase* Player() const;
    Klotan::Field::KlotanFieldClassic* Field() const;

    uint8_t player_;
    int32_t alignRowLimit_;
};

}  // namespace Ability
