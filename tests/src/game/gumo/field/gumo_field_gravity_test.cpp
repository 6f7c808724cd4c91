#include <gtest/gtest.h>

#include <string>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/obj/pair_obj.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;
using Gumo::Field::GumoFieldBase;

// Resolving an object pushes up what has sunk into it from above in its column: a grid blob
// is moved into the cell above and falls, while a part of the piece in play keeps its row and
// takes no cell.
TEST(GumoGravityTest, ResolvingPushesUpWhatSankInButRowsOnlyGridBlobs) {
    for (const bool overIsBlob : {true, false}) {
        SCOPED_TRACE(overIsBlob ? "blob" : "piece part");
        Match match;
        GumoFieldBase* field = match[0].field;
        Gumo::Obj::GumoObjBase* low = field->ReplaceCellObject(2, 14, 1, 0);
        ASSERT_NE(low, nullptr);
        Gumo::Obj::PairObj part(field);
        Gumo::Obj::GumoObjBase* over = &part;
        if (overIsBlob) {
            over = field->ReplaceCellObject(2, 13, 2, 0);
            ASSERT_NE(over, nullptr);
        } else {
            part.StartControl(2, 1.0f, 10.0f);
            part.SetRow(13);
            field->InsertInColumn(2, &part);
        }
        const float lowTop = low->GetPosition().y;
        over->SetRow(14);
        over->SetPosition(over->GetPosition().x, lowTop - 0.5f);

        field->ResolveObjInColumn(low, true);
        EXPECT_EQ(over->GetPosition().y, lowTop - 1.0f);
        EXPECT_EQ(field->GetCell(2, 14)->object, low);
        if (overIsBlob) {
            EXPECT_EQ(over->GetRow(), 13);
            EXPECT_TRUE(over->IsFalling());
            EXPECT_EQ(field->GetCell(2, 13)->object, over);
        } else {
            EXPECT_EQ(over->GetRow(), 14);
            EXPECT_EQ(field->GetCell(2, 13)->object, nullptr);
            field->RemoveFromColumn(2, &part);
        }
    }
}

TEST(GumoGravityTest, SupportNeedsLessThanATenthOfACellGap) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* floorBlob = field->ReplaceCellObject(1, 14, 1, 0);
    EXPECT_TRUE(field->IsSupported(floorBlob));
    Gumo::Obj::GumoObjBase* upper = field->ReplaceCellObject(1, 13, 2, 0);
    EXPECT_TRUE(field->IsSupported(upper));
    upper->SetPosition(upper->GetPosition().x, upper->GetPosition().y - 0.1f);
    EXPECT_FALSE(field->IsSupported(upper));
    EXPECT_FALSE(field->IsSupported(nullptr));
}

TEST(GumoGravityTest, UnsupportedBlobsStartFallingBottomFirst) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* lower = field->ReplaceCellObject(2, 10, 1, 0);
    Gumo::Obj::GumoObjBase* upper = field->ReplaceCellObject(2, 9, 2, 0);
    Gumo::Obj::GumoObjBase* hidden = field->ReplaceCellObject(3, 1, 3, 0);
    EXPECT_TRUE(field->StartFallOfUnsupported(true));
    EXPECT_EQ(lower->GetState(), Gumo::kObjIdle);
    EXPECT_TRUE(field->StartFallOfUnsupported(false));
    EXPECT_TRUE(lower->IsFalling());
    EXPECT_TRUE(upper->IsFalling());
    EXPECT_FLOAT_EQ(lower->GetDelay(), 0.0f);
    EXPECT_FLOAT_EQ(upper->GetDelay(), 1.0f);
    EXPECT_EQ(hidden->GetState(), Gumo::kObjIdle);  // rows above 2 are not counted
    EXPECT_TRUE(field->HasBusyObject());
}

// An object that stays while what is under it falls (a blob in the hidden rows, which the fall
// test passes over, or one the rules hold where it is) keeps its whole row: resting it on the
// falling one would drag it along, and once that had gone by it would hang between rows, where
// a piece that came down on it never found support. Whether the grid's walk updates it in full
// or follows what it came to rest on, and whether a falling blob or a piece part passes under.
TEST(GumoGravityTest, AnObjectOverAFallingOneKeepsItsRow) {
    constexpr int32_t kColumn = 3;
    // Long enough for a visible blob's squash to come to rest, and with it the blob.
    constexpr int kFramesToRest = 24;
    struct Case {
        const char* what;
        int32_t row;
    };
    for (const Case& c : {Case{"in the hidden rows", 1}, Case{"in the visible field", 10}}) {
        for (const bool piecePart : {false, true}) {
            for (const bool shortcuts : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (piecePart ? ", a piece part under it" : ", a blob under it") +
                             (shortcuts ? ", the walk's shortcuts on" : ", every update in full"));
                Match match;
                GumoFieldBase* field = match[0].field;
                field->SetStepShortcuts(shortcuts);
                Gumo::Obj::PairObj part(field);
                Gumo::Obj::GumoObjBase* under = nullptr;
                if (piecePart) {
                    under = &part;
                    part.StartControl(2, static_cast<float>(kColumn - 1), field->PositionFromRow(c.row + 1));
                    field->ReinsertObject(&part);
                } else {
                    under = field->ReplaceCellObject(kColumn, c.row + 1, 2, Gumo::kObjIdle);
                }
                Gumo::Obj::GumoObjBase* over = field->ReplaceCellObject(kColumn, c.row, 1, Gumo::kObjIdle);
                ASSERT_NE(under, nullptr);
                ASSERT_NE(over, nullptr);
                ASSERT_EQ(field->GetCell(kColumn, c.row + 1)->object, under);
                const float rowTop = field->PositionFromRow(c.row);
                for (int frame = 0; frame < kFramesToRest; ++frame) field->ScanGrid();
                ASSERT_EQ(over->GetPosition().y, rowTop);
                if (!piecePart) under->SetState(Gumo::kObjFalling);
                for (const float sunk : {0.25f, 0.5f, 0.75f}) {
                    under->SetPosition(under->GetPosition().x, field->PositionFromRow(c.row + 1) + sunk);
                    field->ScanGrid();
                    EXPECT_EQ(over->GetPosition().y, rowTop) << sunk;
                }
                field->UpdateObjEdges(over);
                EXPECT_EQ(over->GetPosition().y, rowTop);
                if (piecePart) field->DetachObject(&part);
            }
        }
    }
}

TEST(GumoGravityTest, EmptinessNeedsAllClearCounting) {
    Match match;
    GumoFieldBase* field = match[0].field;
    match.manager.rules.flags &= ~Gumo::kRuleAllClearCounting;
    match[0].player->SetRuleBlock(match.manager.rules);
    EXPECT_FALSE(field->IsFieldEmpty());
    match.manager.rules.flags |= Gumo::kRuleAllClearCounting;
    match[0].player->SetRuleBlock(match.manager.rules);
    EXPECT_TRUE(field->IsFieldEmpty());
    Gumo::Obj::GumoObjBase* blob = field->ReplaceCellObject(2, 10, 1, 0);
    EXPECT_FALSE(field->IsFieldEmpty());
    blob->SetState(Gumo::kObjFalling);
    EXPECT_TRUE(field->IsFieldEmpty());
}

TEST(GumoGravityTest, SameColourNeighboursLinkBothWays) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* left = field->ReplaceCellObject(2, 14, 1, 0);
    Gumo::Obj::GumoObjBase* right = field->ReplaceCellObject(3, 14, 1, 0);
    Gumo::Obj::GumoObjBase* other = field->ReplaceCellObject(4, 14, 2, 0);
    EXPECT_EQ(left->GetLinkFlags(), Gumo::kLinkRight);
    EXPECT_EQ(right->GetLinkFlags(), Gumo::kLinkLeft);
    EXPECT_EQ(other->GetLinkFlags(), 0);
    field->Unlink(right);
    EXPECT_EQ(left->GetLinkFlags(), 0);
    EXPECT_EQ(right->GetLinkFlags(), 0);
}

TEST(GumoGravityTest, BlobHighAboveTheTopEdgeDoesNotLinkDown) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* lower = field->ReplaceCellObject(2, 3, 1, 0);
    Gumo::Obj::GumoObjBase* upper = field->ReplaceCellObject(2, 2, 1, 0);
    upper->SetPosition(upper->GetPosition().x, -0.75f);
    field->LinkWithNeighbours(lower);
    EXPECT_FALSE(lower->HasLinkFlags(Gumo::kLinkUp));
}

// A settled blob's squash eases towards a target set by the blobs resting on it: up to three
// count, a gap or a falling blob ends the stack, and rows above the visible field never count.
TEST(GumoGravityTest, StackSquashFollowsTheBlobsRestingOnTheBlob) {
    enum Above : uint8_t { kNone, kBlob, kFalling };
    struct Case {
        const char* what;
        int32_t rowsBelowTop;  // the squashed blob's row, counted from the first visible row
        Above above[5];        // the cells above it, nearest first
        float settled;
    };
    const Case cases[] = {
        {"nothing on it", 11, {}, 1.10f},
        {"one", 11, {kBlob}, 1.06f},
        {"two", 11, {kBlob, kBlob}, 1.02f},
        {"three", 11, {kBlob, kBlob, kBlob}, 0.98f},
        {"five: three count", 11, {kBlob, kBlob, kBlob, kBlob, kBlob}, 0.98f},
        {"a gap ends the stack", 11, {kBlob, kNone, kBlob, kBlob}, 1.06f},
        {"a falling blob ends the stack", 11, {kBlob, kFalling, kBlob}, 1.06f},
        {"a falling blob on it", 11, {kFalling, kBlob}, 1.10f},
        {"the hidden rows do not count", 1, {kBlob, kBlob, kBlob}, 1.06f},
        {"in the first visible row", 0, {kBlob, kBlob}, 1.10f},
    };
    for (const Case& c : cases) {
        Match match;
        GumoFieldBase* field = match[0].field;
        const int32_t column = 3;
        const int32_t row = field->GetFirstVisibleRow() + c.rowsBelowTop;
        Gumo::Obj::GumoObjBase* blob = field->ReplaceCellObject(column, row, 1, Gumo::kObjIdle);
        ASSERT_NE(blob, nullptr) << c.what;
        for (int32_t i = 0; i < 5; ++i) {
            if (c.above[i] == kNone || row - 1 - i < 1) continue;
            Gumo::Obj::GumoObjBase* on = field->ReplaceCellObject(column, row - 1 - i, 2 + i % 2, Gumo::kObjIdle);
            ASSERT_NE(on, nullptr) << c.what;
            if (c.above[i] == kFalling) on->SetState(Gumo::kObjFalling);
        }
        blob->SetStackSquash(1.0f);
        for (int i = 0; i < 20; ++i) field->UpdateStackSquash(blob);
        EXPECT_NEAR(blob->GetStackSquash(), c.settled, 1e-4f) << c.what;
    }
}

TEST(GumoGravityTest, LandingImpactFadesDownTheColumn) {
    Match match;
    GumoFieldBase* field = match[0].field;
    std::vector<Gumo::Obj::GumoObjBase*> stack;
    for (int32_t row = 14; row >= 4; --row) stack.push_back(field->ReplaceCellObject(1, row, 1 + row % 2, 0));
    field->SpreadLandingImpact(1, 3, 1.0f);
    // Row 4 is the first hit (1.0); eight objects are reached, the ninth is not.
    const float expected[8] = {1.0f, 0.68f, 0.4624f, 0.314432f, 0.213814f, 0.145393f, 0.098867f, 0.067230f};
    for (int i = 0; i < 8; ++i) {
        Gumo::Obj::GumoObjBase* obj = stack[10 - i];
        EXPECT_NEAR(1.0f - obj->GetStretch(), std::min(expected[i], 0.98f), 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(stack[2]->GetStretch(), 1.0f);
}

}  // namespace
