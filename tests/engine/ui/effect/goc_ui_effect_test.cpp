// The UI effect component: a layout's "EFF_NAME" casts get their effects while they show,
// through a reference cast too, placed, scaled and faded like their casts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/go_component_class.h"
#include "engine/framework/game/step_timing.h"
#include "engine/render/gfx/effect/effect_instance.h"
#include "engine/render/gfx/effect/effect_manager.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/effect/goc_effect.h"
#include "engine/ui/effect/goc_ui_effect.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/render/gfx/effect/effect_library.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"

namespace rk::ui {
namespace {

constexpr int32_t kQuarterTurn = 16384;  // 90 degrees in the layout's rotation units
constexpr uint8_t kEffectRenderGroup = 4;
constexpr uint8_t kBelowLowResPass = 253;

// Scene "main": layer "stage" holds the reference cast "ref_panel" showing layer "panel" and
// the null cast "fx_plain" ("EFF_NAME" smoke; at (40, 30), a quarter turn about z, scale 2).
// Layer "panel" (shown only through the reference cast) holds "fx_spark"
// ("EFF_NAME" spark, "EFF_SYNC_ALPHA" 1) and "fx_number", whose "EFF_NAME" is no text.
layout_writer::LayoutModel EffectLayout() {
    layout_writer::LayoutModel model;
    model.projectName = "effects";
    layout_writer::SceneModel scene;
    scene.name = "main";
    scene.width = 320;
    scene.height = 180;

    layout_writer::LayerModel stage;
    stage.name = "stage";
    stage.id = 10;
    layout_writer::CastModel panel;
    panel.name = "ref_panel";
    panel.id = 1;
    panel.flags = Orvanite::kCastKindReference;
    panel.reference = layout_writer::ReferenceModel{0, 1, 0, 0};
    panel.nextSibling = 1;
    stage.casts.push_back(panel);
    layout_writer::CastModel plain;
    plain.name = "fx_plain";
    plain.id = 2;
    plain.userData = std::vector<layout_writer::UserDataItemModel>{test::Text("EFF_NAME", "smoke")};
    plain.transform2D.x = 40.0f;
    plain.transform2D.y = 30.0f;
    plain.transform2D.rotation = kQuarterTurn;
    plain.transform2D.scaleX = 2.0f;
    plain.transform2D.scaleY = 2.0f;
    stage.casts.push_back(plain);
    scene.layers.push_back(stage);

    layout_writer::LayerModel shown;
    shown.name = "panel";
    shown.id = 11;
    layout_writer::CastModel spark;
    spark.name = "fx_spark";
    spark.id = 1;
    spark.nextSibling = 1;
    spark.userData = std::vector<layout_writer::UserDataItemModel>{test::Text("EFF_NAME", "spark"), test::Int("EFF_SYNC_ALPHA", 1)};
    shown.casts.push_back(spark);
    layout_writer::CastModel number;
    number.name = "fx_number";
    number.id = 2;
    number.userData = std::vector<layout_writer::UserDataItemModel>{test::Int("EFF_NAME", 3)};
    shown.casts.push_back(number);
    scene.layers.push_back(shown);
    model.scenes.push_back(scene);
    return model;
}

class Listener final : public UIEffectListener {
public:
    void OnEffectStarted(const char* name) override { events.push_back(std::string("start ") + name); }
    void OnEffectStopped(const char* name) override { events.push_back(std::string("stop ") + name); }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

class GOCUIEffectTest : public test::UiObjectWorld {
protected:
    void SetUp() override {
        test::UiObjectWorld::SetUp();
        library_ = std::make_unique<rk::eff::test::EffectLibrary>(&heap_, std::initializer_list<const char*>{"spark", "smoke"});
    }

    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (effectManager_ != nullptr) game_->RemoveService(effectManager_);
        library_.reset();
        test::UiObjectWorld::TearDown();
    }

    [[nodiscard]] layout_writer::LayoutModel Model() const override { return EffectLayout(); }

    void AddEffectSystem() {
        effectManager_ = static_cast<rk::eff::EffectManager*>(
            rk::game::GameServiceClass::Instantiate(rk::eff::EffectManager::GetStaticClass(), &heap_));
        ASSERT_NE(effectManager_, nullptr);
        game_->AddService(effectManager_);
        auto runtime = std::make_unique<rk::eff::EffectRuntime>();
        runtime_ = runtime.get();
        ASSERT_TRUE(effectManager_->InitializeContext(std::move(runtime), library_->GetResources()));
    }

    // A UI object showing the effect layout in the effect render group.
    GOCSprite* MakeEffectObject(uint8_t drawPriority = kBelowLowResPass) {
        auto* object = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(object);
        UIObjectDesc desc;
        desc.gameObject = object;
        desc.setupInput = false;
        desc.sprite.project = resource_;
        desc.sprite.name = "effects";
        desc.sprite.renderGroup = kEffectRenderGroup;
        desc.sprite.drawPriority = drawPriority;
        object_ = object;
        sprite_ = SetupUIObject(desc);
        // Layers start hidden until they are played; "stage" is, "panel" is not.
        if (sprite_ != nullptr) sprite_->GetProject()->FindScene("main")->FindLayer("stage")->SetHidden(false);
        uiEffect_ = static_cast<GOCUIEffect*>(object->GetComponent(GOCUIEffect::GetStaticClass()));
        return sprite_;
    }

    void Frame() { uiEffect_->Update(GOCUIEffect::kUpdatePhase, rk::game::StepTiming{kFrame, 0, 1, 0, 0, 0}); }

    [[nodiscard]] Orvanite::Cast* Cast(const char* layer, const char* name) const {
        return sprite_->GetProject()->FindScene("main")->FindLayer(layer)->FindCast(name);
    }
    [[nodiscard]] Orvanite::Cast* ShownSpark() const { return Cast("stage", "ref_panel")->GetShownLayer()->FindCast("fx_spark"); }
    [[nodiscard]] const rk::eff::EffectHandle& Effect(size_t binding) const { return uiEffect_->GetBindings()[binding].effect; }
    [[nodiscard]] const rk::eff::EffectInstance* Instance(size_t binding) const { return Effect(binding).GetInstance(); }

    // The bindings, in walk order.
    static constexpr size_t kSparkThroughReference = 0;
    static constexpr size_t kSmoke = 1;
    static constexpr size_t kSparkOfHiddenLayer = 2;

    std::unique_ptr<rk::eff::test::EffectLibrary> library_;
    rk::eff::EffectManager* effectManager_ = nullptr;
    rk::eff::EffectRuntime* runtime_ = nullptr;
    GOCSprite* sprite_ = nullptr;
    GOCUIEffect* uiEffect_ = nullptr;
    Listener listener_;
};

TEST_F(GOCUIEffectTest, TheSetUpAttachesBothEffectComponentsOnlyWithAnEffectSystem) {
    ASSERT_NE(MakeEffectObject(), nullptr);
    EXPECT_EQ(uiEffect_, nullptr);
    EXPECT_EQ(object_->GetComponent(rk::eff::GOCEffect::GetStaticClass()), nullptr);

    AddEffectSystem();
    ASSERT_NE(MakeEffectObject(), nullptr);
    ASSERT_NE(uiEffect_, nullptr);
    EXPECT_EQ(uiEffect_->GetStopMode(), 0);
    EXPECT_NE(uiEffect_->GetEffectComponent(), nullptr);
    EXPECT_EQ(uiEffect_->GetSprite(), sprite_);
    EXPECT_TRUE(uiEffect_->IsUpdating());
    ASSERT_EQ(uiEffect_->GetBindings().size(), 3u) << "\"fx_number\" names no effect";
    EXPECT_EQ(uiEffect_->GetBindings()[kSparkThroughReference].effectName, "spark");
    EXPECT_EQ(uiEffect_->GetBindings()[kSparkThroughReference].syncAlpha, 1);
    EXPECT_EQ(uiEffect_->GetBindings()[kSmoke].effectName, "smoke");
    EXPECT_EQ(uiEffect_->GetBindings()[kSmoke].syncAlpha, 0);

    // An object that has its own effect component keeps it.
    auto* object = new (&heap_) rk::game::GameObject(&heap_);
    game_->AddGameObject(object);
    rk::game::GOComponent* own = object->CreateComponent(rk::eff::GOCEffect::GetStaticClass());
    object->AddComponent(own);
    UIObjectDesc desc;
    desc.gameObject = object;
    desc.setupInput = false;
    desc.sprite.project = resource_;
    ASSERT_NE(SetupUIObject(desc), nullptr);
    size_t effectComponents = 0;
    for (const rk::game::GOComponent* component : object->GetComponentList()) {
        if (rk::eff::GOCEffect::GetStaticClass()->Matches(component->GetClassRecord())) ++effectComponents;
    }
    EXPECT_EQ(effectComponents, 1u);
    EXPECT_EQ(object->GetComponent(rk::eff::GOCEffect::GetStaticClass()), own);
}

TEST_F(GOCUIEffectTest, TheEffectPassIsTheClosestOneAboveTheSprite) {
    AddEffectSystem();
    MakeEffectObject(kBelowLowResPass);
    EXPECT_EQ(uiEffect_->GetDrawGroup(), 1) << "\"EffectTransparentLowRes\" at 254";
    MakeEffectObject(254);
    EXPECT_EQ(uiEffect_->GetDrawGroup(), 2);
    MakeEffectObject(255);
    EXPECT_EQ(uiEffect_->GetDrawGroup(), GOCUIEffect::kNoDrawGroup);
}

TEST_F(GOCUIEffectTest, AnEffectPlaysOnlyWhileTheReferenceCastItsLayerAndTheSceneShow) {
    AddEffectSystem();
    MakeEffectObject();
    uiEffect_->AddListener(&listener_);
    Frame();
    EXPECT_EQ(listener_.Take(), (std::vector<std::string>{"start spark", "start smoke"}));
    ASSERT_NE(Instance(kSparkThroughReference), nullptr);
    EXPECT_STREQ(Instance(kSparkThroughReference)->GetName(), "spark");
    EXPECT_EQ(Instance(kSparkThroughReference)->GetDrawGroup(), kEffectRenderGroup);
    EXPECT_EQ(Instance(kSparkThroughReference)->GetStartIndex(), 0);
    EXPECT_EQ(uiEffect_->GetBindings()[kSparkOfHiddenLayer].started, 0) << "its own layer is hidden";
    EXPECT_EQ(runtime_->GetRunningCount(), 2u);

    struct Hide {
        const char* what;
        std::function<void(bool)> set;
        std::vector<std::string> stopped;
    };
    Orvanite::Scene* scene = sprite_->GetProject()->FindScene("main");
    Orvanite::Layer* stage = scene->FindLayer("stage");
    Orvanite::Cast* reference = Cast("stage", "ref_panel");
    Orvanite::Cast* spark = ShownSpark();
    const Hide cases[] = {
        {"the cast", [spark](bool hidden) { spark->SetHidden(hidden); }, {"stop spark"}},
        {"the cast's display value", [spark](bool hidden) { spark->GetTransform().display = hidden ? 0 : 1; }, {"stop spark"}},
        {"the reference cast", [reference](bool hidden) { reference->SetHidden(hidden); }, {"stop spark"}},
        {"the layer", [stage](bool hidden) { stage->SetHidden(hidden); }, {"stop spark", "stop smoke"}},
        {"the scene", [scene](bool hidden) { scene->SetHidden(hidden); }, {"stop spark", "stop smoke"}},
    };
    for (const Hide& hide : cases) {
        SCOPED_TRACE(hide.what);
        const rk::eff::EffectHandle before = Effect(kSparkThroughReference);
        hide.set(true);
        Frame();
        Frame();
        EXPECT_EQ(listener_.Take(), hide.stopped) << "told once";
        EXPECT_EQ(before.GetInstance()->GetStopMode(), 0);
        EXPECT_EQ(uiEffect_->GetBindings()[kSparkThroughReference].started, 0);
        hide.set(false);
        Frame();
        std::vector<std::string> started;
        for (const std::string& stop : hide.stopped) started.push_back("start" + stop.substr(4));
        EXPECT_EQ(listener_.Take(), started);
        EXPECT_TRUE(Effect(kSparkThroughReference).IsValid());
        EXPECT_FALSE(before.IsValid()) << "showing again plays a new effect";
        EXPECT_EQ(runtime_->GetRunningCount(), 2u);
    }
    uiEffect_->RemoveListener(&listener_);
}

TEST_F(GOCUIEffectTest, SyncedEffectsFadeWithTheirCastAndOthersStayOpaque) {
    AddEffectSystem();
    MakeEffectObject();
    Frame();
    for (const uint32_t alpha : {255u, 128u, 0u}) {
        ShownSpark()->GetTransform().SetColor((alpha << 24) | 0xFFFFFFu);
        Cast("stage", "fx_plain")->GetTransform().SetColor((alpha << 24) | 0xFFFFFFu);
        Frame();
        EXPECT_EQ(Instance(kSparkThroughReference)->GetAlpha(), alpha);
        EXPECT_EQ(Instance(kSmoke)->GetAlpha(), 255);
    }
}

TEST_F(GOCUIEffectTest, AnEffectIsPlacedTurnedAndScaledLikeItsCast) {
    AddEffectSystem();
    MakeEffectObject();
    Frame();
    const rk::eff::EffectInstance* smoke = Instance(kSmoke);
    ASSERT_NE(smoke, nullptr);
    EXPECT_FLOAT_EQ(smoke->GetScale()->x, 2.0f) << "created with the cast's scale";
    Frame();
    Orvanite::Cast* cast = Cast("stage", "fx_plain");
    const std::array<float, 3> position = cast->GetWorldPosition();
    const qel::math::Matrix44& world = smoke->GetTransform();
    EXPECT_FLOAT_EQ(world.m[3][0], position[0]);
    EXPECT_FLOAT_EQ(world.m[3][1], position[1]);
    // The effect's axes are the cast's: a quarter turn about z takes x onto the y axis.
    const Orvanite::Matrix44& castWorld = cast->GetTransform().world;
    const std::array<float, 3> castScale = cast->GetWorldScale();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(world.m[row][column], castWorld[row][column] / castScale[row], 1e-4f) << row << "," << column;
        }
    }
    EXPECT_NEAR(std::fabs(world.m[0][1]), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(smoke->GetScale()->x, 2.0f);
    EXPECT_FLOAT_EQ(smoke->GetScale()->y, 2.0f);

    std::vector<GOCUIEffect::EffectCast> handles;
    uiEffect_->CollectEffectHandles(handles);
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[kSmoke].cast, cast);
    EXPECT_EQ(handles[kSmoke].effect.GetInstance(), smoke);
    EXPECT_EQ(handles[kSparkThroughReference].cast, ShownSpark());
    EXPECT_FALSE(handles[kSparkOfHiddenLayer].effect.IsValid());
}

// A flat layer's effects are drawn in its scene's units, whatever camera the view has: the
// cast's corners of the scene land on the corners of the screen, the top-left one up.
TEST_F(GOCUIEffectTest, AFlatLayersEffectsAreDrawnInItsSceneUnits) {
    AddEffectSystem();
    MakeEffectObject();
    EXPECT_FALSE(runtime_->HasListCamera(kEffectRenderGroup)) << "nothing shown yet";
    Frame();
    qel::math::Matrix44 view;
    qel::math::Matrix44 projection;
    ASSERT_TRUE(runtime_->GetListCamera(kEffectRenderGroup, &view, &projection));
    struct Case {
        float x, y;
        float clipX, clipY;
    };
    const Case cases[] = {{0.0f, 0.0f, -1.0f, 1.0f}, {320.0f, 180.0f, 1.0f, -1.0f}, {160.0f, 90.0f, 0.0f, 0.0f}, {40.0f, 30.0f, -0.75f, 2.0f / 3.0f}};
    for (const Case& c : cases) {
        const qel::math::Vector4 seen = qel::math::TransformPoint(view, {c.x, c.y, 0.0f, 1.0f});
        const qel::math::Vector4 clip = qel::math::TransformPoint(projection, seen);
        EXPECT_NEAR(clip.x / clip.w, c.clipX, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(clip.y / clip.w, c.clipY, 1e-5f) << c.x << "," << c.y;
        const float depth = clip.z / clip.w;
        EXPECT_GT(depth, 0.0f);
        EXPECT_LT(depth, 1.0f);
    }
    EXPECT_FALSE(runtime_->HasListCamera(kEffectRenderGroup + 1)) << "other groups keep the view's camera";
    EXPECT_EQ(runtime_->GetListSortKey(kEffectRenderGroup), kBelowLowResPass + 1) << "drawn right after the layout";
}

TEST(GOCUIEffectRotation, TurnsAboutXFirstThenYThenZ) {
    const qel::math::Quaternion q = EffectRotationFromAngles(1.5707963f, 0.0f, 1.5707963f);
    // x first takes y onto z, then z about z leaves it there; x goes onto y by the turn
    // about z.
    const qel::math::Vector4 y = qel::math::QuaternionRotateVector(q, {0.0f, 1.0f, 0.0f, 0.0f});
    const qel::math::Vector4 x = qel::math::QuaternionRotateVector(q, {1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(y.z, 1.0f, 1e-5f);
    EXPECT_NEAR(x.y, 1.0f, 1e-5f);
}

TEST_F(GOCUIEffectTest, WithoutAnEffectComponentNothingUpdatesAndNothingPlays) {
    AddEffectSystem();
    auto* object = new (&heap_) rk::game::GameObject(&heap_);
    game_->AddGameObject(object);
    auto* sprite = static_cast<GOCSprite*>(object->CreateComponent(GOCSprite::GetStaticClass()));
    object->AddComponent(sprite);
    GOCSprite::SetupDesc spriteDesc;
    spriteDesc.project = resource_;
    sprite->Setup(spriteDesc);
    sprite->GetProject()->FindScene("main")->FindLayer("stage")->SetHidden(false);
    auto* component = static_cast<GOCUIEffect*>(object->CreateComponent(GOCUIEffect::GetStaticClass()));
    object->AddComponent(component);
    EXPECT_EQ(component->GetBindings().size(), 3u);
    EXPECT_FALSE(component->IsUpdating());
    component->Update(GOCUIEffect::kUpdatePhase, {});
    EXPECT_EQ(runtime_->GetCreatedCount(), 0u);

    // An effect component added later is taken up.
    rk::game::GOComponent* effect = object->CreateComponent(rk::eff::GOCEffect::GetStaticClass());
    object->AddComponent(effect);
    EXPECT_TRUE(component->IsUpdating());
    component->Update(GOCUIEffect::kUpdatePhase, {});
    EXPECT_EQ(runtime_->GetCreatedCount(), 2u);
    object->RemoveComponent(effect);
    EXPECT_FALSE(component->IsUpdating());
}

TEST_F(GOCUIEffectTest, RemovingTheComponentOrTheSpriteStopsEveryEffect) {
    AddEffectSystem();
    MakeEffectObject();
    uiEffect_->AddListener(&listener_);
    Frame();
    listener_.Take();
    const rk::eff::EffectHandle spark = Effect(kSparkThroughReference);
    object_->RemoveComponent(sprite_);
    EXPECT_EQ(listener_.Take(), (std::vector<std::string>{"stop spark", "stop smoke"}));
    EXPECT_EQ(spark.GetInstance()->GetStopMode(), 0);
    EXPECT_TRUE(uiEffect_->GetBindings().empty());
    EXPECT_FALSE(uiEffect_->IsUpdating());

    MakeEffectObject();
    const GOCUIEffect::Description stopHard{1};
    uiEffect_->Setup(&stopHard);
    uiEffect_->AddListener(&listener_);
    Frame();
    listener_.Take();
    const rk::eff::EffectHandle smoke = Effect(kSmoke);
    object_->RemoveComponent(uiEffect_);
    EXPECT_EQ(listener_.Take(), (std::vector<std::string>{"stop spark", "stop smoke"}));
    EXPECT_EQ(smoke.GetInstance()->GetStopMode(), 1) << "the set-up's stop mode";
}

}  // namespace
}  // namespace rk::ui
