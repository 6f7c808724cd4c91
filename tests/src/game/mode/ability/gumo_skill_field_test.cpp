#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/mode/ability/gumo_skill_field.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using namespace Ability;

// Bottom two rows: three red blobs (the user's colour) and four of other colours, in
// collection order green (1,13), yellow (2,12), blue (2,13), purple (4,13).
struct GumoSkillFieldFixture {
    GumoTest::Match match{1, 6, 12, true};
    Gumo::Field::GumoFieldBase* field = nullptr;

    GumoSkillFieldFixture() {
        match.LoadRows(0, {"GBRPR.", ".Y.R.."});
        field = match[0].field;
    }
    uint32_t KindAt(int32_t column, int32_t row) const { return field->GetCell(column, row)->kind; }
};

TEST(GumoSkillFieldTest, RowChangeStopsAtAMovingBlobWhileColourChangeSkipsIt) {
    GumoSkillFieldFixture rows;
    const std::vector<SkillPendingCell> pending = CollectRowChangeTargets(*rows.field, 2, 1);
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_TRUE(GumoSkillTakesEffect(GumoSkillCells(*rows.field), 0, 2, 1));
    EXPECT_EQ(ApplyColourChange(*rows.field, pending, 1, true), 4u);
    for (const SkillPendingCell& cell : pending) EXPECT_EQ(rows.KindAt(cell.column, cell.row), 1u);
    EXPECT_FALSE(GumoSkillTakesEffect(GumoSkillCells(*rows.field), 0, 2, 1)) << "nothing left to change";

    GumoSkillFieldFixture stopped;
    const std::vector<SkillPendingCell> again = CollectRowChangeTargets(*stopped.field, 2, 1);
    stopped.field->GetCell(again[1].column, again[1].row)->object->SetState(Gumo::kObjFalling);
    EXPECT_EQ(ApplyColourChange(*stopped.field, again, 1, true), 1u) << "the walk ends at the falling blob";
    EXPECT_EQ(stopped.KindAt(again[3].column, again[3].row), 5u);

    GumoSkillFieldFixture skipped;
    const std::vector<SkillPendingCell> colours = CollectColourTargets(*skipped.field, 1u << 2 | 1u << 4 | 1u << 3 | 1u << 5);
    ASSERT_EQ(colours.size(), 4u);
    skipped.field->GetCell(colours[1].column, colours[1].row)->object->SetState(Gumo::kObjFalling);
    EXPECT_EQ(ApplyColourChange(*skipped.field, colours, 1, false), 3u) << "the falling blob is skipped";
    EXPECT_EQ(skipped.KindAt(colours[3].column, colours[3].row), 1u);
    EXPECT_EQ(PresentOtherColours(*skipped.field, 1), 0u) << "a falling blob is not counted";
    skipped.field->GetCell(colours[1].column, colours[1].row)->object->SetState(Gumo::kObjIdle);
    EXPECT_EQ(PresentOtherColours(*skipped.field, 1), 1u << 4);
}

}  // namespace
