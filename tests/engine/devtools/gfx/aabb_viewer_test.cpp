// The "Aabb" viewer: its registration, its two component lists and the boxes it draws.
#include "engine/devtools/gfx/aabb_viewer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/dev/debug_drawer.h"
#include "engine/devtools/gfx/gfx_dev_registration.h"
#include "engine/devtools/tool/registration_lists.h"
#include "engine/framework/game/game_object.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/visual/goc_visual_user_model.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace {

using qel::math::Vector4;
using rk::gfx::AabbViewer;

// Keeps the boxes drawn; every other shape is ignored.
class BoxRecorder final : public rk::dbg::DebugDrawer {
public:
    struct Box {
        Vector4 min;
        Vector4 max;
        uint32_t color;
    };
    void DrawLine(const Vector4&, const Vector4&, uint32_t, float, const rk::dbg::DebugDrawFilter&) override {}
    void DrawSphere(const rk::dbg::DebugDrawMatrix&, float, uint32_t, float, const rk::dbg::DebugDrawFilter&) override {}
    void DrawBoxMinMax(const Vector4& min, const Vector4& max, uint32_t color, float,
                       const rk::dbg::DebugDrawFilter&) override {
        boxes.push_back({min, max, color});
    }
    void DrawBox(const rk::dbg::DebugDrawMatrix&, float, float, float, uint32_t, float,
                 const rk::dbg::DebugDrawFilter&) override {}
    void DrawCapsule(const rk::dbg::DebugDrawMatrix&, float, float, uint32_t, float,
                     const rk::dbg::DebugDrawFilter&) override {}
    void DrawLines2D(std::span<const rk::dbg::DebugScreenPoint>, uint32_t, float,
                     const rk::dbg::DebugDrawFilter&) override {}
    void DrawTriangles2D(std::span<const rk::dbg::DebugScreenPoint>, uint32_t, float,
                         const rk::dbg::DebugDrawFilter&) override {}
    void DrawText(const Vector4&, const char*, uint32_t, float, const rk::dbg::DebugDrawFilter&) override {}

    std::vector<Box> boxes;
};

class AabbViewerWorld : public rk::game::test::GameWorldTest {
protected:
    void TearDown() override {
        manager->KillAllGameObjects();
        manager->RemoveKilledObjects();
        GameWorldTest::TearDown();
    }
    rk::game::GameObject* NewObject() {
        auto* object = new (&heap) rk::game::GameObject(&heap);
        manager->AddGameObject(object);
        return object;
    }
    // A user model whose instance has the box {-1, -1, -1} to {1, 2, 3}.
    rk::gfx::GOCVisualUserModel* AddUserModel(rk::game::GameObject* object, bool visible) {
        auto* visual = static_cast<rk::gfx::GOCVisualUserModel*>(rk::gfx::GOCVisualUserModel::Create(&heap));
        auto* instance = new rk::vadrel::VisualModelInstance();
        instance->AddRef();
        visual->SetModelInstance(instance);
        instance->Release();
        visual->SetLocalBounds({{-1.0f, -1.0f, -1.0f, 0.0f}, {1.0f, 2.0f, 3.0f, 0.0f}});
        object->AddComponent(visual);
        visual->SetVisible(visible);
        return visual;
    }
    rk::gfx::GOCVisualModel* AddVisualModel(rk::game::GameObject* object) {
        auto* visual = static_cast<rk::gfx::GOCVisualModel*>(object->CreateComponent(rk::gfx::GOCVisualModel::GetStaticClass()));
        rk::gfx::GOCVisualModel::Description description;
        visual->Setup(&description);
        object->AddComponent(visual);
        return visual;
    }
};

TEST(AabbViewerRegistration, TheViewerIsListedAsAabbAndStartsWithListsOwningNoBuffer) {
    rk::dev::RegistrationLists lists;
    rk::gfx::RegisterGraphicsDevTools(&lists);
    ASSERT_EQ(lists.viewers.size(), 1u);
    EXPECT_STREQ(lists.viewers[0].name, "Aabb");
    test_support::CountingAllocator heap;
    {
        rk::dev::ViewerBase* made = lists.viewers[0].create(&heap);
        ASSERT_NE(made, nullptr);
        made->AddRef();
        auto* viewer = static_cast<AabbViewer*>(made);
        for (uint64_t count : {viewer->GetVisualModels().Count(), viewer->GetUserModels().Count()}) EXPECT_EQ(count, 0u);
        EXPECT_FALSE(viewer->GetVisualModels().IsOwned());
        EXPECT_FALSE(viewer->GetUserModels().IsOwned());
        EXPECT_EQ(viewer->GetUserModels().GetAllocator(), &heap);
        EXPECT_EQ(heap.LiveBlocks(), 1u) << "only the viewer itself";
        made->Release();  // lists that never grew free nothing
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(heap.ForeignFrees(), 0u);
    EXPECT_EQ(AabbViewer::Create(nullptr), nullptr);
}

TEST_F(AabbViewerWorld, CollectsBothKindsDrawsTheVisibleBoxesAndEmptiesItsLists) {
    rk::game::GameObject* object = NewObject();
    rk::gfx::GOCVisualUserModel* shown = AddUserModel(object, true);
    AddUserModel(object, false);
    rk::gfx::GOCVisualModel* model = AddVisualModel(object);
    rk::game::GameObject* other = NewObject();
    AddUserModel(other, true);

    rk::dev::ViewerBase* made = AabbViewer::Create(&heap);
    made->AddRef();
    auto* viewer = static_cast<AabbViewer*>(made);
    viewer->CollectComponents(*object);
    ASSERT_EQ(viewer->GetUserModels().Count(), 2u);
    EXPECT_EQ(viewer->GetUserModels()[0], shown);
    ASSERT_EQ(viewer->GetVisualModels().Count(), 1u);
    EXPECT_EQ(viewer->GetVisualModels()[0], model);
    EXPECT_TRUE(viewer->GetUserModels().IsOwned()) << "grown into a buffer of its own";

    BoxRecorder drawer;
    viewer->DrawBoxes(drawer);
    ASSERT_EQ(drawer.boxes.size(), 1u) << "the hidden one and the model without an instance draw nothing";
    EXPECT_EQ(drawer.boxes[0].min.x, -1.0f);
    EXPECT_EQ(drawer.boxes[0].max.y, 2.0f);
    EXPECT_EQ(drawer.boxes[0].max.z, 3.0f);
    EXPECT_EQ(drawer.boxes[0].color, AabbViewer::kBoxColor);

    viewer->ClearComponents();
    EXPECT_EQ(viewer->GetUserModels().Count(), 0u);
    EXPECT_EQ(viewer->GetVisualModels().Count(), 0u);
    viewer->CollectComponents(*other);
    EXPECT_EQ(viewer->GetUserModels().Count(), 1u);
    // Going with grown lists gives their buffers back (the fixture counts every block).
    made->Release();
}

}  // namespace
