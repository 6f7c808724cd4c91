// The UI's developer views: the collision view's pulse and outlines, and the layout project
// page's rows, both reached through the registration lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/devtools/tool/registration_lists.h"
#include "engine/devtools/ui/orvanite_project_viewer_page.h"
#include "engine/devtools/ui/ui_collision_debug_view.h"
#include "engine/devtools/ui/ui_dev_registration.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

struct PulseCase {
    float step;
    float phase;
    uint32_t grey;
};

class CollisionViewPulseTest : public ::testing::TestWithParam<PulseCase> {};

TEST_P(CollisionViewPulseTest, APulseEveryTwoSeconds) {
    UICollisionDebugView view;
    view.Advance(GetParam().step);
    EXPECT_FLOAT_EQ(view.GetPhase(), GetParam().phase);
    EXPECT_EQ(view.GetPulseColour() & 0xFFu, GetParam().grey);
    EXPECT_EQ(view.GetPulseColour() >> 24, GetParam().grey) << "all four channels";
}

INSTANTIATE_TEST_SUITE_P(Steps, CollisionViewPulseTest,
                         ::testing::Values(PulseCase{0.0f, 0.0f, 127}, PulseCase{0.5f, 0.25f, 255}, PulseCase{1.5f, 0.75f, 0},
                                           PulseCase{2.5f, 0.25f, 255}, PulseCase{4.0f, 0.0f, 127}));

class CollisionViewTest : public test::UiGameWorld {};

TEST_F(CollisionViewTest, EnabledShapesOfTheWatchedWorldAreOutlinedByKind) {
    auto* object = new (&heap_) rk::game::GameObject(&heap_);
    game_->AddGameObject(object);
    UICollisionDebugView view;
    rk::game::GameObject* watched[] = {object, object};
    EXPECT_TRUE(view.CollectShapes(watched).empty()) << "no collision world";

    auto* world = static_cast<UICollisionWorld*>(rk::game::GameServiceClass::Instantiate(UICollisionWorld::GetStaticClass(), &heap_));
    game_->AddService(world);
    auto* collider = static_cast<GOCUICollider*>(object->CreateComponent(GOCUICollider::GetStaticClass()));
    object->AddComponent(collider);
    const UIPoint triangle[] = {{0.1f, 0.1f}, {0.5f, 0.1f}, {0.3f, 0.4f}};
    collider->AddPolygonShape(1, triangle, 3);
    PolygonShape* hidden = collider->AddPolygonShape(0, triangle, 3);
    hidden->SetEnabled(false);
    const std::vector<UICollisionDebugShape> shapes = view.CollectShapes(watched);
    ASSERT_EQ(shapes.size(), 1u) << "one world, its disabled shape left out";
    EXPECT_EQ(shapes[0].colour, UICollisionDebugView::kPolygonShapeColour);
    ASSERT_EQ(shapes[0].points.size(), 3u);
    EXPECT_FLOAT_EQ(shapes[0].points[2].y, 0.4f);
    // A shape that carries its own colour is outlined in it.
    constexpr uint32_t kOwnColour = 0x55FF0000u;
    collider->GetShapes().front()->SetDebugColour(kOwnColour);
    EXPECT_EQ(view.CollectShapes(watched).at(0).colour, kOwnColour);
    collider->SetEnabled(false);
    EXPECT_TRUE(view.CollectShapes(watched).empty());

    game_->KillAllGameObjects();
    game_->RemoveKilledObjects();
    game_->RemoveService(world);
}

TEST(OrvaniteProjectViewerPageTest, ListsScenesLayersCastsAndTexturesOfAProjectResource) {
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({Orvanite::test::ImageCast("icon", 1, 8.0f, 8.0f, 4)});
    model.textureLists.push_back({"ui", {{"ui_icons", "ui_icons.dds", 64, 64, 0, {}}}});
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    test_support::CountingAllocator heap;
    auto* resource = static_cast<ResOrvaniteProject*>(
        rk::fnd::ManagedResource::CreateSimple(ResOrvaniteProject::GetTypeInfo(), "menu", &heap));
    resource->AddRef();
    resource->OnLoad(file.data(), file.size(), nullptr);

    rk::dev::RegistrationLists lists;
    RegisterUIDevTools(&lists);
    ASSERT_EQ(lists.viewers.size(), 1u);
    EXPECT_STREQ(lists.viewers[0].name, "UICollider");
    ASSERT_EQ(lists.resourcePages.size(), 1u);
    EXPECT_STREQ(lists.resourcePages[0].name, "OrvaniteProject");
    EXPECT_EQ(lists.resourcePages[0].type(), ResOrvaniteProject::GetTypeInfo());
    std::unique_ptr<panekol::Control> control(lists.resourcePages[0].create());
    auto* page = dynamic_cast<OrvaniteProjectViewerPage*>(control.get());
    ASSERT_NE(page, nullptr);
    EXPECT_NE(dynamic_cast<dbg::ToolPanel*>(control.get()), nullptr);
    const auto& columns = page->GetFiles().GetColumns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].title, "Name");
    EXPECT_EQ(columns[1].title, "FileName");
    EXPECT_EQ(columns[1].width, dbg::NameFileListView::kColumnWidth);

    page->ShowResource(resource);
    const auto& projects = page->GetTree().GetRoot()->GetChildren();
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_STREQ(projects[0]->GetTypeName(), "Project");
    const panekol::TreeListViewItem* scene = projects[0]->FindChild("main");
    ASSERT_NE(scene, nullptr);
    const panekol::TreeListViewItem* layer = scene->FindChild("ui");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->FindChild("icon"), nullptr);
    EXPECT_STREQ(layer->FindChild("icon")->GetTypeName(), "Image");
    ASSERT_EQ(page->GetFiles().GetItemCount(), 1u);
    EXPECT_EQ(page->GetFiles().GetItem(0)->GetText(0), "ui_icons");
    EXPECT_EQ(page->GetFiles().GetItem(0)->GetText(1), "ui_icons.dds");

    // Something that is not a layout project empties the page.
    page->ShowResource(nullptr);
    EXPECT_TRUE(page->GetTree().GetRoot()->GetChildren().empty());
    EXPECT_EQ(page->GetFiles().GetItemCount(), 0u);
    control.reset();
    resource->Release();
}

}  // namespace
}  // namespace rk::ui
