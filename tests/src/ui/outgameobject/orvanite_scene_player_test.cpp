#include "src/ui/outgameobject/orvanite_scene_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/graphic/graphic.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace {

// The fixture's menu scene: layers "menu", "button", "title" and "ref_extra".
class ScenePlayerTest : public rk::ui::test::UiObjectWorld {
protected:
    void SetUp() override {
        layout_.refLayer = true;
        UiObjectWorld::SetUp();
        owner_ = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(owner_);
        player_ = std::make_unique<OrvaniteScenePlayer>(owner_, resource_, "main", true);
    }
    void TearDown() override {
        player_.reset();
        UiObjectWorld::TearDown();
    }

    rk::game::GameObject* owner_ = nullptr;
    std::unique_ptr<OrvaniteScenePlayer> player_;
};

TEST_F(ScenePlayerTest, RefLayersGetNoControllerButStayReachableThroughTheirCasts) {
    std::vector<uint16_t> ids;
    for (const rk::ui::LayerController* controller : player_->GetSprite()->GetControllers()) ids.push_back(controller->GetId());
    EXPECT_EQ(ids, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_TRUE(player_->GetLayer("ref_extra").IsNull());
    EXPECT_EQ(player_->GetLayerController("ref_extra"), nullptr);
    const SceneLayerRef title = player_->GetLayer("title");
    ASSERT_FALSE(title.IsNull());
    EXPECT_EQ(title.GetController(), player_->GetLayerController("title"));
    // The button layer is shown by the menu's reference casts.
    const SceneLayerRef shown = player_->GetRefCastLayer("menu", "btn_1");
    ASSERT_FALSE(shown.IsNull());
    EXPECT_EQ(shown.Get()->GetName(), "button");
    EXPECT_TRUE(player_->GetRefCastLayer("menu", "btn_9").IsNull());
    // Without a layer name the first layer that has the cast answers.
    const SceneLayerRef anywhere = player_->FindRefCastLayer("btn_1");
    ASSERT_FALSE(anywhere.IsNull());
    EXPECT_EQ(anywhere.Get(), shown.Get());
    EXPECT_EQ(anywhere.GetController(), nullptr);
    EXPECT_TRUE(player_->FindRefCastLayer("btn_9").IsNull());
}

std::vector<std::string> LayerNames(const Orvanite::Scene& scene) {
    std::vector<std::string> names;
    for (const auto& layer : scene.GetLayers()) names.emplace_back(layer->GetName());
    return names;
}

// Each copy lands after its original or at the end, under the original's name or a new one,
// with a controller of its own bound to the copy (not to the original of the same name).
TEST_F(ScenePlayerTest, DuplicatedLayersAreInsertedAndControlledAsAsked) {
    enum Kind { kAfter, kAtEnd, kAfterNamed, kAtEndNamed };
    struct Case {
        Kind kind;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {kAfter, {"menu", "button", "title", "title", "ref_extra"}},
        {kAtEnd, {"menu", "button", "title", "ref_extra", "title"}},
        {kAfterNamed, {"menu", "button", "title", "title_2", "ref_extra"}},
        {kAtEndNamed, {"menu", "button", "title", "ref_extra", "title_2"}},
    };
    for (const Case& c : cases) {
        // Every player shows an instance of the project of its own.
        OrvaniteScenePlayer player(owner_, resource_, "main", true);
        const SceneLayerRef title = player.GetLayer("title");
        ASSERT_FALSE(title.IsNull());
        const size_t before = player.GetSprite()->GetControllers().size();
        SceneLayerRef copy;
        switch (c.kind) {
            case kAfter: copy = player.DuplicateLayer(title); break;
            case kAtEnd: copy = player.DuplicateLayerAtEnd(title); break;
            case kAfterNamed: copy = player.DuplicateLayerNamed(title, "title_2"); break;
            case kAtEndNamed: copy = player.DuplicateLayerAtEndNamed(title, "title_2"); break;
        }
        ASSERT_FALSE(copy.IsNull()) << c.kind;
        EXPECT_NE(copy.Get(), title.Get());
        EXPECT_EQ(LayerNames(*title.Get()->GetScene()), c.order) << c.kind;
        ASSERT_NE(copy.GetController(), nullptr);
        EXPECT_EQ(copy.GetController()->GetLayer(), copy.Get());
        EXPECT_EQ(copy.GetController()->GetId(), before);
        EXPECT_EQ(player.GetSprite()->GetControllers().size(), before + 1);
    }
    EXPECT_TRUE(player_->DuplicateLayer(SceneLayerRef()).IsNull());
}

// Layout "fade": casts "pos" and "rot", both fully opaque white.
TEST_F(ScenePlayerTest, LayerEventsFadeTheirCastBy37UntilTransparent) {
    layout_writer::CastModel pos = Orvanite::test::ImageCast("pos", 1, 8, 8, 0);
    pos.nextSibling = 1;
    std::vector<uint8_t> file =
        layout_writer::WriteLayout(Orvanite::test::OneLayer({pos, Orvanite::test::ImageCast("rot", 2, 8, 8, 0)}));
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    Orvanite::Layer* layer = project->GetScenes()[0]->FindLayer("ui");
    Orvanite::Cast* posCast = layer->FindCast("pos");
    Orvanite::Cast* rot = layer->FindCast("rot");
    ASSERT_NE(posCast, nullptr);
    ASSERT_NE(rot, nullptr);
    posCast->GetTransform().SetColor(0xFF102030u);
    rot->GetTransform().SetColor(0xFF102030u);
    const uint32_t expected[] = {218, 181, 144, 107, 70, 33, 0, 0};
    for (uint32_t alpha : expected) {
        player_->OnLayerEventFadePos(layer);
        EXPECT_EQ(posCast->GetTransform().color, (alpha << 24) | 0x102030u) << alpha;
    }
    EXPECT_EQ(rot->GetTransform().color, 0xFF102030u);
    player_->OnLayerEventFadeRot(layer);
    EXPECT_EQ(rot->GetTransform().color >> 24, 218u);
    player_->OnLayerEventFadePos(nullptr);
}

TEST_F(ScenePlayerTest, AnimationsByNameKeepARunningOneUnlessForced) {
    rk::ui::LayerController* title = player_->GetLayerController("title");
    ASSERT_TRUE(title->PlayAnimation("blink"));
    title->SetFrame(10.0f);
    player_->SetAnimationAllByName("blink", false);
    EXPECT_FLOAT_EQ(title->GetFrame(), 10.0f);
    player_->SetAnimationAllByName("blink", true);
    EXPECT_FLOAT_EQ(title->GetFrame(), 0.0f);
    // Layers without the animation are left alone.
    EXPECT_FALSE(player_->GetLayer("menu").Get()->GetCurrentAnimationName() == "blink");
}

TEST_F(ScenePlayerTest, APoseLeavesTheRunningAnimationAtItsFrame) {
    rk::ui::LayerController* title = player_->GetLayerController("title");
    ASSERT_TRUE(title->PlayAnimation("blink"));
    title->SetFrame(7.0f);
    player_->PoseLayerAnimationAtFrame(player_->GetLayer("title"), "show", 5.0f);
    EXPECT_TRUE(title->IsCurrentAnimation("blink"));
    EXPECT_FLOAT_EQ(title->GetFrame(), 7.0f);
}

TEST_F(ScenePlayerTest, JumpToEndAllSparesTheNamedAnimation) {
    rk::ui::LayerController* title = player_->GetLayerController("title");
    rk::ui::LayerController* button = player_->GetLayerController("button");
    ASSERT_TRUE(title->PlayAnimation("blink"));
    ASSERT_TRUE(button->PlayAnimation("act_in"));
    title->SetFrame(3.0f);
    player_->JumpToEndAll("blink");
    EXPECT_FLOAT_EQ(title->GetFrame(), 3.0f);
    EXPECT_FLOAT_EQ(button->GetFrame(), button->GetLayer()->GetEndFrame());
}

TEST_F(ScenePlayerTest, ListenersHearOfCompositionsInOrderAndLeaveByIdentity) {
    struct Listener final : OrvaniteScenePlayer::OrvanitePlayerListener {
        Listener(std::vector<int>* log, int id) : log_(log), id_(id) {}
        void OnCompositionCreated() override { log_->push_back(id_); }
        std::vector<int>* log_;
        int id_;
    };
    std::vector<int> log;
    Listener first(&log, 1);
    Listener second(&log, 2);
    Listener third(&log, 3);
    Listener stranger(&log, 4);
    player_->AddPlayerListener(&first);
    player_->AddPlayerListener(&second);
    player_->AddPlayerListener(&third);
    player_->RemovePlayerListener(&second);
    player_->RemovePlayerListener(&stranger);
    player_->CreateComposition();
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_NE(player_->GetComposition(), nullptr);
}

// Controllers made later (a copy, one added for a "ref_" layer) take part too, except the
// "ref_" layer's.
TEST_F(ScenePlayerTest, UserDataReachesEverySceneLayerButTheRefLayers) {
    Orvanite::Layer* refLayer = player_->GetScene()->FindLayer("ref_extra");
    ASSERT_NE(refLayer, nullptr);
    rk::ui::LayerController* refController = player_->AddLayerController(SceneLayerRef(refLayer, nullptr));
    ASSERT_NE(refController, nullptr);
    const SceneLayerRef copy = player_->DuplicateLayerNamed(player_->GetLayer("title"), "title_2");
    ASSERT_FALSE(copy.IsNull());
    int marker = 0;
    player_->SetUserDataAll(&marker);
    std::vector<std::string> marked;
    for (const rk::ui::LayerController* controller : player_->GetSprite()->GetControllers()) {
        if (controller->GetUserData() == &marker) marked.emplace_back(controller->GetLayer()->GetName());
    }
    EXPECT_EQ(marked, (std::vector<std::string>{"menu", "button", "title", "title_2"}));
    EXPECT_EQ(refController->GetUserData(), nullptr);
    player_->SetUserDataAll(nullptr);
    EXPECT_EQ(player_->GetLayerController("title")->GetUserData(), nullptr);
}

// A copy shares its original's layer id: removing it lets go of the copy's controller, not
// the original's. A layer no controller shows keeps its reference.
TEST_F(ScenePlayerTest, RemovingALayerReleasesItsOwnControllerAndEmptiesTheReference) {
    SceneLayerRef copy = player_->DuplicateLayerNamed(player_->GetLayer("title"), "title_2");
    ASSERT_FALSE(copy.IsNull());
    rk::ui::LayerController* original = player_->GetLayerController("title");
    const size_t before = player_->GetSprite()->GetControllers().size();
    player_->RemoveLayer(&copy);
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(player_->GetSprite()->GetControllers().size(), before - 1);
    EXPECT_EQ(player_->GetLayerController("title"), original);
    EXPECT_EQ(player_->GetLayerController("title_2"), nullptr);
    EXPECT_EQ(player_->GetLayerHandle("title").GetLayerName(), "title");
    EXPECT_EQ(player_->GetLayerHandle("title_2").GetLayerName(), "");

    SceneLayerRef unshown(player_->GetScene()->FindLayer("ref_extra"), nullptr);
    ASSERT_FALSE(unshown.IsNull());
    player_->RemoveLayer(&unshown);
    EXPECT_FALSE(unshown.IsNull());
    EXPECT_EQ(player_->GetSprite()->GetControllers().size(), before - 1);
}

// The point (1, 1) through the placed matrix: moved by (-x, y), scaled and mirrored, turned,
// then read with y down.
TEST_F(ScenePlayerTest, RenderParamsPlaceTheLegacyMatrix) {
    struct Case {
        uint16_t flags;
        uint16_t rotation;
        float x, y;
    };
    const Case cases[] = {{0, 0, -18.0f, -63.0f},
                          {OrvaniteScenePlayer::kMirrorX, 0, 18.0f, -63.0f},
                          {OrvaniteScenePlayer::kMirrorY, 0, -18.0f, 63.0f},
                          {0, 32768, 18.0f, 63.0f}};
    Graphic* graphic = Graphic::Create(1920, 1080);
    ASSERT_NE(graphic, nullptr);
    for (const Case& c : cases) {
        OrvaniteScenePlayer::RenderParams& params = player_->GetRenderParams();
        params.position[0] = 10.0f;
        params.position[1] = 20.0f;
        params.scale[0] = 2.0f;
        params.scale[1] = 3.0f;
        params.flags = c.flags;
        params.rotation = c.rotation;
        graphic->LoadIdentity();
        player_->ApplyRenderParams();
        float point[4] = {1.0f, 1.0f, 0.0f, 1.0f};
        graphic->TransformByCurrentMatrix(point);
        EXPECT_NEAR(point[0], c.x, 1e-3f) << c.flags << " " << c.rotation;
        EXPECT_NEAR(point[1], c.y, 1e-3f) << c.flags << " " << c.rotation;
    }
    graphic->Flush();
    Graphic::Destroy();
    // Without the legacy 2D layer there is nothing to place.
    player_->ApplyRenderParams();
}

TEST_F(ScenePlayerTest, UnknownSceneLeavesAPlayerWithoutLayers) {
    OrvaniteScenePlayer empty(owner_, resource_, "missing", true);
    EXPECT_EQ(empty.GetScene(), nullptr);
    EXPECT_TRUE(empty.GetLayer("title").IsNull());
    // Both sprites are on the object; the empty player's has no controllers.
    EXPECT_TRUE(empty.AreAllLayersEnded());
    EXPECT_TRUE(empty.GetSprite()->GetControllers().empty());
}

}  // namespace
}  // namespace app::ui
