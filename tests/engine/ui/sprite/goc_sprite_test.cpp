// The sprite component on a game with the UI manager: controllers by id, copied layers,
// drawing gates, and a developer reload of the project resource that the controllers and
// handles survive.
#include <gtest/gtest.h>

#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/orvanite_handle.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace rk::ui {
namespace {

class GOCSpriteTest : public test::UiObjectWorld {
protected:
    [[nodiscard]] std::vector<std::string> LayerNames(const GOCSprite& sprite) const {
        std::vector<std::string> names;
        for (const auto& layer : sprite.GetProject()->FindScene("main")->GetLayers()) names.emplace_back(layer->GetName());
        return names;
    }
};

TEST_F(GOCSpriteTest, AnInstanceShowsItsScenesAndHidesLayersUntilTheyArePlayed) {
    GOCSprite* sprite = MakeUIObject();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->GetProject(), nullptr);
    EXPECT_EQ(sprite->GetProjectName(), "menu_project");
    EXPECT_TRUE(sprite->IsProjectLoaded());
    const Orvanite::Scene* scene = sprite->GetProject()->FindScene("main");
    EXPECT_FALSE(scene->IsHidden());
    for (const auto& layer : scene->GetLayers()) EXPECT_TRUE(layer->IsHidden()) << layer->GetName();
    // Every instance is a project of its own.
    EXPECT_NE(MakeUIObject()->GetProject(), sprite->GetProject());
}

// The manager owns the display its projects are drawn on: a started module sets its size, its
// projects follow each change, and a second manager (a second window) keeps a size of its own.
TEST_F(GOCSpriteTest, ProjectsShareTheirManagersDisplayAndASecondManagerHasItsOwn) {
    OrvaniteModule module;
    (void)module.Initialize(nullptr, 960, 540);
    manager_->SetModule(&module);
    const Orvanite::Project* project = MakeUIObject()->GetProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetScreenSize().width, 960u);
    EXPECT_EQ(project->GetScreenSize().height, 540u);
    manager_->SetScreenSize({1280, 720});
    EXPECT_EQ(project->GetScreenSize().width, 1280u);

    UIManager second(&heap_);
    second.SetScreenSize({640, 360});
    const std::unique_ptr<ProjectInstance> other = second.CreateProject(*resource_);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->project->GetScreenSize().width, 640u);
    EXPECT_EQ(other->project->GetScreenSize().height, 360u);
    EXPECT_EQ(project->GetScreenSize().width, 1280u) << "the first manager's size is its own";
    manager_->SetModule(nullptr);
    EXPECT_EQ(manager_->GetScreenSize().width, 1280u) << "letting the module go keeps the size";
}

TEST_F(GOCSpriteTest, ControllersAreKeptByIdAndRefusedForAnotherLayer) {
    GOCSprite* sprite = MakeUIObject();
    EXPECT_EQ(sprite->GetLayerController(7), nullptr);
    LayerController* title = sprite->CreateLayerController("main", "title", 7);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->PlayAnimation("blink"));
    EXPECT_EQ(sprite->GetLayerController(7), title);
    // The same id and layer: the same controller, stopped.
    EXPECT_EQ(sprite->CreateLayerController("main", "title", 7), title);
    EXPECT_TRUE(title->GetLayer()->IsPaused());
    EXPECT_EQ(sprite->CreateLayerController("main", "menu", 7), nullptr);

    LayerController* first = sprite->GetOrCreateControllerAuto(sprite->GetProject()->FindScene("main")->FindLayer("menu"));
    LayerController* second = sprite->GetOrCreateControllerAuto(sprite->GetProject()->FindScene("main")->FindLayer("button"));
    EXPECT_EQ(first->GetId(), 0xFFFE);
    EXPECT_EQ(second->GetId(), 0xFFFD);

    LayerController* missing = sprite->CreateLayerController("main", "nothing", 9);
    ASSERT_NE(missing, nullptr) << "an unbound controller";
    EXPECT_EQ(missing->GetLayer(), nullptr);
    EXPECT_FALSE(missing->PlayAnimation("blink"));
    EXPECT_FALSE(missing->IsVisible());
    EXPECT_FALSE(missing->SetCastVisible("bar", true));
    EXPECT_EQ(missing->GetCast("bar").Get(), nullptr);
}

TEST_F(GOCSpriteTest, ACopiedLayerDrawsAfterItsOriginalUntilTheSpriteLetsGo) {
    GOCSprite* sprite = MakeUIObject();
    LayerController* copy = sprite->DuplicateLayerByName("main", "title", 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsDuplicatedLayer());
    EXPECT_EQ(copy->GetLayer()->GetName(), "title__UID_3");
    EXPECT_EQ(copy->GetLayerHandle().GetLayerName(), "title__UID_3");
    EXPECT_EQ(LayerNames(*sprite), (std::vector<std::string>{"menu", "button", "title", "title__UID_3"}));
    EXPECT_TRUE(copy->PlayAnimation("show"));
    EXPECT_FALSE(copy->GetLayer()->IsHidden());
    EXPECT_TRUE(sprite->GetProject()->FindScene("main")->FindLayer("title")->IsHidden()) << "the original plays apart";

    // A second copy goes in right after the original, before the first copy.
    LayerController* other = sprite->DuplicateLayerByName("main", "title", 4);
    EXPECT_EQ(LayerNames(*sprite), (std::vector<std::string>{"menu", "button", "title", "title__UID_4", "title__UID_3"}));
    sprite->DestroyDuplicatedLayer(other);
    EXPECT_EQ(sprite->GetLayerController(4), nullptr);
    EXPECT_EQ(LayerNames(*sprite), (std::vector<std::string>{"menu", "button", "title", "title__UID_3"}));
    // A controller of another sprite is not this one's to destroy.
    GOCSprite* stranger = MakeUIObject();
    sprite->DestroyDuplicatedLayer(stranger->CreateLayerController("main", "title", 1));
    EXPECT_NE(stranger->GetLayerController(1), nullptr);
}

TEST_F(GOCSpriteTest, ObjectsOnALayerTheManagerDoesNotDrawAreUpdatedButNotDrawn) {
    GOCSprite* sprite = MakeUIObject(3);
    int draws = 0;
    sprite->SetDrawOverride([&draws](GOCSprite*, const OrvaniteDrawTarget&, void*) { ++draws; });
    LayerController* title = sprite->CreateLayerController("main", "title", 1);
    ASSERT_TRUE(title->PlayAnimation("show"));

    sprite->Draw({});
    EXPECT_EQ(draws, 1);
    manager_->SetDrawnLayers(~(1u << 3));
    sprite->Draw({});
    EXPECT_EQ(draws, 1);
    sprite->Step(5 * kFrame);
    EXPECT_FLOAT_EQ(title->GetFrame(), 5.0f);

    manager_->SetDrawnLayers(UIManager::kAllLayers);
    sprite->ClearFlag(GOCSprite::kFlagDraw);
    sprite->Draw({});
    EXPECT_EQ(draws, 1);
    // Without the update flag the sprite stands still, except for one requested step.
    sprite->ClearFlag(GOCSprite::kFlagUpdate);
    sprite->Step(kFrame);
    EXPECT_FLOAT_EQ(title->GetFrame(), 5.0f);
    sprite->SetFlag(GOCSprite::kFlagUpdateOnce);
    sprite->Step(kFrame);
    sprite->Step(kFrame);
    EXPECT_FLOAT_EQ(title->GetFrame(), 6.0f);
}

// A run that paints nothing makes its sprites' projects undrawn: they play and answer as drawn
// ones do, their world values worked out when asked for.
TEST_F(GOCSpriteTest, SpritesOfUndrawnProjectsPlayAsDrawnOnes) {
    GOCSprite* drawn = MakeUIObject();
    manager_->SetProjectsDrawn(false);
    GOCSprite* undrawn = MakeUIObject();
    EXPECT_TRUE(drawn->GetProject()->IsDrawn());
    EXPECT_FALSE(undrawn->GetProject()->IsDrawn());
    LayerController* drawnButton = drawn->CreateLayerController("main", "button", 1);
    LayerController* undrawnButton = undrawn->CreateLayerController("main", "button", 1);
    ASSERT_TRUE(drawnButton->PlayAnimation("in"));
    ASSERT_TRUE(undrawnButton->PlayAnimation("in"));
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        drawn->Step(kFrame);
        undrawn->Step(kFrame);
        EXPECT_EQ(undrawnButton->GetFrame(), drawnButton->GetFrame());
        EXPECT_EQ(undrawnButton->IsAnimationEnd(), drawnButton->IsAnimationEnd());
        EXPECT_EQ(undrawnButton->GetLayer()->FindCast("plate")->GetWorldScale(),
                  drawnButton->GetLayer()->FindCast("plate")->GetWorldScale());
    }
    EXPECT_TRUE(undrawnButton->IsAnimationEnd());
}

TEST_F(GOCSpriteTest, WithoutAProjectOrAManagerTheSpriteShowsNothing) {
    auto* object = new (&heap_) rk::game::GameObject(&heap_);
    game_->AddGameObject(object);
    auto* sprite = static_cast<GOCSprite*>(object->CreateComponent(GOCSprite::GetStaticClass()));
    object->AddComponent(sprite);
    sprite->Setup(GOCSprite::SetupDesc{});
    EXPECT_EQ(sprite->GetProject(), nullptr);
    EXPECT_EQ(sprite->CreateLayerController("main", "title", 1), nullptr);
    EXPECT_EQ(sprite->GetRenderGroup(), UIManager::kDefaultRenderGroup);
    int draws = 0;
    sprite->SetDrawOverride([&draws](GOCSprite*, const OrvaniteDrawTarget&, void*) { ++draws; });
    sprite->Draw({});
    EXPECT_EQ(draws, 0);
}

// The reload keeps what screens hold: controllers, their copies, cast handles and the
// scenes' shown state, bound again by name in the new instance.
TEST_F(GOCSpriteTest, AfterAReloadControllersAndHandlesWorkOnTheNewInstance) {
    GOCSprite* sprite = MakeUIObject();
    LayerController* title = sprite->CreateLayerController("main", "title", 1);
    ASSERT_TRUE(title->PlayAnimation("blink"));
    LayerController* copy = sprite->DuplicateLayer(title->GetLayer(), 2);
    OrvaniteCastHandle bar = title->GetCast("bar");
    ASSERT_NE(bar.Get(), nullptr);

    game_->OnResourceAdded(resource_);
    EXPECT_FALSE(sprite->IsProjectLoaded());
    EXPECT_EQ(title->GetLayer(), nullptr) << "nothing resolves between unload and load";
    EXPECT_EQ(bar.Get(), nullptr);
    const std::vector<uint8_t> bytes = layout_writer::WriteLayout(test::MenuModel());
    resource_->OnReload(const_cast<uint8_t*>(bytes.data()), bytes.size());
    game_->OnResourceRemoved(resource_);

    ASSERT_TRUE(sprite->IsProjectLoaded());
    // The new instance may sit where the old one was freed, so it is told apart by what resolves
    // through it, not by its address.
    ASSERT_NE(sprite->GetProject(), nullptr);
    ASSERT_NE(title->GetLayer(), nullptr);
    EXPECT_EQ(title->GetLayer()->GetScene()->GetProject(), sprite->GetProject());
    EXPECT_TRUE(title->PlayAnimation("show"));
    ASSERT_NE(copy->GetLayer(), nullptr) << "the copy is made again";
    EXPECT_EQ(copy->GetLayer()->GetName(), "title__UID_2");
    EXPECT_NE(copy->GetLayer(), title->GetLayer());
    ASSERT_NE(bar.Get(), nullptr);
    EXPECT_EQ(bar.Get()->GetLayer(), title->GetLayer());
    // The shown state came over: the copy and the original had been played.
    EXPECT_FALSE(copy->GetLayer()->IsHidden());
}

TEST_F(GOCSpriteTest, AHandleWhoseCastIsGoneAfterAReloadEndsEmpty) {
    GOCSprite* sprite = MakeUIObject();
    LayerController* menu = sprite->CreateLayerController("main", "menu", 1);
    OrvaniteCastHandle last = menu->GetCast("btn_2");
    OrvaniteCastHandle middle = menu->GetCast("btn_1");
    ASSERT_NE(last.Get(), nullptr);
    test::MenuLayout fewer;
    fewer.buttons = 2;
    fewer.projectName = "menu_v2";
    ReloadProject(test::MenuModel(fewer));
    EXPECT_EQ(last.Get(), nullptr);
    EXPECT_TRUE(last.GetCastName().empty());
    // Found by scene, layer and cast names although the project's own name changed.
    ASSERT_NE(middle.Get(), nullptr);
    EXPECT_EQ(middle.Get()->GetLayer(), menu->GetLayer());
}

TEST_F(GOCSpriteTest, AHitShapeFollowingItsCastThroughTheSpriteSurvivesAReload) {
    GOCSprite* sprite = MakeUIObject();
    LayerController* title = sprite->CreateLayerController("main", "title", 1);
    ASSERT_TRUE(title->PlayAnimation("show"));
    sprite->Step(10 * kFrame);
    auto* shape = new (&heap_) CastQuadShape(&heap_, 0, title->FindCastDeep("bar"));
    shape->AddRef();
    shape->TrackThrough(sprite);
    shape->Update();
    EXPECT_FALSE(shape->GetBounds().empty);
    game_->OnResourceAdded(resource_);
    shape->Update();
    EXPECT_EQ(shape->GetCast(), nullptr);
    EXPECT_TRUE(shape->GetBounds().empty);
    const std::vector<uint8_t> bytes = layout_writer::WriteLayout(test::MenuModel());
    resource_->OnReload(const_cast<uint8_t*>(bytes.data()), bytes.size());
    game_->OnResourceRemoved(resource_);
    shape->Update();
    ASSERT_NE(shape->GetCast(), nullptr);
    EXPECT_EQ(shape->GetCast(), title->FindCastDeep("bar"));
    EXPECT_FALSE(shape->GetBounds().empty);
    shape->Release();
}

TEST_F(GOCSpriteTest, SettingUpAgainMovesTheControllersToTheNewInstance) {
    GOCSprite* sprite = MakeUIObject();
    LayerController* title = sprite->CreateLayerController("main", "title", 1);
    const Orvanite::Project* first = sprite->GetProject();
    GOCSprite::SetupDesc desc;
    desc.project = resource_;
    sprite->Setup(desc);
    ASSERT_NE(sprite->GetProject(), first);
    ASSERT_NE(title->GetLayer(), nullptr);
    EXPECT_EQ(title->GetLayer()->GetScene()->GetProject(), sprite->GetProject());
}

TEST_F(GOCSpriteTest, HandlesOfARemovedSpriteStopResolving) {
    GOCSprite* sprite = MakeUIObject();
    LayerController* title = sprite->CreateLayerController("main", "title", 1);
    OrvaniteCastHandle bar = title->GetCast("bar");
    OrvaniteLayerHandle layer = title->GetLayerHandle();
    ASSERT_TRUE(bar.Resolves());
    ASSERT_TRUE(layer.Resolves());
    object_->RemoveComponent(sprite);
    EXPECT_FALSE(bar.Resolves());
    EXPECT_EQ(bar.GetSprite(), nullptr);
    EXPECT_FALSE(layer.Resolves());
}

}  // namespace
}  // namespace rk::ui
