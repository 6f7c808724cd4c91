#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_classic.h"
#include "src/game/blob_rules/obj/color_gumo_classic.h"
#include "src/game/gumo/obj/gumo_item.h"
#include "src/game/gumo/obj/hard_ojama.h"
#include "src/game/blob_rules/obj/ice_gumo.h"
#include "src/game/gumo/obj/pair_obj.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;
using Gumo::Field::GumoFieldBase;

TEST(GumoObjTest, SetStateToTheSameStateKeepsItsTimers) {
    Match match;
    Gumo::Obj::GumoObjBase* obj = match[0].field->ReplaceCellObject(2, 14, 1, 0);
    obj->SetState(Gumo::kObjErasing);
    obj->StepErase();
    obj->StepErase();
    const float timer = obj->GetTimer();
    obj->SetState(Gumo::kObjErasing);
    EXPECT_FLOAT_EQ(obj->GetTimer(), timer);
    obj->SetState(42);  // above 7: stored, nothing runs
    EXPECT_EQ(obj->GetState(), 42u);
}

TEST(GumoObjTest, BlobLandingInTheTopHiddenRowsIsGone) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* obj = field->ReplaceCellObject(2, 1, 1, Gumo::kObjIdle);
    obj->SetState(Gumo::kObjLanding);
    EXPECT_EQ(obj->GetState(), Gumo::kObjGone);
}

TEST(GumoObjTest, NegativeSpeedRunsAFallBackToItsStart) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::GumoObjBase* obj = field->ReplaceCellObject(2, 8, 1, Gumo::kObjIdle);
    obj->SetState(Gumo::kObjFalling);
    const float start = obj->GetPosition().y;
    for (int i = 0; i < 10; ++i) obj->StepFall();
    EXPECT_GT(obj->GetPosition().y, start);
    field->SetSpeedBase(-1.0f);
    for (int i = 0; i < 200 && obj->GetState() != Gumo::kObjIdle; ++i) obj->StepFall();
    EXPECT_EQ(obj->GetState(), Gumo::kObjIdle);
    EXPECT_FLOAT_EQ(obj->GetPosition().y, start);
}

TEST(GumoObjTest, FlyOffDirectionFollowsTheColumn) {
    Match match;
    GumoFieldBase* field = match[0].field;
    for (int trial = 0; trial < 20; ++trial) {
        Gumo::Obj::GumoObjBase* left = field->ReplaceCellObject(1, 14, 1, 0);
        Gumo::Obj::GumoObjBase* right = field->ReplaceCellObject(6, 14, 2, 0);
        left->SetState(Gumo::kObjFlyingOff);
        right->SetState(Gumo::kObjFlyingOff);
        EXPECT_GE(left->GetVelocity().x, -0.3542f);
        EXPECT_LE(left->GetVelocity().x, -0.25f);
        EXPECT_GE(right->GetVelocity().x, 0.27f);
        EXPECT_LE(right->GetVelocity().x, 0.375f);
        EXPECT_LT(right->GetSpinSpeed(), 0);
        match.LoadRows(0, {});
    }
}

TEST(GumoObjTest, SquashNeverGoesBelowTheFloor) {
    Match match;
    Gumo::Obj::GumoObjBase* obj = match[0].field->ReplaceCellObject(2, 14, 1, 0);
    obj->Squash(5.0f);
    EXPECT_FLOAT_EQ(obj->GetStretch(), 0.02f);
    match[0].field->SetSpeedBase(-1.0f);
    obj->Squash(5.0f);
    EXPECT_FLOAT_EQ(obj->GetStretchFloor(), 0.02f);
}

TEST(GumoObjTest, HardOjamaTurnsIntoPlainGarbageAfterOneHit) {
    Match match;
    GumoFieldBase* field = match[0].field;
    field->ReplaceCellObject(2, 14, Gumo::kKindHardOjama, 0);
    field->GetCell(2, 14)->object->SetState(Gumo::kObjErasing);
    for (int i = 0; i < 40; ++i) field->ScanGrid();
    ASSERT_NE(field->GetCell(2, 14)->object, nullptr);
    EXPECT_EQ(field->GetCell(2, 14)->kind, Gumo::kKindOjama);
    auto* garbage = dynamic_cast<Gumo::Obj::OjamaBase*>(field->GetCell(2, 14)->object);
    ASSERT_NE(garbage, nullptr);
    EXPECT_EQ(garbage->GetCountErase(), 1);
}

TEST(GumoObjTest, HardOjamaHitTwiceBreaks) {
    Match match;
    GumoFieldBase* field = match[0].field;
    auto* hard = dynamic_cast<Gumo::Obj::HardOjama*>(field->ReplaceCellObject(2, 14, Gumo::kKindHardOjama, 0));
    ASSERT_NE(hard, nullptr);
    hard->SetState(Gumo::kObjErasing);
    hard->SetState(Gumo::kObjErasing);
    EXPECT_EQ(hard->GetHitCount(), 2);
    for (int i = 0; i < 60; ++i) field->ScanGrid();
    EXPECT_TRUE(field->IsCellEmpty(2, 14));
    EXPECT_EQ(match.effect->Count("HardOjama"), 1u);
}

TEST(GumoObjTest, IceCracksThenBreaks) {
    Match match;
    GumoFieldBase* field = match[0].field;
    Gumo::Obj::IceGumo ice(field, 2, 14, 15, 1);
    EXPECT_EQ(ice.GetCrackStage(), 3);
    match.mode.sounds.clear();
    EXPECT_FALSE(ice.Crack());
    EXPECT_EQ(ice.GetIceHp(), 0);
    EXPECT_EQ(ice.GetCrackStage(), 0);
    ASSERT_EQ(match.mode.sounds.size(), 1u);
    EXPECT_EQ(match.mode.sounds[0].second, 66u);
    EXPECT_TRUE(ice.Crack());
    EXPECT_EQ(ice.GetState(), Gumo::kObjErasing);
}

TEST(GumoObjTest, ItemGlitterByKind) {
    EXPECT_STREQ(Gumo::Obj::GumoItem::GlitterName(27), "ui_paty_eff_glitter_bad_gumo");
    EXPECT_STREQ(Gumo::Obj::GumoItem::GlitterName(30), "ui_paty_eff_glitter_good_gumo");
}

TEST(GumoObjTest, ClassicBlobKeepsItsJoinedLookWhileBlinking) {
    Match match(1, 6, 12, true);
    GumoFieldBase* field = match[0].field;
    auto* blob = dynamic_cast<Gumo::Obj::ColorGumoClassic*>(field->ReplaceCellObject(2, 14, 1, 0));
    field->ReplaceCellObject(3, 14, 1, 0);
    ASSERT_NE(blob, nullptr);
    ASSERT_EQ(blob->GetLinkFlags(), Gumo::kLinkRight);
    blob->SetState(Gumo::kObjErasing);
    EXPECT_EQ(blob->GetSpriteCell(), 0 + Gumo::kLinkRight);
    for (int i = 0; i < 6 + 20; ++i) blob->StepErase();
    EXPECT_EQ(blob->GetSpriteCell(), 0 + Gumo::kLinkRight);
    EXPECT_EQ(blob->GetLinkFlags(), Gumo::kLinkRight);
}

TEST(GumoObjTest, PieceFlashFollowsItsTable) {
    Match match;
    Gumo::Obj::PairObj part(match[0].field);
    part.StartControl(2, 1.0f, 1.0f);
    EXPECT_EQ(part.GetColumn(), 2);
    EXPECT_EQ(part.GetRow(), 4);
    part.StartFlash(14);
    EXPECT_FALSE(part.IsFlashDone());
    part.StepFlash(false);  // frame 15 ends the flash table
    EXPECT_TRUE(part.IsFlashDone());
    EXPECT_FALSE(part.IsFlashing());
}

}  // namespace

namespace {

// Each way a settled object's look can step leaves its own trace in one frame: the wobble and
// the squash ease a squashed blob back (the squash also lowers its floor), the classic look
// snaps the scale back and fades the fall glow. Under the stack rule of the normal rules a
// squash under a stack moves one step towards its target, the classic one sits at 0.98.
TEST(GumoObjTest, EachLookStepRunsItsOwnStep) {
    struct Case {
        const char* what;
        bool classic;
        uint32_t lookIndex;
        bool glowKept;
        bool floorFollows;
        float stackSquash;
    };
    const Case cases[] = {
        {"wobble", false, 0, true, false, 0.51f},
        {"squash", false, 1, true, true, 0.51f},
        {"classic", true, 0, false, false, 0.98f},
        {"classic on a squash field", true, 1, false, false, 0.98f},
    };
    for (const Case& c : cases) {
        Match match;
        GumoFieldBase* field = match[0].field;
        field->SetLookStepIndex(c.lookIndex);
        Gumo::Obj::GumoObjBase* obj = field->ReplaceCellObject(2, 14, 1, Gumo::kObjIdle);
        obj->ChooseStepFunctions(c.classic);
        obj->SetState(Gumo::kObjFalling);  // lights the fall glow
        obj->SetState(Gumo::kObjIdle);
        obj->Squash(0.5f);
        obj->SetStackSquash(0.5f);
        ASSERT_TRUE(obj->Update()) << c.what;
        EXPECT_EQ(obj->GetFallGlow() == 1.0f, c.glowKept) << c.what;
        EXPECT_EQ(obj->GetStretchFloor() < 1.0f, c.floorFollows) << c.what;
        EXPECT_FLOAT_EQ(obj->GetStackSquash(), c.stackSquash) << c.what;
        if (c.classic) {
            EXPECT_EQ(obj->GetScale().y, 1.0f) << c.what;
        } else {
            EXPECT_LT(obj->GetScale().y, 1.0f) << c.what;
        }
    }
}

}  // namespace
