#pragma once

#include <array>
#include <cstdint>

#include "src/game/mode/ability/think_skill_base.h"

namespace Klotan {
class KlotanPlayfield;
}

namespace Ability {

// The four-block field and playing brain as the four-block skill brain reads them.
class KlotanThinkSkillView {
public:
    virtual ~KlotanThinkSkillView() = default;
    // The player's playfield model (rows from the bottom), or null.
    virtual const Klotan::KlotanPlayfield* Playfield() const = 0;
    // Piece types (-1 none): the falling piece, the next three and the held one.
    virtual int32_t CurrentPieceType() const = 0;
    virtual std::array<int32_t, 3> NextPieceTypes() const = 0;
    virtual int32_t HeldPieceType() const = 0;
    // The playing brain's plan: the line count it clears (-1 without a plan) and whether it
    // is a spin clear.
    virtual int32_t PlannedLines() const = 0;
    virtual bool PlannedSpin() const = 0;
    virtual bool IsQuadReady() const = 0;
    virtual bool HasSpinSlot() const = 0;
    // The most rows the computer waits for before it aligns them.
    virtual int32_t AlignRowLimit() const = 0;
};

constexpr int32_t kKlotanDangerRow = 16;
constexpr int32_t kKlotanVisibleRows = 20;
constexpr int32_t kKlotanLongPiece = 6;
constexpr int32_t kKlotanTPiece = 4;

// The skill brain of a four-block player: rows vanish, base patterns, aligned rows and the
// piece change, decided from the playfield and the playing brain's plan.
class KlotanThinkSkill : public ThinkSkillBase {
public:
    KlotanThinkSkill(uint8_t player, uint32_t seed) : ThinkSkillBase(player, seed) {}
    void SetView(const KlotanThinkSkillView* view) { view_ = view; }

protected:
    bool DecideStyleSkill(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill) override;
    bool IsBigAttackReady(GameMode::SkillDecisionLog& log) override;
    bool IsInDanger() override;
    bool WouldTopOut(int32_t extra) override;

private:
    bool DecideRowsVanish(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    bool DecideBasePattern(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    bool DecideAlignRows(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    bool DecidePieceChange(GameMode::SkillDecisionLog& log, ThinkSkillSlot skill);
    // Whether a piece of the type is falling, among the next three or held.
    bool IsPieceNear(int32_t type) const;

    const KlotanThinkSkillView* view_ = nullptr;
};

}  // namespace Ability
