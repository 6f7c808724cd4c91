#include <gtest/gtest.h>

#include "src/game/klogumo/operate/hold_slot.h"

namespace {

using KloGumo::Operate::HoldSlot;
using KloGumo::Operate::FallingRecord;

FallingRecord MixedHoldPiece(uint32_t shapeCode, uint32_t kind) {
    FallingRecord record;
    record.shapeWord = shapeCode | (4u << 8);
    record.pieceKind = kind;
    return record;
}

TEST(MixedHoldSlotTest, TheFirstHoldTakesTheNextPieceAndLaterOnesSwapOncePerPiece) {
    HoldSlot hold;
    EXPECT_TRUE(hold.GetHeld().IsEmpty());
    EXPECT_FLOAT_EQ(hold.GetHeld().opacity, 1.0f);

    FallingRecord current = MixedHoldPiece(5, 2);
    hold.OnPieceStart();
    EXPECT_EQ(hold.TryHold(&current, false, false), HoldSlot::Outcome::kRefused);  // not pressed
    EXPECT_EQ(hold.TryHold(&current, true, false), HoldSlot::Outcome::kTakeNext);
    EXPECT_EQ(hold.GetHeld().pieceKind, 2u);

    // The next piece, set up by the hold, may not be held again.
    current = MixedHoldPiece(0, 0);
    EXPECT_EQ(hold.TryHold(&current, true, false), HoldSlot::Outcome::kRefused);
    EXPECT_EQ(current.ShapeCode(), 0u);

    hold.OnPieceStart();
    EXPECT_EQ(hold.TryHold(&current, true, false), HoldSlot::Outcome::kSwapped);
    EXPECT_EQ(current.pieceKind, 2u);
    EXPECT_TRUE(current.IsBlockPiece());
    EXPECT_EQ(hold.GetHeld().ShapeCode(), 0u);
    EXPECT_FALSE(hold.GetHeld().IsBlockPiece());
}

TEST(MixedHoldSlotTest, AHoldDisabledByTheRulesLeavesPieceAndSlotAlone) {
    HoldSlot hold;
    FallingRecord current = MixedHoldPiece(6, 4);
    hold.OnPieceStart();
    EXPECT_EQ(hold.TryHold(&current, true, true), HoldSlot::Outcome::kRefused);
    EXPECT_FALSE(hold.WasUsed());
    EXPECT_TRUE(hold.GetHeld().IsEmpty());
    EXPECT_EQ(current.pieceKind, 4u);
    EXPECT_EQ(hold.TryHold(nullptr, true, false), HoldSlot::Outcome::kRefused);
}

}  // namespace
