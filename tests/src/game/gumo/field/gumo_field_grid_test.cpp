#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/color_gumo.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/obj/hard_ojama.h"
#include "src/game/gumo/obj/ojama_gumo.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::Field::GumoFieldBase;

TEST(GumoFieldGridTest, NormalFieldHasWallsAndHiddenRows) {
    GumoTest::Match match(1, 6, 12);
    GumoFieldBase* field = match[0].field;
    ASSERT_EQ(field->GetColumnCount(), 8u);
    ASSERT_EQ(field->GetRowCount(), 16u);
    EXPECT_EQ(field->GetFirstVisibleRow(), 3);
    for (int32_t row = 0; row < 16; ++row) {
        EXPECT_EQ(field->GetCell(0, row)->kind, Gumo::kKindWall);
        EXPECT_EQ(field->GetCell(7, row)->kind, Gumo::kKindWall);
        EXPECT_EQ(field->GetCell(0, row)->attribute, 8u);
    }
    for (int32_t column = 0; column < 8; ++column) EXPECT_EQ(field->GetCell(column, 15)->kind, Gumo::kKindWall);
    for (int32_t row = 0; row < 15; ++row) {
        for (int32_t column = 1; column <= 6; ++column) EXPECT_EQ(field->GetCell(column, row)->kind, 0u);
    }
    // Running indexes number the cells row by row from the top.
    EXPECT_EQ(field->GetCell(0, 0)->index, 0);
    EXPECT_EQ(field->GetCell(7, 15)->index, 127);
    EXPECT_EQ(field->GetCellIndex(3, 2), 19);
}

TEST(GumoFieldGridTest, SmallModeAndMixedLayoutSizes) {
    GumoTest::Match small(1, 10, 18);
    EXPECT_EQ(small[0].field->GetColumnCount() * small[0].field->GetRowCount(), 264u);

    GumoTest::Match base(1);
    GumoFieldBase mixed(base[0].player, 6, 12, 1);
    EXPECT_EQ(mixed.GetColumnCount(), 8u);
    EXPECT_EQ(mixed.GetRowCount(), 17u);
    EXPECT_EQ(mixed.GetFirstVisibleRow(), 4);
    EXPECT_EQ(mixed.GetMaxPerDrop(), 40);
    EXPECT_EQ(mixed.GetWorkTask(0), nullptr);  // that layout makes its own workers
}

TEST(GumoFieldGridTest, ColumnListsKeepRowOrderFromTheLowestObject) {
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    field->ReplaceCellObject(2, 10, 1, 0);
    field->ReplaceCellObject(2, 12, 2, 0);
    field->ReplaceCellObject(2, 11, 3, 0);
    Gumo::Obj::GumoObjBase* obj = field->GetColumnHead(2);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetRow(), 12);
    EXPECT_EQ(obj->GetNextInColumn()->GetRow(), 11);
    EXPECT_EQ(obj->GetNextInColumn()->GetNextInColumn()->GetRow(), 10);
}

TEST(GumoFieldGridTest, ReplaceCellObjectNeverMakesObjectsInTheBorder) {
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    EXPECT_EQ(field->ReplaceCellObject(0, 5, 1, 0), nullptr);
    EXPECT_EQ(field->GetCell(0, 5)->kind, 1u);
    EXPECT_EQ(field->GetCell(0, 5)->attribute, 8u);
    EXPECT_EQ(field->ReplaceCellObject(3, 15, 2, 0), nullptr);
    EXPECT_NE(field->ReplaceCellObject(3, 14, 2, 0), nullptr);
    EXPECT_EQ(field->GetCell(3, 14)->kind, 2u);
}

TEST(GumoFieldGridTest, ListenersAndObserversFollowTheirRules) {
    struct Counter : Gumo::Field::GumoFieldListener {
        int events = 0;
        void OnFieldEvent(uint32_t) override { ++events; }
    };
    struct Observer : Gumo::Field::StepObserver {
        int asked = 0;
        bool MayStepGoOn() override {
            ++asked;
            return true;
        }
    };
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    Counter counter;
    Counter stranger;
    field->AddListener(&counter);
    field->AddListener(&counter);
    field->RemoveListener(&stranger);
    field->NotifyEvent(3, 0);
    EXPECT_EQ(counter.events, 2);
    field->RemoveListener(&counter);
    field->RemoveListener(&counter);

    Observer observer;
    field->AddStepObserver(nullptr);  // ignored: a tick must not ask it
    field->AddStepObserver(&observer);
    match.Tick();
    EXPECT_EQ(observer.asked, 1) << "asked once per step";
    field->AddStepObserver(&observer);
    field->RemoveStepObserver(&observer);  // removes every registration
    match.Tick();
    EXPECT_EQ(observer.asked, 1) << "no observer left to ask";
}

TEST(GumoFieldGridTest, ScanCountsHiddenBlobsButListsOnlyVisibleOnes) {
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* shown = field->ReplaceCellObject(1, 14, 1, 0);
    Gumo::Obj::GumoObjBase* hidden = field->ReplaceCellObject(1, 13, 2, 0);
    hidden->SetVisible(false);
    field->ScanGrid();
    EXPECT_EQ(field->GetBlobCount(), 2);
    EXPECT_EQ(field->GetColumnObjectCount(1), 1);
    EXPECT_EQ(field->GetColumnObjects(1)[0], shown);
}

// Only grid blobs are updated and counted; a wall object is listed without being counted, and
// a piece part is neither. The answer must hold on the later scans as on the first.
TEST(GumoFieldGridTest, ScanUpdatesAndCountsOnlyGridBlobsOnEveryPass) {
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* blob = field->ReplaceCellObject(2, 14, 1, 0);
    Gumo::Obj::GumoObjBase* wall = field->ReplaceCellObject(3, 14, Gumo::kKindWall, 0);
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(wall, nullptr);
    Gumo::Obj::PairObj part(field);
    part.StartControl(2, 1.0f, 10.0f);
    field->InsertInColumn(2, &part);
    const Gumo::Vec2 partAt = part.GetPosition();
    for (int pass = 0; pass < 3; ++pass) {
        field->ScanGrid();
        EXPECT_EQ(field->GetBlobCount(), 1) << pass;
        EXPECT_EQ(field->GetColumnBlobCount(2), 1) << pass;
        EXPECT_EQ(field->GetColumnBlobCount(3), 0) << pass;
        ASSERT_EQ(field->GetColumnObjectCount(2), 1) << pass;
        EXPECT_EQ(field->GetColumnObjects(2)[0], blob) << pass;
        ASSERT_EQ(field->GetColumnObjectCount(3), 1) << pass;
        EXPECT_EQ(field->GetColumnObjects(3)[0], wall) << pass;
        // A falling part that the scan updated would have moved.
        EXPECT_EQ(part.GetPosition().y, partAt.y) << pass;
    }
    field->RemoveFromColumn(2, &part);
}

// Garbage counts itself as active in its own update: every field kind's garbage must get
// that update from the scan, not only the base one.
TEST(GumoFieldGridTest, ScanRunsTheOwnUpdateOfGarbageOfEveryFieldKind) {
    using Kind = GumoTest::Match::FieldKind;
    for (const Kind kind : {Kind::kBase, Kind::kClassic, Kind::kRush}) {
        GumoTest::Match match(1, 6, 12, kind);
        GumoFieldBase* field = match[0].field;
        ASSERT_NE(field->ReplaceCellObject(2, 14, Gumo::kKindOjama, 0), nullptr);
        ASSERT_NE(field->ReplaceCellObject(3, 14, Gumo::kKindOjama, 0), nullptr);
        ASSERT_NE(field->ReplaceCellObject(4, 14, 1, 0), nullptr);
        ASSERT_NE(field->ReplaceCellObject(5, 14, Gumo::kKindHardOjama, 0), nullptr);
        field->ScanGrid();
        EXPECT_EQ(field->GetActiveOjamaCount(), 3u) << static_cast<int>(kind);
        EXPECT_EQ(field->GetBlobCount(), 4) << static_cast<int>(kind);
    }
}

// A grid whose columns list nothing scans to an empty tally, and scans again to the same once
// the tally holds it; a change to the tally or an object listed since is counted as on a full
// scan.
TEST(GumoFieldGridTest, AScanOfAnEmptyGridAgainCountsWhatChangedSince) {
    GumoTest::Match match(1, 6, 12, GumoTest::Match::FieldKind::kClassic);
    GumoFieldBase* field = match[0].field;
    field->ScanGrid();
    field->ScanGrid();
    EXPECT_EQ(field->GetBlobCount(), 0);
    EXPECT_FALSE(field->HasBusyObject());
    // Counted between scans, dropped again by the next one.
    field->IncrementActiveOjama();
    field->ScanGrid();
    EXPECT_EQ(field->GetActiveOjamaCount(), 0u);
    field->ScanGrid();
    ASSERT_NE(field->ReplaceCellObject(3, 14, 1, Gumo::kObjIdle), nullptr);
    field->ScanGrid();
    EXPECT_EQ(field->GetBlobCount(), 1);
    EXPECT_EQ(field->GetColumnBlobCount(3), 1);
    EXPECT_EQ(field->GetColumnObjectCount(3), 1);
    // Gone again: the next scan leaves nothing counted.
    field->Reset();
    field->ScanGrid();
    EXPECT_EQ(field->GetBlobCount(), 0);
    EXPECT_EQ(field->GetColumnBlobCount(3), 0);
    EXPECT_EQ(field->GetColumnObjectCount(3), 0);
}

// The scan of a grid that scanned empty is skipped exactly while no playable column lists an
// object: one listed in the first or the last of them is counted on the next scan, and the grid
// scans empty again once it is taken off. A border column's list is never scanned.
TEST(GumoFieldGridTest, AnEmptyScanEndsWithAnObjectListedInAnyPlayableColumn) {
    GumoTest::Match match(1, 6, 12, GumoTest::Match::FieldKind::kClassic);
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* blob = field->ReplaceCellObject(3, 14, 1, Gumo::kObjIdle);
    ASSERT_NE(blob, nullptr);
    field->RemoveFromColumn(3, blob);
    for (const uint8_t column : {uint8_t{1}, uint8_t{6}}) {
        field->ScanGrid();
        field->ScanGrid();
        ASSERT_EQ(field->GetBlobCount(), 0) << int{column};
        field->InsertInColumn(column, blob);
        field->ScanGrid();
        EXPECT_EQ(field->GetBlobCount(), 1) << int{column};
        EXPECT_EQ(field->GetColumnObjectCount(column), 1) << int{column};
        field->RemoveFromColumn(column, blob);
        field->ScanGrid();
        EXPECT_EQ(field->GetBlobCount(), 0) << int{column};
        EXPECT_EQ(field->GetColumnObjectCount(column), 0) << int{column};
    }
    field->ScanGrid();
    field->InsertInColumn(0, blob);
    field->ScanGrid();
    EXPECT_EQ(field->GetBlobCount(), 0);
    field->RemoveFromColumn(0, blob);
    // Listed again where its cell is, so that the field destroys it with the others.
    field->InsertInColumn(3, blob);
    field->ScanGrid();
    EXPECT_EQ(field->GetBlobCount(), 1);
}

// Settled garbage in the hidden rows counts as active only from the field's float check row
// down: a rush field counts from row 1, the others from row 2.
TEST(GumoFieldGridTest, ScanCountsSettledGarbageFromTheFieldsFloatCheckRow) {
    using Kind = GumoTest::Match::FieldKind;
    struct Case {
        Kind kind;
        int32_t row;
        uint32_t active;
    };
    for (const Case& c : {Case{Kind::kBase, 1, 0}, Case{Kind::kBase, 2, 1}, Case{Kind::kClassic, 1, 0},
                          Case{Kind::kClassic, 2, 1}, Case{Kind::kRush, 0, 0}, Case{Kind::kRush, 1, 1},
                          Case{Kind::kRush, 2, 1}}) {
        GumoTest::Match match(1, 6, 12, c.kind);
        GumoFieldBase* field = match[0].field;
        ASSERT_NE(field->ReplaceCellObject(2, c.row, Gumo::kKindOjama, Gumo::kObjIdle), nullptr);
        // A blob far below shows that the walk goes on past the garbage.
        ASSERT_NE(field->ReplaceCellObject(2, 14, 1, Gumo::kObjIdle), nullptr);
        for (int frame = 0; frame < 3; ++frame) {
            field->ScanGrid();
            EXPECT_EQ(field->GetActiveOjamaCount(), c.active) << static_cast<int>(c.kind) << " row " << c.row;
            EXPECT_EQ(field->GetBlobCount(), 2) << static_cast<int>(c.kind) << " row " << c.row;
        }
    }
}

// A class that declares its own Update gets it called by the scan whether or not it was made
// by the factory that notes classes keeping the base update; a class keeping it is noted.
TEST(GumoFieldGridTest, ScanCallsAnOwnUpdateHoweverTheObjectWasMade) {
    struct Counted : Gumo::Obj::ColorGumo {
        Counted(GumoFieldBase* field, int32_t column, int32_t row) : ColorGumo(field, column, row, 1) {}
        bool Update() override {
            ++calls;
            return ColorGumo::Update();
        }
        int calls = 0;
    };
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    Counted* plain = new Counted(field, 2, 14);
    Counted* made = Gumo::Obj::GumoObjBase::Make<Counted>(field, 3, 14);
    auto* blob = Gumo::Obj::GumoObjBase::Make<Gumo::Obj::ColorGumo>(field, 4, 14, 2u);
    EXPECT_FALSE(made->KeepsBaseUpdate());
    EXPECT_TRUE(blob->KeepsBaseUpdate());
    field->InsertInColumn(2, plain);
    field->InsertInColumn(3, made);
    field->InsertInColumn(4, blob);
    field->ScanGrid();
    field->ScanGrid();
    EXPECT_EQ(plain->calls, 2);
    EXPECT_EQ(made->calls, 2);
    EXPECT_EQ(field->GetBlobCount(), 3);
    field->DiscardObject(plain);
    field->DiscardObject(made);
    field->DiscardObject(blob);
}

// The garbage kinds whose Update only runs the counted update are noted by the factory and
// stepped and counted by the scan as that Update would; a class declaring its own Update
// again is not noted, and the scan calls it.
TEST(GumoFieldGridTest, ScanRunsTheCountedUpdateOfTheGarbageKindsThatKeepIt) {
    struct OwnUpdate : Gumo::Obj::OjamaGumo {
        using OjamaGumo::OjamaGumo;
        bool Update() override {
            ++calls;
            return OjamaGumo::Update();
        }
        int calls = 0;
    };
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    auto* garbage = Gumo::Obj::GumoObjBase::Make<Gumo::Obj::OjamaGumo>(field, 2, 14);
    auto* hard = Gumo::Obj::GumoObjBase::Make<Gumo::Obj::HardOjama>(field, 3, 14);
    auto* own = Gumo::Obj::GumoObjBase::Make<OwnUpdate>(field, 4, 14);
    EXPECT_TRUE(garbage->KeepsCountedUpdate());
    EXPECT_TRUE(hard->KeepsCountedUpdate());
    EXPECT_FALSE(own->KeepsCountedUpdate());
    EXPECT_FALSE(garbage->KeepsBaseUpdate());
    field->InsertInColumn(2, garbage);
    field->InsertInColumn(3, hard);
    field->InsertInColumn(4, own);
    field->ScanGrid();
    EXPECT_EQ(own->calls, 1);
    EXPECT_EQ(field->GetActiveOjamaCount(), 3u);
    EXPECT_EQ(field->GetBlobCount(), 3);
    field->DiscardObject(garbage);
    field->DiscardObject(hard);
    field->DiscardObject(own);
}

// A blob or garbage class that answers IsVisible itself is asked by the scan, made by the
// factory or not, though it keeps the update the scan runs in place of the virtual call.
TEST(GumoFieldGridTest, ScanAsksAnOwnVisibilityOfTheKindsWhoseUpdateItRuns) {
    struct HiddenBlob : Gumo::Obj::ColorGumo {
        HiddenBlob(GumoFieldBase* field, int32_t column, int32_t row) : ColorGumo(field, column, row, 1) {}
        bool IsVisible() const override { return false; }
    };
    struct HiddenGarbage : Gumo::Obj::OjamaGumo {
        using OjamaGumo::OjamaGumo;
        bool IsVisible() const override { return false; }
    };
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    auto* blob = Gumo::Obj::GumoObjBase::Make<HiddenBlob>(field, 2, 14);
    auto* garbage = Gumo::Obj::GumoObjBase::Make<HiddenGarbage>(field, 3, 14);
    auto* shown = Gumo::Obj::GumoObjBase::Make<Gumo::Obj::ColorGumo>(field, 4, 14, 2u);
    auto* shownGarbage = Gumo::Obj::GumoObjBase::Make<Gumo::Obj::OjamaGumo>(field, 5, 14);
    Gumo::Obj::GumoObjBase* const objects[] = {blob, garbage, shown, shownGarbage};
    for (Gumo::Obj::GumoObjBase* obj : objects) field->InsertInColumn(static_cast<uint8_t>(obj->GetColumn()), obj);
    field->ScanGrid();
    EXPECT_EQ(field->GetBlobCount(), 4);
    for (Gumo::Obj::GumoObjBase* obj : objects) {
        EXPECT_EQ(field->GetColumnObjectCount(obj->GetColumn()), obj->IsVisible() ? 1 : 0) << int{obj->GetColumn()};
    }
    for (Gumo::Obj::GumoObjBase* obj : objects) field->DiscardObject(obj);
}

// Two fields built alike, one scanning with its shortcuts (objects at rest are passed over),
// one walking every object in full: after each change to a stack at rest, and on the scans
// after it, both must show the same.
class RestingScanTest : public ::testing::TestWithParam<GumoTest::Match::FieldKind> {
protected:
    using Obj = Gumo::Obj::GumoObjBase;
    using Change = void (*)(GumoFieldBase& field);
    static constexpr int kSettlingScans = 60;

    static void BuildStacks(GumoFieldBase& field) {
        field.ReplaceCellObject(1, 14, 1, Gumo::kObjIdle);
        field.ReplaceCellObject(1, 13, 2, Gumo::kObjIdle);
        field.ReplaceCellObject(1, 12, 3, Gumo::kObjIdle);
        field.ReplaceCellObject(2, 14, Gumo::kKindOjama, Gumo::kObjIdle);
        field.ReplaceCellObject(2, 13, 1, Gumo::kObjIdle);
    }
    static Obj* At(GumoFieldBase& field, int32_t column, int32_t row) { return field.GetCell(column, row)->object; }

    static void ExpectSameScan(const GumoFieldBase& passing, const GumoFieldBase& full, int scan) {
        EXPECT_EQ(passing.GetBlobCount(), full.GetBlobCount()) << scan;
        EXPECT_EQ(passing.GetActiveOjamaCount(), full.GetActiveOjamaCount()) << scan;
        EXPECT_EQ(passing.HasBusyObject(), full.HasBusyObject()) << scan;
        for (int32_t column = 1; column <= 3; ++column) {
            ASSERT_EQ(passing.GetColumnObjectCount(column), full.GetColumnObjectCount(column)) << scan;
            const Obj* a = passing.GetColumnHead(column);
            const Obj* b = full.GetColumnHead(column);
            for (; a && b; a = a->GetNextInColumn(), b = b->GetNextInColumn()) {
                const auto same = [&](Gumo::Vec2 x, Gumo::Vec2 y, const char* what) {
                    EXPECT_EQ(x.x, y.x) << what << " column " << column << " row " << int{a->GetRow()} << " scan " << scan;
                    EXPECT_EQ(x.y, y.y) << what << " column " << column << " row " << int{a->GetRow()} << " scan " << scan;
                };
                same(a->GetPosition(), b->GetPosition(), "position");
                same(a->GetDrawPosition(), b->GetDrawPosition(), "draw position");
                same(a->GetScale(), b->GetScale(), "scale");
                same(a->GetDrawScale(), b->GetDrawScale(), "draw scale");
                EXPECT_EQ(a->GetState(), b->GetState()) << scan;
                EXPECT_EQ(a->GetPrevState(), b->GetPrevState()) << scan;
                EXPECT_EQ(a->GetSpriteCell(), b->GetSpriteCell()) << scan;
                EXPECT_EQ(a->GetStackSquash(), b->GetStackSquash()) << scan;
                EXPECT_EQ(a->GetFallGlow(), b->GetFallGlow()) << scan;
                EXPECT_EQ(a->IsErasePreview(), b->IsErasePreview()) << scan;
            }
            EXPECT_EQ(a == nullptr, b == nullptr) << scan;
            // The objects each column lists as shown, named by their rows.
            const Obj* const* listedA = passing.GetColumnObjects(column);
            const Obj* const* listedB = full.GetColumnObjects(column);
            for (int32_t i = 0; i < passing.GetColumnObjectCount(column); ++i) {
                EXPECT_EQ(listedA[i]->GetRow(), listedB[i]->GetRow()) << "column " << column << " scan " << scan;
            }
        }
    }

    // prepare, when given, adds to both fields' stacks before they settle; watch, when given,
    // looks at the passing field after each scan that follows the change.
    void Run(Change change, Change prepare = nullptr, int scansAfter = 4, Change watch = nullptr) {
        GumoTest::Match match(2, 6, 12, GetParam());
        GumoFieldBase& passing = *match[0].field;
        GumoFieldBase& full = *match[1].field;
        full.SetStepShortcuts(false);
        BuildStacks(passing);
        BuildStacks(full);
        if (prepare) {
            prepare(passing);
            prepare(full);
        }
        // Long enough for a new object's look to settle.
        for (int scan = 0; scan < kSettlingScans; ++scan) {
            passing.ScanGrid();
            full.ScanGrid();
        }
        // The shortcut is in play: the stack on the floor has come to rest.
        ASSERT_TRUE(At(passing, 1, 14)->IsResting());
        ASSERT_TRUE(At(passing, 1, 12)->IsResting());
        change(passing);
        change(full);
        for (int scan = 0; scan < scansAfter; ++scan) {
            passing.ScanGrid();
            full.ScanGrid();
            ExpectSameScan(passing, full, scan);
            if (watch) watch(passing);
        }
    }
};

// A blob that has just landed glows, and the glow fades frame by frame while it rests: the
// pass over fades it just as the full update does, to the last frame of the fade.
TEST_P(RestingScanTest, TheGlowOfALandedObjectFadesAsInAFullWalk) {
    static bool restedGlowing;
    restedGlowing = false;
    Run([](GumoFieldBase& field) { At(field, 1, 12)->SetState(Gumo::kObjFalling); }, nullptr, kSettlingScans,
        [](GumoFieldBase& field) {
            const Obj* landed = At(field, 1, 12);
            if (landed && landed->IsResting() && landed->GetFallGlow() > 0.0f) restedGlowing = true;
        });
    // The plain look of the classic rules fades the glow; the other looks keep it as it is.
    if (GetParam() == GumoTest::Match::FieldKind::kClassic) EXPECT_TRUE(restedGlowing);
}

TEST_P(RestingScanTest, ObjectsAboveAMovedOneFollowIt) {
    Run([](GumoFieldBase& field) {
        Obj* bottom = At(field, 1, 14);
        bottom->SetPosition(bottom->GetPosition().x, bottom->GetPosition().y - 0.25f);
    });
}

TEST_P(RestingScanTest, ASquashOrWobbleInTheStackShows) {
    Run([](GumoFieldBase& field) {
        At(field, 1, 13)->Squash(0.3f);
        At(field, 1, 14)->RaiseWobble(0.5f);
        At(field, 2, 14)->Squash(0.2f);
    });
}

TEST_P(RestingScanTest, AnErasedOrRemovedObjectLeavesTheOnesAboveIt) {
    Run([](GumoFieldBase& field) {
        At(field, 1, 14)->SetState(Gumo::kObjErasing);
        field.ReplaceCellObject(2, 14, Gumo::kKindEmpty, Gumo::kObjIdle);
    });
}

TEST_P(RestingScanTest, ScaleVisibilityAndRowChangesOfARestingObjectShow) {
    Run([](GumoFieldBase& field) {
        At(field, 1, 12)->SetScale(0.5f, 0.75f);
        At(field, 1, 13)->SetVisible(false);
        At(field, 2, 13)->SetStackSquash(0.9f);
    });
}

// The object under a resting one is updated again (written to from outside): the ones above
// it are passed over only while it comes out where it stood, and follow it once it does not.
TEST_P(RestingScanTest, ObjectsAboveAnUpdatedOneFollowOnlyWhereItMoves) {
    struct Case {
        const char* name;
        Change change;
    };
    static const Case kCases[] = {
        {"same position written", [](GumoFieldBase& field) {
             Obj* bottom = At(field, 1, 14);
             bottom->SetPosition(bottom->GetPosition().x, bottom->GetPosition().y);
         }},
        {"lower scale", [](GumoFieldBase& field) { At(field, 1, 14)->SetScale(1.0f, 0.75f); }},
        {"middle squashed", [](GumoFieldBase& field) { At(field, 1, 13)->Squash(0.4f); }},
        {"garbage squash written", [](GumoFieldBase& field) { At(field, 2, 14)->SetStackSquash(0.9f); }},
        {"bottom starts erasing", [](GumoFieldBase& field) { At(field, 2, 14)->SetState(Gumo::kObjErasing); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Run(c.change);
    }
}

// An object resting on one that the scan's own updates move (easing back from a squash,
// bouncing as it lands, falling, erasing) keeps resting and takes its heights from it: the
// stack above comes out as a full walk leaves it, over the whole movement, on garbage and
// under garbage too.
TEST_P(RestingScanTest, ObjectsRestingOnAMovingOneComeOutAsInAFullWalk) {
    static constexpr int kEasingScans = 3;
    const Change tallerStack = [](GumoFieldBase& field) {
        field.ReplaceCellObject(1, 11, 4, Gumo::kObjIdle);
        field.ReplaceCellObject(1, 10, Gumo::kKindOjama, Gumo::kObjIdle);
    };
    const Change garbageOnTop = [](GumoFieldBase& field) {
        field.ReplaceCellObject(2, 12, Gumo::kKindOjama, Gumo::kObjIdle);
    };
    struct Case {
        const char* name;
        Change change;
        Change prepare;
    };
    static const Case kCases[] = {
        {"bottom eases back from a squash", [](GumoFieldBase& field) { At(field, 1, 14)->Squash(0.3f); }, nullptr},
        {"bottom of a taller stack eases back", [](GumoFieldBase& field) { At(field, 1, 14)->Squash(0.3f); },
         tallerStack},
        {"bottom lands", [](GumoFieldBase& field) { At(field, 1, 14)->SetState(Gumo::kObjLanding); }, tallerStack},
        {"bottom starts falling", [](GumoFieldBase& field) { At(field, 1, 14)->SetState(Gumo::kObjFalling); },
         tallerStack},
        {"bottom ends a fall", [](GumoFieldBase& field) {
             Obj* bottom = At(field, 1, 14);
             bottom->SetState(Gumo::kObjFalling);
             field.ScanGrid();
             bottom->SetState(Gumo::kObjLanding);
         },
         nullptr},
        {"bottom starts erasing", [](GumoFieldBase& field) { At(field, 1, 14)->SetState(Gumo::kObjErasing); },
         tallerStack},
        {"bottom starts erasing as it eases back", [](GumoFieldBase& field) {
             Obj* bottom = At(field, 1, 14);
             bottom->Squash(0.3f);
             for (int scan = 0; scan < kEasingScans; ++scan) field.ScanGrid();
             bottom->SetState(Gumo::kObjErasing);
         },
         nullptr},
        {"the drawn height of an erasing bottom written", [](GumoFieldBase& field) {
             Obj* bottom = At(field, 1, 14);
             bottom->SetState(Gumo::kObjErasing);
             field.ScanGrid();
             bottom->SetDrawPosition(bottom->GetDrawPosition().x, bottom->GetDrawPosition().y + 0.25f);
         },
         nullptr},
        {"garbage under a stack eases back", [](GumoFieldBase& field) { At(field, 2, 14)->Squash(0.3f); },
         garbageOnTop},
        {"garbage under a stack lands", [](GumoFieldBase& field) { At(field, 2, 14)->SetState(Gumo::kObjLanding); },
         garbageOnTop},
        // The objects above the moving one follow it while the one put on top weighs on them.
        {"bottom eases back as an object is put on top", [](GumoFieldBase& field) {
             At(field, 1, 14)->Squash(0.3f);
             field.ReplaceCellObject(1, 11, 4, Gumo::kObjIdle);
         },
         nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Run(c.change, c.prepare, kSettlingScans);
    }
}

// An object over an empty cell is left as it is by its update, and rests there until the cell
// is given an object or a kind or the object starts to fall for want of support. The object
// hovering above it keeps its column walked, so that the stack under the gap is passed over
// as a run, and the garbage over the gap is counted once.
TEST_P(RestingScanTest, AnObjectOverAnEmptyCellRestsUntilTheCellOrItsSupportChanges) {
    static constexpr float kHover = 1.0e6f;
    const Change gapUnderAnObject = [](GumoFieldBase& field) {
        field.ReplaceCellObject(3, 14, 2, Gumo::kObjIdle);
        field.ReplaceCellObject(3, 12, Gumo::kKindOjama, Gumo::kObjIdle);
        field.SpawnObject(3, 8, 4, Gumo::kObjFalling)->SetEraseDelay(kHover);
    };
    struct Case {
        const char* name;
        Change change;
    };
    static const Case kCases[] = {
        {"a blob put into the empty cell", [](GumoFieldBase& field) {
             field.ReplaceCellObject(3, 13, 1, Gumo::kObjIdle);
         }},
        {"a kind without an object given to the empty cell", [](GumoFieldBase& field) {
             // Only the ice rules make objects of this kind.
             EXPECT_EQ(field.ReplaceCellObject(3, 13, Gumo::kKindIceFirst, Gumo::kObjIdle), nullptr);
         }},
        {"the object over the empty cell starts to fall", [](GumoFieldBase& field) {
             field.StartFallOfUnsupported(false);
             EXPECT_TRUE(At(field, 3, 12)->IsFalling());
         }},
        {"the object under the empty cell erased", [](GumoFieldBase& field) {
             At(field, 3, 14)->SetState(Gumo::kObjErasing);
         }},
        {"the middle of a stack erased and gone", [](GumoFieldBase& field) {
             At(field, 1, 13)->SetState(Gumo::kObjErasing);
         }},
    };
    static Change change;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        change = c.change;
        Run(
            [](GumoFieldBase& field) {
                // The shortcut is in play: the object over the empty cell has come to rest.
                if (field.UsesStepShortcuts()) {
                    ASSERT_TRUE(At(field, 3, 12)->IsResting());
                }
                change(field);
            },
            gapUnderAnObject, kSettlingScans);
    }
}

// A column whose objects all rest is not walked again until something touches it: each write
// below, alone, to what the scan reads of a resting object besides its update, or to what it
// lists, must show on the next scan as a full walk shows it.
TEST_P(RestingScanTest, ATouchOfAColumnAtRestShowsOnTheNextScan) {
    struct Case {
        const char* name;
        Change change;
    };
    static const Case kCases[] = {
        {"hidden", [](GumoFieldBase& field) { At(field, 1, 13)->SetVisible(false); }},
        {"erase preview", [](GumoFieldBase& field) { At(field, 1, 12)->SetErasePreview(true); }},
        {"one unlisted and another listed outside the scan", [](GumoFieldBase& field) {
             field.DecrementColumnObjectCount(2);
             field.AddToColumnCount(At(field, 2, 14));
         }},
        {"taken out of its column", [](GumoFieldBase& field) {
             Obj* top = At(field, 1, 12);
             field.DetachObject(top);
             delete top;
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Run(c.change);
    }
}

// An object hovering above a stack has its column walked on every scan while the stack below
// it rests and is passed over as a run: each write below, alone, to an object of that stack or
// to a cell under it, must show on the next scan as a full walk shows it.
TEST_P(RestingScanTest, ATouchOfTheRestingStackUnderAWalkedObjectShows) {
    static constexpr float kHover = 1.0e6f;
    const Change hoverAbove = [](GumoFieldBase& field) {
        field.SpawnObject(1, 8, 4, Gumo::kObjFalling)->SetEraseDelay(kHover);
    };
    struct Case {
        const char* name;
        Change change;
    };
    static const Case kCases[] = {
        {"top hidden", [](GumoFieldBase& field) { At(field, 1, 12)->SetVisible(false); }},
        {"top erase preview", [](GumoFieldBase& field) { At(field, 1, 12)->SetErasePreview(true); }},
        {"top scaled", [](GumoFieldBase& field) { At(field, 1, 12)->SetScale(0.5f, 0.75f); }},
        {"middle squashed", [](GumoFieldBase& field) { At(field, 1, 13)->Squash(0.4f); }},
        {"bottom moved", [](GumoFieldBase& field) {
             Obj* bottom = At(field, 1, 14);
             bottom->SetPosition(bottom->GetPosition().x, bottom->GetPosition().y - 0.25f);
         }},
        {"bottom starts erasing", [](GumoFieldBase& field) { At(field, 1, 14)->SetState(Gumo::kObjErasing); }},
        {"bottom cell emptied", [](GumoFieldBase& field) { field.ClearCell(field.GetCell(1, 14)); }},
        {"object put under the hovering one", [](GumoFieldBase& field) {
             field.ReplaceCellObject(1, 11, 4, Gumo::kObjIdle);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Run(c.change, hoverAbove);
    }
}

// A cell written above a stack weighs on the squash of the objects below it in that column
// only; a write in another column leaves theirs at rest.
TEST_P(RestingScanTest, AnObjectPutOnAStackSquashesItsColumn) {
    Run([](GumoFieldBase& field) {
        field.ReplaceCellObject(1, 11, 4, Gumo::kObjIdle);
        field.ReplaceCellObject(3, 14, 2, Gumo::kObjIdle);
    });
}

// A falling object weighs on nothing: one that hovers above a stack, taken out of its cell and
// put back on every scan, leaves the stack at rest, but put where a standing object stood it
// takes that one's weight off the objects below.
TEST_P(RestingScanTest, AFallingObjectAboveAStackWeighsOnNothing) {
    static constexpr float kHover = 1.0e6f;
    const Change hoverAbove = [](GumoFieldBase& field) {
        field.SpawnObject(1, 8, 4, Gumo::kObjFalling)->SetEraseDelay(kHover);
    };
    Run(
        [](GumoFieldBase& field) {
            Obj* falling = field.GetColumnHead(1);
            while (falling && !falling->IsFalling()) falling = falling->GetNextInColumn();
            ASSERT_NE(falling, nullptr);
            field.BindCellObject(field.GetCell(1, 12), falling);
        },
        hoverAbove);
}

// A blob held by a cell of its column that starts or ends a fall changes the weight on the
// objects below it there: their squash follows as the full update's does.
TEST_P(RestingScanTest, AFallStartedOrEndedInItsColumnWeighsOnItsStack) {
    static constexpr float kHover = 1.0e6f;
    struct Case {
        const char* name;
        Change change;
        Change prepare;
    };
    static const Case kCases[] = {
        {"top of a stack starts falling", [](GumoFieldBase& field) { At(field, 1, 12)->SetState(Gumo::kObjFalling); },
         nullptr},
        {"top of the garbage stack starts falling",
         [](GumoFieldBase& field) { At(field, 2, 13)->SetState(Gumo::kObjFalling); }, nullptr},
        {"a falling object put on a stack ends its fall",
         [](GumoFieldBase& field) {
             Obj* falling = field.GetColumnHead(1);
             while (falling && !falling->IsFalling()) falling = falling->GetNextInColumn();
             ASSERT_NE(falling, nullptr);
             field.BindCellObject(field.GetCell(1, 11), falling);
             falling->SetState(Gumo::kObjIdle);
         },
         [](GumoFieldBase& field) { field.SpawnObject(1, 8, 4, Gumo::kObjFalling)->SetEraseDelay(kHover); }},
        // The object's last binding was to a cell since emptied: the cell it stands in still
        // holds it.
        {"a blob bound last to another cell starts falling",
         [](GumoFieldBase& field) { At(field, 1, 12)->SetState(Gumo::kObjFalling); },
         [](GumoFieldBase& field) {
             field.BindCellObject(field.GetCell(1, 11), At(field, 1, 12));
             field.ClearCell(field.GetCell(1, 11));
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Run(c.change, c.prepare);
    }
}

// An object that starts to fall outside any cell moves every stack's stamp on: the stacks it
// does not weigh on keep their squash as the full update would leave it.
TEST_P(RestingScanTest, AFallInAnotherColumnLeavesTheStacksSquash) {
    Run([](GumoFieldBase& field) { field.ReplaceCellObject(3, 10, 4, Gumo::kObjFalling); });
}

// The stamps moved on by a fall elsewhere leave the stacks' squash as it was: the scan renews
// their rest and they keep resting, counted and shown as before.
TEST_P(RestingScanTest, StacksKeepRestingWhenAFallElsewhereMovesTheStampsOn) {
    GumoTest::Match match(2, 6, 12, GetParam());
    GumoFieldBase& field = *match[0].field;
    BuildStacks(field);
    for (int scan = 0; scan < kSettlingScans; ++scan) field.ScanGrid();
    Obj* const stacked[] = {At(field, 1, 14), At(field, 1, 13), At(field, 1, 12), At(field, 2, 14), At(field, 2, 13)};
    for (const Obj* obj : stacked) ASSERT_TRUE(obj->IsResting()) << int{obj->GetColumn()} << " " << int{obj->GetRow()};
    const uint32_t garbage = field.GetActiveOjamaCount();
    field.ReplaceCellObject(3, 10, 4, Gumo::kObjFalling);
    field.ScanGrid();
    for (const Obj* obj : stacked) EXPECT_TRUE(obj->IsResting()) << int{obj->GetColumn()} << " " << int{obj->GetRow()};
    EXPECT_EQ(field.GetActiveOjamaCount(), garbage);
    EXPECT_EQ(field.GetColumnObjectCount(1), 3);
    EXPECT_EQ(field.GetColumnObjectCount(2), 2);
}

// The walk passes over every marked object: a field whose shortcuts are turned off while its
// stacks rest must keep no mark (nor set one), or its full path would pass objects too. Turned
// on again, the stacks come back to rest.
TEST_P(RestingScanTest, ShortcutsTurnedOffLeaveNoObjectResting) {
    GumoTest::Match match(2, 6, 12, GetParam());
    GumoFieldBase& field = *match[0].field;
    BuildStacks(field);
    const auto settle = [&field] {
        for (int scan = 0; scan < kSettlingScans; ++scan) field.ScanGrid();
    };
    const auto countResting = [&field] {
        int resting = 0;
        for (int32_t column = 1; column <= 3; ++column) {
            for (const Obj* obj = field.GetColumnHead(column); obj; obj = obj->GetNextInColumn()) {
                resting += obj->IsResting() ? 1 : 0;
            }
        }
        return resting;
    };
    settle();
    ASSERT_GT(countResting(), 0);
    field.SetStepShortcuts(false);
    EXPECT_EQ(countResting(), 0);
    settle();
    EXPECT_EQ(countResting(), 0);
    field.SetStepShortcuts(true);
    settle();
    EXPECT_TRUE(At(field, 1, 14)->IsResting());
    EXPECT_TRUE(At(field, 1, 12)->IsResting());
}

INSTANTIATE_TEST_SUITE_P(FieldKinds, RestingScanTest,
                         ::testing::Values(GumoTest::Match::FieldKind::kBase, GumoTest::Match::FieldKind::kClassic,
                                           GumoTest::Match::FieldKind::kFever));

TEST(GumoFieldGridTest, ScanOfAnEmptyGridClearsCountsLeftFromBefore) {
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* left = field->ReplaceCellObject(1, 14, 1, 0);
    Gumo::Obj::GumoObjBase* right = field->ReplaceCellObject(6, 14, 2, 0);
    field->ScanGrid();
    ASSERT_EQ(field->GetColumnBlobCount(6), 1);
    // Counted outside a scan, then taken out of the columns: the grid is empty again.
    field->AddToColumnCount(left);
    ASSERT_EQ(field->GetColumnObjectCount(1), 2);
    field->DetachObject(left);
    field->DetachObject(right);
    field->ScanGrid();
    EXPECT_EQ(field->GetBlobCount(), 0);
    EXPECT_FALSE(field->HasBusyObject());
    for (int32_t column = 1; column <= 6; ++column) {
        EXPECT_EQ(field->GetColumnObjectCount(column), 0) << column;
        EXPECT_EQ(field->GetColumnBlobCount(static_cast<uint32_t>(column)), 0) << column;
    }
    delete left;
    delete right;
}

TEST(GumoFieldGridTest, OjamaSquaresMergeOnceFromTheBottomLeft) {
    GumoTest::Match match(1);
    match.manager.rules.flags |= Gumo::kRuleMergeOjamaBlocks;
    match[0].player->SetRuleBlock(match.manager.rules);
    match.LoadRows(0, {"OOO...", "OOO..."});
    GumoFieldBase* field = match[0].field;
    field->MergeOjamaBlocks();
    EXPECT_EQ(field->GetCell(1, 14)->kind, Gumo::kKindBigBlock);
    EXPECT_EQ(field->GetCell(2, 13)->kind, Gumo::kKindBigBlock);
    EXPECT_EQ(field->GetCell(3, 14)->kind, Gumo::kKindOjama);
    EXPECT_EQ(field->GetCell(1, 13)->object->GetBigBlockCorner(), 1);
    EXPECT_EQ(field->GetCell(2, 14)->object->GetBigBlockCorner(), 4);
    // Breaking one quarter returns the whole block to plain garbage without joins.
    field->GetCell(2, 13)->object->BreakBigBlock();
    for (int32_t c = 1; c <= 2; ++c) {
        for (int32_t r = 13; r <= 14; ++r) {
            EXPECT_EQ(field->GetCell(c, r)->kind, Gumo::kKindOjama);
            EXPECT_EQ(field->GetCell(c, r)->object->GetLinkFlags(), 0);
        }
    }
}

TEST(GumoFieldGridTest, ToppedOutWhenTheLosingCellIsOccupied) {
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    EXPECT_FALSE(field->IsToppedOut());
    field->ReplaceCellObject(3, 3, 1, 0);
    EXPECT_TRUE(field->IsToppedOut());
    field->SetState(Gumo::Field::kStateHeld);
    EXPECT_FALSE(field->IsToppedOut());
    field->SetState(Gumo::Field::kStateCollapse);
    EXPECT_TRUE(field->IsToppedOut());
}

TEST(GumoFieldGridTest, DropPatternDelaysByDistanceFromTheBottomRow) {
    GumoTest::Match match(1);
    GumoFieldBase* field = match[0].field;
    const uint32_t codes[3 * 2] = {
        1, 0,  // top row
        0, 0,
        2, 3,  // bottom row
    };
    field->DropPattern(codes, 2, 3);
    // Column 1 holds the bottom blob (delay 0) and the blob two rows above it (delay 8).
    Gumo::Obj::GumoObjBase* first = field->GetColumnHead(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNextInColumn(), nullptr);
    EXPECT_FLOAT_EQ(first->GetDelay(), 0.0f);
    EXPECT_FLOAT_EQ(first->GetNextInColumn()->GetDelay(), 8.0f);
    EXPECT_FLOAT_EQ(field->GetColumnHead(2)->GetDelay(), 0.0f);
}

}  // namespace
