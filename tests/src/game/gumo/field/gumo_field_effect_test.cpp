#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "src/game/gumo/field/field_collapse.h"
#include "src/game/gumo/field/field_shakes.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/field/once_cues.h"
#include "src/system/param_edit.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;
using Gumo::Field::GumoFieldBase;

TEST(GumoFieldEffectTest, ShakeStrengthIsCappedAndNotWeakened) {
    Match match;
    GumoFieldBase* field = match[0].field;
    field->StartShake(9);
    EXPECT_EQ(field->GetHorizontalShake().amplitude, 224);
    field->StartShake(3);
    EXPECT_EQ(field->GetHorizontalShake().amplitude, 224);
}

TEST(GumoFieldEffectTest, ShakeOf224EndsAtItsSixtyFifthStep) {
    Match match;
    GumoFieldBase* field = match[0].field;
    field->StartShake(7);
    for (int i = 0; i < 64; ++i) field->StepShakes();
    EXPECT_GT(field->GetHorizontalShake().amplitude, 0);
    field->StepShakes();
    EXPECT_EQ(field->GetHorizontalShake().amplitude, 0);
}

TEST(GumoFieldEffectTest, VerticalShakeIsNotRestartedButImpactIs) {
    Match match;
    GumoFieldBase* field = match[0].field;
    field->StartVerticalShake(40);
    field->StepShakes();
    const uint16_t running = field->GetVerticalShake().amplitude;
    field->StartVerticalShake(200);
    EXPECT_EQ(field->GetVerticalShake().amplitude, running);
    EXPECT_FALSE(field->IsShakeIdle());
    field->StartImpactShake(200);
    EXPECT_EQ(field->GetVerticalShake().amplitude, 200);
    field->StartColumnShake(3, 101);
    EXPECT_EQ(field->GetColumnShake(3).amplitude, 101);
    EXPECT_EQ(field->GetColumnShake(2).amplitude, 50);
    EXPECT_EQ(field->GetColumnShake(4).amplitude, 50);
    field->ResetShake();
    EXPECT_TRUE(field->IsShakeIdle());
}

// Whether every column oscillator rests, computed afresh from the records.
bool ColumnShakesRest(const Gumo::Field::FieldShakes& shakes) {
    for (const Gumo::Field::ShakeRecord& record : shakes.Columns()) {
        if (record.amplitude != 0) return false;
    }
    return true;
}

// Whether every oscillator rests, computed afresh from the records.
bool AllShakesRest(const Gumo::Field::FieldShakes& shakes) {
    return ColumnShakesRest(shakes) && shakes.Horizontal().amplitude == 0 && shakes.Vertical().amplitude == 0;
}

// Read through a volatile, so that the expected values come from the library at run time
// rather than from the compiler's own arithmetic.
const volatile double g_decayBase = 0.95;

TEST(GumoFieldEffectTest, ShakeDecayIsTheLibraryPowerForEveryStepCount) {
    using Gumo::Field::FieldShakes;
    const double base = g_decayBase;
    for (uint32_t step = 0; step < 400; ++step) {
        const float time = static_cast<float>(step);
        EXPECT_EQ(FieldShakes::DecayAfter(time), std::pow(base, static_cast<double>(time))) << step;
    }
    for (const float time : {0.5f, 2.25f, -1.0f, 1.0e9f}) {
        EXPECT_EQ(FieldShakes::DecayAfter(time), std::pow(base, static_cast<double>(time))) << time;
    }
}

TEST(GumoFieldEffectTest, PhaseSineIsTheLibrarySineForEveryPhase) {
    using Gumo::Field::FieldShakes;
    for (uint32_t phase = 0; phase <= 0xFFFF; ++phase) {
        const volatile float angle = static_cast<float>(phase);
        const float expected = std::sin(static_cast<float>(angle));
        ASSERT_EQ(std::bit_cast<uint32_t>(FieldShakes::PhaseSine(static_cast<uint16_t>(phase))),
                  std::bit_cast<uint32_t>(expected))
            << phase;
    }
}

TEST(GumoFieldEffectTest, ShakesKnowWhetherAllRestAfterEveryKindOfChange) {
    using Gumo::Field::FieldShakes;
    struct Change {
        const char* what;
        void (*apply)(FieldShakes&);
    };
    auto stepToRest = [](FieldShakes& s) {
        for (int i = 0; i < 400 && !AllShakesRest(s); ++i) s.StepAll();
    };
    const Change changes[] = {
        {"allocated", [](FieldShakes& s) { s.Allocate(6); }},
        {"weakest sideways start", [](FieldShakes& s) { s.StartHorizontal(0); }},
        {"sideways start", [](FieldShakes& s) { s.StartHorizontal(2); }},
        {"one step", [](FieldShakes& s) { s.StepAll(); }},
        {"stopped", [](FieldShakes& s) { s.StopAll(); }},
        {"tilt of nothing", [](FieldShakes& s) { s.StartVertical(0); }},
        {"tilt", [](FieldShakes& s) { s.StartVertical(9); }},
        {"stepped to rest", stepToRest},
        {"column outside", [](FieldShakes& s) { s.StartColumn(9, 50); }},
        {"edge column, neighbour too weak", [](FieldShakes& s) { s.StartColumn(6, 1); }},
        {"edge column stepped to rest", stepToRest},
        {"middle column", [](FieldShakes& s) { s.StartColumn(3, 40); }},
        {"one step more", [](FieldShakes& s) { s.StepAll(); }},
        {"reallocated while shaking", [](FieldShakes& s) { s.Allocate(6); }},
        {"all at once", [](FieldShakes& s) {
             s.StartColumn(1, 30);
             s.StartHorizontal(7);
             s.StartVertical(12);
         }},
        {"all stepped to rest", stepToRest},
    };
    FieldShakes shakes;
    EXPECT_TRUE(shakes.IsAllAtRest());
    EXPECT_TRUE(shakes.AreColumnsAtRest());
    for (const Change& change : changes) {
        change.apply(shakes);
        EXPECT_EQ(shakes.IsAllAtRest(), AllShakesRest(shakes)) << change.what;
        EXPECT_EQ(shakes.AreColumnsAtRest(), ColumnShakesRest(shakes)) << change.what;
    }
}

TEST(GumoFieldEffectTest, ShakeOffsetsReturnToZeroWhenTheShakesRestOrStop) {
    Match match;
    GumoFieldBase* field = match[0].field;
    field->StartColumnShake(3, 200);
    field->StartShake(7);
    field->StartVerticalShake(200);
    bool moved = false;
    for (int i = 0; i < 3; ++i) {
        field->StepShakes();
        moved = moved || field->GetColumnDrop(3) != 0.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_NE(field->GetAnimationWords()[2], 0);
    // Stopped between two steps: the next step still puts every offset back.
    field->ResetShake();
    field->StepShakes();
    for (int32_t column = 1; column <= 6; ++column) EXPECT_EQ(field->GetColumnDrop(column), 0.0f) << column;
    EXPECT_EQ(field->GetShakeOffset().x, 0.0f);
    EXPECT_EQ(field->GetAnimationWords()[2], 0);
    // Shakes that die out leave the offsets at zero as well.
    field->StartColumnShake(1, 60);
    field->StartShake(1);
    for (int i = 0; i < 200; ++i) field->StepShakes();
    EXPECT_TRUE(field->IsShakeIdle());
    for (int32_t column = 1; column <= 6; ++column) EXPECT_EQ(field->GetColumnDrop(column), 0.0f) << column;
    EXPECT_EQ(field->GetShakeOffset().x, 0.0f);
}

// Most steps the offsets are at zero already and are not cleared again: whatever wrote one since
// must still see it put back by the next resting step.
TEST(GumoFieldEffectTest, RestingStepPutsBackEveryOffsetWrittenSinceTheLastClear) {
    struct Case {
        const char* what;
        void (*write)(GumoFieldBase* field);
    };
    const Case cases[] = {
        {"set by the field's owner", [](GumoFieldBase* field) { field->SetColumnDrop(2, 0.5f); }},
        {"a shake step",
         [](GumoFieldBase* field) {
             field->StartColumnShake(2, 200);
             field->StepShakes();
             field->StepShakes();
             field->ResetShake();
         }},
    };
    for (const Case& c : cases) {
        Match match;
        GumoFieldBase* field = match[0].field;
        field->StepShakes();
        field->StepShakes();
        c.write(field);
        ASSERT_NE(field->GetColumnDrop(2), 0.0f) << c.what;
        field->StepShakes();
        EXPECT_EQ(field->GetColumnDrop(2), 0.0f) << c.what;
        field->SetColumnDrop(2, 0.25f);
        field->StepShakes();
        EXPECT_EQ(field->GetColumnDrop(2), 0.0f) << c.what << ", written again";
    }
}

// While only the sideways or the tilt oscillator moves, the columns' drops stay at zero: one
// written meanwhile is put back by the next step all the same.
TEST(GumoFieldEffectTest, StepWithOnlyTheWholeFieldShakingPutsBackAWrittenDrop) {
    struct Case {
        const char* what;
        void (*start)(GumoFieldBase* field);
    };
    const Case cases[] = {
        {"sideways", [](GumoFieldBase* field) { field->StartShake(7); }},
        {"tilt", [](GumoFieldBase* field) { field->StartVerticalShake(200); }},
        {"after a column shake died out",
         [](GumoFieldBase* field) {
             field->StartColumnShake(2, 60);
             field->StartShake(7);
             for (int i = 0; i < 40; ++i) field->StepShakes();
         }},
    };
    for (const Case& c : cases) {
        Match match;
        GumoFieldBase* field = match[0].field;
        c.start(field);
        field->StepShakes();
        field->StepShakes();
        ASSERT_EQ(field->GetColumnDrop(2), 0.0f) << c.what;
        field->SetColumnDrop(2, 0.5f);
        field->StepShakes();
        ASSERT_FALSE(field->IsShakeIdle() && field->GetHorizontalShake().amplitude == 0) << c.what;
        EXPECT_EQ(field->GetColumnDrop(2), 0.0f) << c.what;
    }
}

TEST(GumoFieldEffectTest, ClearedDropsComeBackToZeroAfterTheColumnsFell) {
    Gumo::Field::FieldCollapse collapse;
    collapse.Allocate(3);
    collapse.ClearDrops();
    collapse.Start(3);
    for (int i = 0; i < 20; ++i) collapse.StepColumns();
    ASSERT_GT(collapse.GetDrop(1) + collapse.GetDrop(2) + collapse.GetDrop(3), 0.0f);
    collapse.ClearDrops();
    for (int32_t column = 1; column <= 3; ++column) EXPECT_EQ(collapse.GetDrop(column), 0.0f) << column;
}

TEST(GumoFieldEffectTest, OnceCuesPlayOncePerFrame) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::ResetOnceCues();
    match.mode.sounds.clear();
    field->PlayCueOnce(2, 14, 1.0f, 9);
    field->PlayCueOnce(3, 14, 1.0f, 9);
    field->PlayCueOnce(3, 14, 1.0f, 10);
    field->PlayCueOnce(3, 14, 1.0f, 10);
    EXPECT_EQ(match.mode.sounds.size(), 3u);
    Gumo::ResetOnceCues();
    field->PlayCueOnce(2, 14, 1.0f, 9);
    EXPECT_EQ(match.mode.sounds.size(), 4u);
}

TEST(GumoFieldEffectTest, ChainReportLimitsTheShownValue) {
    Match match;
    match[0].field->ReportChainStep({}, 150);
    ASSERT_EQ(match.effect->Count("TaskChainFont"), 1u);
    EXPECT_EQ(match.effect->calls.back().value, 99u);
}

TEST(GumoFieldEffectTest, TunablesOverrideTheWaitsEveryStep) {
    Match match;
    GumoFieldBase* field = match[0].field;
    match.Tick();
    EXPECT_EQ(field->GetControlWait(), 1u);
    EXPECT_FLOAT_EQ(field->GetOjamaFallPower(), 1.0f);
    ParamEdit::ParameterEditor::Initialize(ParamEdit::ParameterEditor::GetInstance());
    for (ParamEdit::Entry* e : *ParamEdit::GetParameterList()) {
        if (std::string(e->name) == "SeWaitFrame") e->value->integer = 10;
    }
    match.Tick();
    EXPECT_EQ(field->GetSoundWait(), 10u);
    EXPECT_NEAR(field->GetOjamaFallPower(), 0.13f, 1e-6f);
    // An edit in place that is noted reaches the field at its next step.
    ParamEdit::ParameterEditor* list = ParamEdit::GetParameterList();
    ParamEdit::FindParameter(list, HashTunableName("ControllWaitFrame"), ParamEdit::kAnyType)->value->integer = 9;
    ParamEdit::FindParameter(list, HashTunableName("OjamaFallPowerRatio"), ParamEdit::kAnyType)->value->real = 2.5f;
    list->NoteEdit();
    match.Tick();
    EXPECT_EQ(field->GetControlWait(), 9u);
    EXPECT_FLOAT_EQ(field->GetOjamaFallPower(), 2.5f);
    ParamEdit::ParameterEditor::Destroy();
}

TEST(GumoFieldEffectTest, ReplayRecordsTheChainActions) {
    Match match;
    match.manager.recordReplay = true;
    match.LoadRows(0, {"RRRR.."});
    match.RunUntilTurnEnd(0);
    ASSERT_GE(match.manager.actions.size(), 2u);
    const Gumo::ActionRecord& first = match.manager.actions[0];
    EXPECT_EQ(first.kind, Gumo::kActionFirstErase);
    EXPECT_EQ(first.colourBits, 1);
    EXPECT_EQ(first.chainLength, 1u);
    const Gumo::ActionRecord& end = match.manager.actions[1];
    EXPECT_EQ(end.kind, Gumo::kActionChainEnd);
}

TEST(GumoFieldEffectTest, SyncReportMarksOnlyTheDifferences) {
    struct Writer : Gumo::Field::SyncTextWriter {
        std::vector<std::pair<std::string, int>> lines;
        void WriteLine(const char* text, const uint8_t* marker) override {
            lines.push_back({text, marker ? marker[0] : -1});
        }
    } writer;
    Match match;
    match[0].field->DumpSyncInfo(writer, {1, 0xABCu}, {1, 0xABCu});
    ASSERT_EQ(writer.lines.size(), 4u);
    EXPECT_EQ(writer.lines[0].first, "field PlayerNo = 1P\n");
    EXPECT_EQ(writer.lines[0].second, -1);
    EXPECT_EQ(writer.lines[2].second, 255);
    EXPECT_EQ(writer.lines[3].first, "field Hash = 0xabc\n");
    EXPECT_EQ(writer.lines[3].second, 255);
    writer.lines.clear();
    match[0].field->DumpSyncInfo(writer, {1, 1}, {2, 1});
    EXPECT_EQ(writer.lines[2].second, 'x');
    EXPECT_EQ(writer.lines[3].second, 255);
}

}  // namespace
