// The effect component: effects it plays, how long it keeps them and what detaching does.
#include <gtest/gtest.h>

#include "engine/framework/game/step_timing.h"
#include "engine/render/gfx/effect/effect_instance.h"
#include "engine/render/gfx/effect/goc_effect.h"
#include "engine/core/transform/transform_frame.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "tests/engine/render/gfx/effect/effect_world.h"

namespace rk::eff {
namespace {

class GOCEffectTest : public test::EffectWorld {
protected:
    GOCEffect* AttachEffectComponent(const GOCEffect::Description& desc = {}) {
        object_ = NewObject();
        auto* component = static_cast<GOCEffect*>(object_->CreateComponent(GOCEffect::GetStaticClass()));
        component->Setup(desc);
        object_->AddComponent(component);
        return component;
    }

    static EffectPlayDesc Fixed(const char* name, float x) {
        EffectPlayDesc desc;
        desc.name = name;
        desc.follow = 1;
        desc.attachKind = EffectAttachInfo::kKindFixed;
        desc.transform.position = {x, 2.0f, 0.0f, 0.0f};
        return desc;
    }

    void Step(GOCEffect* component, float seconds) {
        rk::game::StepTiming timing;
        timing.deltaTime = seconds;
        component->Update(GOCEffect::kUpdatePhase, timing);
    }

    rk::game::GameObject* object_ = nullptr;
};

TEST_F(GOCEffectTest, AFixedEffectIsPlacedScaledAndTintedByTheComponent) {
    StartEffectSystem();
    GOCEffect::Description desc;
    desc.scaleMode = GOCEffect::kScaleModeFixed;
    desc.fixedScale = 2.0f;
    GOCEffect* component = AttachEffectComponent(desc);
    EXPECT_EQ(component->GetManager(), manager_);
    EXPECT_TRUE(component->HasUpdatePhase(GOCEffect::kUpdatePhase));
    EffectPlayDesc play = Fixed("spark", 4.0f);
    play.scaleFactor = 1.5f;
    play.hasOffset = 1;
    play.offset.position = {1.0f, 0.0f, 0.0f, 0.0f};
    EffectHandle handle;
    component->PlayEffect(play, &handle);
    ASSERT_TRUE(handle.IsValid());
    const EffectInstance* instance = handle.GetInstance();
    EXPECT_EQ(instance->GetTransform().m[3][0], 5.0f) << "the offset is applied in the placement's frame";
    EXPECT_EQ(instance->GetTransform().m[3][1], 2.0f);
    EXPECT_EQ(instance->GetScale()->x, 3.0f);
    EXPECT_EQ(instance->GetDrawGroup(), GOCEffect::kDefaultDrawGroup);
    EXPECT_EQ(instance->GetAlpha(), 255);
    EXPECT_EQ(component->GetActiveEffects().size(), 1u);
}

TEST_F(GOCEffectTest, OneShotAndTimedEffectsAreReleasedAfterTheirUpdates) {
    StartEffectSystem();
    GOCEffect* component = AttachEffectComponent();
    EffectPlayDesc once = Fixed("spark", 0.0f);
    once.follow = 0;
    EffectPlayDesc timed = Fixed("smoke", 0.0f);
    timed.timeLimit = 1.5f;
    component->PlayEffect(once, nullptr);
    component->PlayEffect(timed, nullptr);
    ASSERT_EQ(component->GetActiveEffects().size(), 2u);
    Step(component, 0.5f);
    EXPECT_EQ(component->GetActiveEffects().size(), 1u) << "the one-shot effect goes at the first update";
    Step(component, 0.5f);
    EXPECT_EQ(component->GetActiveEffects().size(), 1u);
    Step(component, 0.5f);
    EXPECT_TRUE(component->GetActiveEffects().empty()) << "1.5 s are up at the third update";
    EXPECT_EQ(component->GetReleasedEffects().size(), 2u);
}

TEST_F(GOCEffectTest, DetachingStopsFollowedEffectsExceptThoseKeptAndLeavesReleasedOnes) {
    StartEffectSystem();
    GOCEffect* component = AttachEffectComponent();
    EffectPlayDesc kept = Fixed("spark", 0.0f);
    kept.keepOnDetach = 1;
    EffectPlayDesc once = Fixed("smoke", 0.0f);
    once.follow = 0;
    EffectHandle stopped;
    EffectHandle stays;
    EffectHandle released;
    component->PlayEffect(Fixed("spark", 0.0f), &stopped);
    component->PlayEffect(kept, &stays);
    component->PlayEffect(once, &released);
    Step(component, 0.1f);
    object_->RemoveComponent(component);
    EXPECT_EQ(stopped.GetInstance()->GetStopMode(), 1);
    EXPECT_FALSE(stays.GetInstance()->IsStopped());
    EXPECT_FALSE(released.GetInstance()->IsStopped());
}

TEST_F(GOCEffectTest, WithoutASystemOrWithAnUnknownNodeNothingIsRecorded) {
    GOCEffect* component = AttachEffectComponent();
    EffectHandle handle(3, nullptr);
    component->PlayEffect(Fixed("spark", 0.0f), &handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(component->GetActiveEffects().empty());

    StartEffectSystem();
    gfx::GOCVisualModel model(&heap);
    model.AddNode("hand", qel::math::IdentityMatrix(), qel::math::IdentityMatrix());
    EffectPlayDesc noded = Fixed("spark", 0.0f);
    noded.attachKind = EffectAttachInfo::kKindNode;
    noded.first = &model;
    noded.nodeName = "foot";
    EffectHandle untouched(3, nullptr);
    component->PlayEffect(noded, &untouched);
    EXPECT_EQ(untouched.GetGeneration(), 3u) << "a node the model lacks writes nothing";
    EXPECT_TRUE(component->GetActiveEffects().empty());
}

// Frames and a visual model the placements read.
class GOCEffectPlacementTest : public GOCEffectTest {
protected:
    void SetUp() override {
        GOCEffectTest::SetUp();
        frameA_ = rk::game::TransformFrame::Create(&heap);
        frameB_ = rk::game::TransformFrame::Create(&heap);
        frameA_->AddRef();
        frameB_->AddRef();
        Place(frameA_, {1.0f, 2.0f, 3.0f, 0.0f}, kQuarterTurnZ, {2.0f, 2.0f, 2.0f, 0.0f});
        Place(frameB_, {-5.0f, 0.0f, 0.0f, 0.0f}, kNoTurn, {3.0f, 3.0f, 3.0f, 0.0f});
        qel::math::Matrix44 hand = qel::math::MakeScaleMatrix(4.0f, 4.0f, 4.0f);
        qel::math::SetTranslation(hand, {7.0f, 8.0f, 9.0f, 1.0f});
        model_.AddNode("hand", hand, qel::math::MakeTranslationMatrix(0.0f, 1.0f, 0.0f));
    }
    void TearDown() override {
        model_.SetParentFrame(nullptr);  // the visual holds its frame
        frameA_->Release();
        frameB_->Release();
        GOCEffectTest::TearDown();
    }

    static void Place(rk::game::TransformFrame* frame, const qel::math::Vector4& position, const qel::math::Quaternion& rotation,
                      const qel::math::Vector4& scale) {
        frame->SetLocal({position, rotation, scale});
        frame->UpdateAndNotify();
    }

    static constexpr qel::math::Quaternion kNoTurn{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr qel::math::Quaternion kQuarterTurnZ{0.0f, 0.0f, 0.70710678f, 0.70710678f};

    rk::game::TransformFrame* frameA_ = nullptr;
    rk::game::TransformFrame* frameB_ = nullptr;
    gfx::GOCVisualModel model_{&heap};
};

TEST_F(GOCEffectPlacementTest, EachKindTakesItsPositionTurnAndScaleFromItsSource) {
    model_.SetParentFrame(frameB_);
    model_.SetLocalTransform({{1.0f, 0.0f, 0.0f, 0.0f}, kNoTurn, {2.0f, 2.0f, 2.0f, 0.0f}});
    struct Case {
        const char* what;
        uint8_t kind;
        void* first;
        void* second;
        uint16_t node;
        uint8_t applyScale;
        qel::math::Vector4 position;
        qel::math::Vector4 xAxis;  // row 0: the turn and scale of the effect's x
    };
    const Case cases[] = {
        {"frame", 0, frameA_, nullptr, 0xFFFF, 0, {1, 2, 3, 0}, {0, 1, 0, 0}},
        {"frame, scaled", 0, frameA_, nullptr, 0xFFFF, 1, {1, 2, 3, 0}, {0, 2, 0, 0}},
        {"node", 1, &model_, nullptr, 0, 0, {7, 8, 9, 0}, {1, 0, 0, 0}},
        {"node, scaled", 1, &model_, nullptr, 0, 1, {7, 8, 9, 0}, {4, 0, 0, 0}},
        {"no node", 1, &model_, nullptr, 0xFFFF, 1, {0, 0, 0, 0}, {1, 0, 0, 0}},
        {"frame at node", 2, frameA_, &model_, 0, 0, {7, 8, 9, 0}, {0, 2, 0, 0}},
        {"node position", 3, frameA_, &model_, 0, 0, {7, 8, 9, 0}, {1, 0, 0, 0}},
        // B at -5 scaled 3: the local position 1 lands at -2; scales multiply.
        {"model", 4, &model_, nullptr, 0xFFFF, 0, {-2, 0, 0, 0}, {6, 0, 0, 0}},
        // The node's model-space matrix times the local placement: its scale counts once.
        {"model node", 5, &model_, nullptr, 0, 0, {1, 2, 0, 0}, {2, 0, 0, 0}},
        {"frame pair", 7, frameA_, frameB_, 0xFFFF, 1, {1, 2, 3, 0}, {3, 0, 0, 0}},
        {"frame position", 8, frameA_, nullptr, 0xFFFF, 0, {1, 2, 3, 0}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EffectAttachInfo attach;
        attach.kind = c.kind;
        attach.frame = static_cast<rk::game::TransformFrame*>(c.kind == 1 || c.kind == 4 || c.kind == 5 ? nullptr : c.first);
        attach.model = static_cast<gfx::GOCVisualModel*>(c.kind == 1 || c.kind == 4 || c.kind == 5 ? c.first : c.second);
        if (c.kind == 7) {
            attach.model = nullptr;
            attach.secondFrame = frameB_;
        }
        attach.node = c.node;
        if (c.applyScale != 0) attach.flags |= EffectAttachInfo::kFlagApplyScale;
        const qel::math::Matrix44 m = GOCEffect::ComputeAttachMatrix(attach);
        EXPECT_NEAR(m.m[3][0], c.position.x, 1e-4f) << c.what;
        EXPECT_NEAR(m.m[3][1], c.position.y, 1e-4f) << c.what;
        EXPECT_NEAR(m.m[3][2], c.position.z, 1e-4f) << c.what;
        EXPECT_NEAR(m.m[0][0], c.xAxis.x, 1e-4f) << c.what;
        EXPECT_NEAR(m.m[0][1], c.xAxis.y, 1e-4f) << c.what;
    }
}

TEST_F(GOCEffectPlacementTest, TheOffsetIsAppliedInThePlacementsFrameAndANodelessKindPlacesAtTheOrigin) {
    StartEffectSystem();
    GOCEffect* component = AttachEffectComponent();
    EffectPlayDesc play = Fixed("spark", 0.0f);
    play.attachKind = EffectAttachInfo::kKindNode;
    play.first = &model_;
    play.nodeIndex = 0xFFFF;
    play.hasOffset = 1;
    play.offset.position = {0.0f, 0.5f, 0.0f, 0.0f};
    EffectHandle handle;
    component->PlayEffect(play, &handle);
    ASSERT_TRUE(handle.IsValid());
    EXPECT_EQ(handle.GetInstance()->GetTransform().m[3][1], 0.5f) << "the identity plus the offset";

    // A followed frame effect moves with its frame at the next update.
    EffectPlayDesc framed = Fixed("smoke", 0.0f);
    framed.attachKind = EffectAttachInfo::kKindFrame;
    framed.first = frameB_;
    EffectHandle follows;
    component->PlayEffect(framed, &follows);
    Place(frameB_, {4.0f, 0.0f, 0.0f, 0.0f}, kNoTurn, {1.0f, 1.0f, 1.0f, 0.0f});
    Step(component, 0.1f);
    EXPECT_EQ(follows.GetInstance()->GetTransform().m[3][0], 4.0f);
}

TEST_F(GOCEffectPlacementTest, AModelNodeEffectAlsoTakesTheFramesUnscaledOrientation) {
    StartEffectSystem();
    model_.SetParentFrame(frameA_);
    GOCEffect* component = AttachEffectComponent();
    EffectPlayDesc play = Fixed("spark", 0.0f);
    play.attachKind = EffectAttachInfo::kKindModelNode;
    play.first = &model_;
    play.nodeName = "hand";
    EffectHandle handle;
    component->PlayEffect(play, &handle);
    Step(component, 0.1f);
    const qel::math::Matrix44& orientation = handle.GetInstance()->GetParameterBlock()->orientation;
    EXPECT_NEAR(orientation.m[0][1], 1.0f, 1e-5f) << "frame A's quarter turn without its scale 2";
    EXPECT_NEAR(orientation.m[3][2], 3.0f, 1e-5f);
}

TEST_F(GOCEffectTest, FiltersCancelOrRenameAPlayAndListenersHearOfEachPlay) {
    StartEffectSystem();
    GOCEffect* component = AttachEffectComponent();
    struct Listener final : GOCEffectListener {
        void FilterPlay(GOCEffect*, EffectPlayFilter* filter) override {
            seen.emplace_back(filter->name != nullptr ? filter->name : "");
            filter->stop = stop;
            filter->cancel = cancel;
            filter->replaced = replaced;
            filter->replacement = replacement;
        }
        void OnPlayed(GOCEffect*, const EffectHandle& handle, const EffectPlayDesc*) override { played.push_back(handle.IsValid()); }
        uint8_t stop = 0, cancel = 0, replaced = 0;
        std::string replacement;
        std::vector<std::string> seen;
        std::vector<bool> played;
    } first, second;
    component->AddListener(&first);
    component->AddListener(&second);
    struct Case {
        const char* what;
        uint8_t stop, cancel, replaced;
        const char* replacement;
        bool valid;
        size_t secondSeen;
        size_t played;
    };
    const Case cases[] = {
        {"passed on", 0, 0, 0, "", true, 1, 1},
        {"cancelled", 1, 1, 0, "", false, 0, 0},
        {"renamed", 1, 0, 1, "smoke", true, 0, 1},
        {"renamed to nothing", 1, 0, 1, "", false, 0, 1},
    };
    for (const Case& c : cases) {
        first.stop = c.stop;
        first.cancel = c.cancel;
        first.replaced = c.replaced;
        first.replacement = c.replacement;
        second.seen.clear();
        first.played.clear();
        EffectHandle handle;
        component->Play(&handle, "spark", qel::math::IdentityMatrix(), 0, 1.0f, nullptr);
        EXPECT_EQ(handle.IsValid(), c.valid) << c.what;
        EXPECT_EQ(second.seen.size(), c.secondSeen) << c.what;
        EXPECT_EQ(first.played.size(), c.played) << c.what;
        if (c.replaced != 0 && c.valid) {
            EXPECT_STREQ(handle.GetName(), c.replacement) << c.what;
        }
    }
    component->RemoveListener(&first);
    component->RemoveListener(&second);
}

TEST_F(GOCEffectTest, TheScaleFollowsTheModelOnlyInItsFollowingModeAndTheModelComesAndGoes) {
    StartEffectSystem();
    object_ = NewObject();
    auto* model = static_cast<gfx::GOCVisualModel*>(object_->CreateComponent(gfx::GOCVisualModel::GetStaticClass()));
    model->SetLocalTransform({{0, 0, 0, 0}, {0, 0, 0, 1}, {2.0f, 2.0f, 2.0f, 0.0f}});
    object_->AddComponent(model);
    struct Case {
        uint8_t mode;
        float atAttach;
        float afterChange;
    };
    const Case cases[] = {{0, 1.0f, 1.0f}, {1, 2.0f, 2.0f}, {2, 2.0f, 3.0f}, {3, 5.0f, 5.0f}};
    for (const Case& c : cases) {
        model->SetLocalTransform({{0, 0, 0, 0}, {0, 0, 0, 1}, {2.0f, 2.0f, 2.0f, 0.0f}});
        auto* component = static_cast<GOCEffect*>(object_->CreateComponent(GOCEffect::GetStaticClass()));
        GOCEffect::Description desc;
        desc.scaleMode = c.mode;
        desc.fixedScale = 5.0f;
        component->Setup(desc);
        object_->AddComponent(component);
        EXPECT_EQ(component->GetModel(), model);
        EXPECT_EQ(component->GetScale(), c.atAttach) << int{c.mode};
        model->SetLocalTransform({{0, 0, 0, 0}, {0, 0, 0, 1}, {3.0f, 3.0f, 3.0f, 0.0f}});
        Step(component, 0.1f);
        EXPECT_EQ(component->GetScale(), c.afterChange) << int{c.mode};
        object_->RemoveComponent(component);
    }
    auto* component = static_cast<GOCEffect*>(object_->CreateComponent(GOCEffect::GetStaticClass()));
    object_->AddComponent(component);
    object_->RemoveComponent(model);
    EXPECT_EQ(component->GetModel(), nullptr) << "a removed model is forgotten";
    auto* later = static_cast<gfx::GOCVisualModel*>(object_->CreateComponent(gfx::GOCVisualModel::GetStaticClass()));
    object_->AddComponent(later);
    EXPECT_EQ(component->GetModel(), later) << "a model added later is taken";
}

}  // namespace
}  // namespace rk::eff
