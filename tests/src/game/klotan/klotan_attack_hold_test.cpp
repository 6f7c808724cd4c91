#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/klotan/shape_table.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Klotan::Field::KlotanFieldClassic;
using KlotanTest::Match;

void PlaceSquare(Match& match, int32_t row) {
    match.Place(0, [row](KlotanFieldClassic& f) {
        f.SpawnPiece({Klotan::kPieceO, -1}, true);
        f.GetCurrentPiece()->SetPosition(8, row);
        f.LockInPlace();
    });
}

// Three doubles in a row with the attack held: 1, 1 and 2 lines (combo entries 0, 0, 1).
TEST(KlotanAttackHoldTest, HeldClearsLeaveTogetherWhenTheComboEnds) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    field.SetAttackHold(true);
    match.RunUntilControl(0);
    match.LoadRows(0, std::vector<std::string>(6, "XXXXXXXX..") );
    field.GetPlayfield()->SetCell(0, 6, 9);
    for (int i = 0; i < 3; ++i) PlaceSquare(match, 0);
    EXPECT_TRUE(match.fire.shots.empty());
    EXPECT_EQ(field.GetHeldAttack().level, 4u);
    EXPECT_EQ(std::count_if(match.mode.sounds.begin(), match.mode.sounds.end(),
                            [](const auto& s) { return s.second == 44; }),
              3);
    EXPECT_EQ(field.GetHeldAttackUnits(), 8u);

    PlaceSquare(match, 5);  // clears nothing: the combo ends and the held attack leaves
    ASSERT_EQ(match.fire.shots.size(), 1u);
    const Gumo::ChainAttackRecord& record = match.fire.shots[0].record;
    EXPECT_FALSE(match.fire.shots[0].offset);
    EXPECT_EQ(record.level, 4u);
    EXPECT_EQ(record.units, 8u);
    ASSERT_EQ(record.entries.size(), 3u);
    EXPECT_EQ(record.entries[0].units, 4u);
    EXPECT_EQ(record.entries[1].units, 1u);
    EXPECT_EQ(record.entries[2].units, 3u);
    EXPECT_EQ(field.GetHeldAttack().level, 0u);
}

TEST(KlotanAttackHoldTest, ClearingTheHoldSendsWhatIsHeld) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    field.SetAttackHold(true);
    match.RunUntilControl(0);
    match.LoadRows(0, {"XXXXXXXX..", "XXXXXXXX..", "X........."});
    PlaceSquare(match, 0);
    EXPECT_TRUE(match.fire.shots.empty());
    field.SetAttackHold(false);
    ASSERT_EQ(match.fire.shots.size(), 1u);
    EXPECT_EQ(match.fire.shots[0].record.level, 1u);
}

TEST(KlotanAttackHoldTest, AClearAgainstDueGarbageGoesToTheOffset) {
    KlotanTest::MatchOptions options;
    options.rules.flags |= Gumo::kRuleOffset;
    Match match(options);
    match.RunUntilControl(0);
    match[0].gauge->AddDirect(1, 5);
    match.LoadRows(0, {"XXXXXXXX..", "XXXXXXXX..", "X........."});
    match[0].player->SetStatusFlag(1);  // keep the due garbage out of the field this turn
    PlaceSquare(match, 0);
    ASSERT_FALSE(match.fire.shots.empty());
    EXPECT_TRUE(match.fire.shots[0].offset);
    EXPECT_EQ(match.fire.shots[0].record.level, 1u);
}

// --- Services for other rules -------------------------------------------------------------------

TEST(KlotanFieldServicesTest, RemovingBottomRowsAttacksByTheBlocksRemoved) {
    Match match;
    KlotanFieldClassic& field = *match[0].field;
    match.LoadRows(0, {"XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "X........."});
    field.RemoveBottomRows(3);  // 27 blocks: k = min(2 + 27 / 12, 8) = 4
    EXPECT_EQ(match.Row(0, 0), "X.........");
    ASSERT_EQ(match.fire.shots.size(), 1u);
    EXPECT_EQ(match.fire.shots[0].record.units, 8u);
    EXPECT_EQ(match.fire.shots[0].record.chain, 3u);
    EXPECT_EQ(match.fire.shots[0].record.level, 4u);
}

TEST(KlotanFieldServicesTest, ChangingThePieceKeepsItInsideTheField) {
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.realOperate = true;
    Match match(options);
    KlotanFieldClassic& field = *match[0].field;
    match.RunUntilControl(0);
    field.SpawnPiece({Klotan::kPieceT, -1}, true);
    field.GetCurrentPiece()->SetPosition(9, 10);
    match[0].operate->SetColumn(9);
    match[0].operate->SetChangeColumn(-1);
    field.ChangeCurrentPiece(Klotan::kPieceI);  // an I at column 9 would stick out: column 8 is tried first
    ASSERT_NE(field.GetCurrentPiece(), nullptr);
    EXPECT_EQ(field.GetCurrentPiece()->GetType(), Klotan::kPieceI);
    EXPECT_FALSE(field.GetCurrentPiece()->IsOutsideAt(field.GetCurrentPiece()->GetColumn(), 10, 0));
    EXPECT_EQ(field.GetCurrentPiece()->GetColumn(), 7);
    EXPECT_EQ(match[0].operate->GetColumn(), 7);
    EXPECT_EQ(match[0].operate->GetRow(), Klotan::Operate::FlipRow(10));
    field.ChangeCurrentPiece(-1);  // the type after I wraps to S
    EXPECT_EQ(field.GetCurrentPiece()->GetType(), Klotan::kPieceS);
}

}  // namespace
