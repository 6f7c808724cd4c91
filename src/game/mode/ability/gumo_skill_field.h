#pragma once

#include <cstdint>
#include <vector>

#include "src/game/mode/ability/skill_effect_rules.h"

namespace Gumo::Field {
class GumoFieldBase;
}

namespace Ability {

// A blob field's settled objects as the skills see them.
class GumoSkillCells : public SkillCellReader {
public:
    explicit GumoSkillCells(const Gumo::Field::GumoFieldBase& field) : field_(field) {}
    int32_t Columns() const override;
    int32_t Rows() const override;
    uint32_t SettledKind(int32_t column, int32_t row) const override;

private:
    const Gumo::Field::GumoFieldBase& field_;
};

// A cell a started skill will change.
struct SkillPendingCell {
    int32_t column = 0;
    int32_t row = 0;
};

// Skills 0..2: the settled blobs of other colours in the bottom rows.
std::vector<SkillPendingCell> CollectRowChangeTargets(const Gumo::Field::GumoFieldBase& field, int32_t rows,
                                                      uint32_t targetColour);
// Skills 4 and 5: every settled blob of the colours (bit c for colour c) in the playable columns.
std::vector<SkillPendingCell> CollectColourTargets(const Gumo::Field::GumoFieldBase& field, uint32_t colours);
// The colours (bit c for colour c) other than the target that settled blobs have.
uint32_t PresentOtherColours(const Gumo::Field::GumoFieldBase& field, uint32_t targetColour);

// Gives the pending blobs the target colour. A blob that is no longer settled ends the walk
// for the row changes and is skipped for the colour changes; answers the blobs changed.
uint32_t ApplyColourChange(Gumo::Field::GumoFieldBase& field, const std::vector<SkillPendingCell>& pending,
                           uint32_t targetColour, bool stopAtMovingBlob);

}  // namespace Ability
