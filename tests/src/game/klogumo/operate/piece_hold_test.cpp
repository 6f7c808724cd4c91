#include <gtest/gtest.h>

#include "src/game/klogumo/operate/piece_hold.h"

namespace {

using KloGumo::Operate::PieceHold;
using KloGumo::Operate::PieceRecord;

PieceRecord MixedHoldPiece(uint32_t shapeCode, uint32_t kind) {
    PieceRecord record;
    record.shapeWord = shapeCode | (4u << 8);
    record.pieceKind = kind;
    return record;
}

TEST(MixedPieceHoldTest, TheFirstHoldTakesTheNextPieceAndLaterOnesSwapOncePerPiece) {
    PieceHold hold;
    EXPECT_TRUE(hold.GetHeld().IsEmpty());
    EXPECT_FLOAT_EQ(hold.GetHeld().opacity, 1.0f);

    PieceRecord current = MixedHoldPiece(5, 2);
    hold.OnPieceStart();
    EXPECT_EQ(hold.TryHold(&current, false, false), PieceHold::Outcome::kRefused);  // not pressed
    EXPECT_EQ(hold.TryHold(&current, true, false), PieceHold::Outcome::kTakeNext);
    EXPECT_EQ(hold.GetHeld().pieceKind, 2u);

    // The next piece, set up by the hold, may not be held again.
    current = MixedHoldPiece(0, 0);
    EXPECT_EQ(hold.TryHold(&current, true, false), PieceHold::Outcome::kRefused);
    EXPECT_EQ(current.ShapeCode(), 0u);

    hold.OnPieceStart();
    EXPECT_EQ(hold.TryHold(&current, true, false), PieceHold::Outcome::kSwapped);
    EXPECT_EQ(current.pieceKind, 2u);
    EXPECT_TRUE(current.IsBlockPiece());
    EXPECT_EQ(hold.GetHeld().ShapeCode(), 0u);
    EXPECT_FALSE(hold.GetHeld().IsBlockPiece());
}

TEST(MixedPieceHoldTest, AHoldDisabledByTheRulesLeavesPieceAndSlotAlone) {
    PieceHold hold;
    PieceRecord current = MixedHoldPiece(6, 4);
    hold.OnPieceStart();
    EXPECT_EQ(hold.TryHold(&current, true, true), PieceHold::Outcome::kRefused);
    EXPECT_FALSE(hold.WasUsed());
    EXPECT_TRUE(hold.GetHeld().IsEmpty());
    EXPECT_EQ(current.pieceKind, 4u);
    EXPECT_EQ(hold.TryHold(nullptr, true, false), PieceHold::Outcome::kRefused);
}

}  // namespace
