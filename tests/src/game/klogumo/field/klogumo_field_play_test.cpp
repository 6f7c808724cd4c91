#include <gtest/gtest.h>

#include <vector>

#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

// The mixed field in the match's own step: a seat plays on it in place of its blob field.
TEST(MixedFieldPlayTest, AGroupOnAFullRowClearsBothInOneStepAndLeavesTheFieldEmpty) {
    GumoTest::Match match(1);
    auto* field = new KloGumo::Field::KloGumoFieldBase(match[0].player, 6, 12);
    match[0].player->SetField(field);
    const int32_t width = 6;
    const int32_t visibleRows = static_cast<int32_t>(field->GetRowCount()) - 1 - field->GetFirstVisibleRow();
    std::vector<uint32_t> codes(static_cast<size_t>(width * visibleRows), 0);
    const size_t bottom = static_cast<size_t>((visibleRows - 1) * width);
    const size_t above = bottom - static_cast<size_t>(width);
    for (size_t c = 0; c < 6; ++c) codes[bottom + c] = 9 + static_cast<uint32_t>(c);  // a row of block cells
    for (size_t c = 0; c < 4; ++c) codes[above + c] = 1;                               // four reds on it
    field->LoadPattern(codes.data());
    field->SetPhase(0);

    uint32_t ticks = 0;
    while (ticks < 2000 && (field->GetPhase() != 8 || field->HasBusyObject())) {
        match.Tick();
        ++ticks;
    }
    ASSERT_LT(ticks, 2000u);
    for (int32_t r = field->GetFirstVisibleRow(); r < static_cast<int32_t>(field->GetRowCount()) - 1; ++r) {
        for (int32_t c = 1; c <= width; ++c) {
            EXPECT_EQ(field->GetBlockValueAt(c, r), KloGumo::kBlockEmpty) << c << "," << r;
        }
    }
    EXPECT_EQ(field->GetMaxChain(), 2);  // one blob step and one row
    EXPECT_GT(match[0].player->GetScore()->GetScore(), 0u);
}

}  // namespace

namespace {

TEST(MixedFieldPlayTest, CrushedBlobsComeBackAfterTheAllClearCheck) {
    GumoTest::Match match(1);
    auto* field = new KloGumo::Field::KloGumoFieldBase(match[0].player, 6, 12);
    match[0].player->SetField(field);
    const int32_t bottom = static_cast<int32_t>(field->GetRowCount()) - 2;
    Gumo::Obj::GumoObjBase* blob = field->ReplaceCellObject(2, bottom, 3, 0);
    ASSERT_NE(blob, nullptr);
    field->RecordCrushed(blob);
    field->DiscardObject(blob);
    ASSERT_EQ(field->GetCrushedCount(), 1);
    field->SetPhase(4);
    uint32_t ticks = 0;
    while (ticks < 2000 && (field->GetPhase() != 8 || field->HasBusyObject())) {
        match.Tick();
        ++ticks;
    }
    EXPECT_EQ(field->GetCrushedCount(), 0);
    // The blob fell back into its column.
    EXPECT_EQ(field->GetCell(2, bottom)->kind, 3u);
}

}  // namespace
