#include <gtest/gtest.h>

#include "src/game/gumo/field/field_turn_stages.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::Field::FieldTurnStages;
using Gumo::Field::GumoFieldBase;

// A held field stops at the end of each turn, waiting for the next piece, until the hold is
// lifted or the turn restarted; restarting refuses while the turn has not ended.
TEST(GumoTurnHoldTest, AHeldTurnWaitsForTheNextPieceUntilItIsRestarted) {
    GumoTest::Match match;
    GumoFieldBase* field = match[0].field;
    field->SetTurnHold(true);
    field->EndTurn(true);
    field->RequestPiece();
    EXPECT_EQ(field->GetTurnStage(), FieldTurnStages::kRequestPiece) << "the held turn waits";
    ASSERT_TRUE(field->IsTurnDone());
    EXPECT_TRUE(field->ResumeTurn());
    EXPECT_EQ(field->GetTurnStage(), FieldTurnStages::kStart);
    EXPECT_FALSE(field->ResumeTurn()) << "a turn under way cannot be restarted";

    field->SetTurnHold(false);
    field->EndTurn(true);
    field->RequestPiece();
    EXPECT_EQ(field->GetTurnStage(), FieldTurnStages::kStart) << "without the hold the next turn starts";
    EXPECT_TRUE(field->ResumeTurn());
}

}  // namespace
