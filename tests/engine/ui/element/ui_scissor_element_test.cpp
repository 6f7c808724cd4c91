// "mask_" casts: the registry makes them scissor elements, which clip the cast's children to the
// cast's own area while enabled; the list view's clip area follows its settings.
#include "engine/ui/element/ui_scissor_element.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/element/ui_element_type_registry.h"
#include "engine/ui/element/ui_list_view_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/element/list_view_fixture.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace scissor_element_test {

// One layer: the image cast "mask_area" 200 x 100 centred on (300, 150) holding "inside", and
// the null cast "mask_null" at (40, 30) with a world size of 0.
struct MaskLayout {
    std::vector<uint8_t> file;
    Orvanite::LayoutData data;
    std::unique_ptr<Orvanite::Project> project;

    MaskLayout() {
        constexpr uint32_t kCentre = 4;
        layout_writer::CastModel area = Orvanite::test::ImageCast("mask_area", 1, 200.0f, 100.0f, kCentre);
        area.transform2D.x = 300.0f;
        area.transform2D.y = 150.0f;
        area.firstChild = 1;
        area.nextSibling = 2;
        layout_writer::CastModel inside = Orvanite::test::ImageCast("inside", 2, 400.0f, 40.0f, kCentre);
        layout_writer::CastModel plain;
        plain.name = "mask_null";
        plain.id = 3;
        plain.transform2D.x = 40.0f;
        plain.transform2D.y = 30.0f;
        file = layout_writer::WriteLayout(Orvanite::test::OneLayer({area, inside, plain}));
        if (data.Load(file.data(), file.size()) == Orvanite::LoadError::kNone) project = Orvanite::Project::CreateFromData(data);
        if (project != nullptr) Layer().Update(0.0f);
    }
    Orvanite::Layer& Layer() { return *project->GetScenes()[0]->FindLayer("ui"); }
};

TEST(UIScissorElementTest, AMaskCastClipsItsChildrenToItsQuadWhileEnabled) {
    MaskLayout layout;
    ASSERT_NE(layout.project, nullptr);
    test_support::CountingAllocator heap;
    Orvanite::Cast* area = layout.Layer().FindCast("mask_area");
    {
        UIElement* made = CreateElementFromCast(&heap, area, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeName(), UIScissorElement::kTypeName);
        auto* element = dynamic_cast<UIScissorElement*>(made);
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->IsSelectable());
        EXPECT_TRUE(element->IsClipping());
        const auto* hook = dynamic_cast<const OrvaniteClipHook*>(area->GetDrawHook());
        ASSERT_NE(hook, nullptr);
        const ClipRect rect = hook->ComputeRect(*area);
        EXPECT_FLOAT_EQ(rect[0], 200.0f);
        EXPECT_FLOAT_EQ(rect[1], 100.0f);
        EXPECT_FLOAT_EQ(rect[2], 400.0f);
        EXPECT_FLOAT_EQ(rect[3], 200.0f);

        element->SetEnabled(false);
        element->FireFirstDelegate();
        EXPECT_EQ(area->GetDrawHook(), nullptr) << "a disabled mask draws its children whole";
        element->SetEnabled(true);
        element->FireFirstDelegate();
        EXPECT_TRUE(element->IsClipping());
        made->Release();
    }
    EXPECT_EQ(area->GetDrawHook(), nullptr) << "the element takes its hook with it";
}

TEST(UIScissorElementTest, AMaskWithoutAQuadClipsToItsPlace) {
    MaskLayout layout;
    ASSERT_NE(layout.project, nullptr);
    Orvanite::Cast* plain = layout.Layer().FindCast("mask_null");
    const ClipRect rect = OrvaniteClipHook::ForCast().ComputeRect(*plain);
    EXPECT_FLOAT_EQ(rect[0], 40.0f);
    EXPECT_FLOAT_EQ(rect[1], 30.0f);
    EXPECT_FLOAT_EQ(rect[2], 40.0f);
    EXPECT_FLOAT_EQ(rect[3], 30.0f);
}

// The list's area is its columns and rows of items from the list cast's place; the offsets
// move the left and top sides in and the right and bottom sides out.
TEST(UIScissorElementTest, AListsClipIsItsAreaMovedByTheOffsets) {
    struct Case {
        std::vector<layout_writer::UserDataItemModel> data;
        bool clips;
        ClipRect rect;
    };
    const std::vector<Case> cases = {
        {{}, false, {}},
        {{test::IntData("SCISSOR", 1)}, true, {0.0f, 0.0f, 360.0f, 160.0f}},
        {{test::IntData("SCISSOR", 1), test::IntData("SCISSOR_OFFSET_L", 10), test::IntData("SCISSOR_OFFSET_T", 20),
          test::IntData("SCISSOR_OFFSET_R", 30), test::IntData("SCISSOR_OFFSET_B", 40)},
         true,
         {10.0f, 20.0f, 390.0f, 200.0f}},
    };
    for (const Case& c : cases) {
        test::ListViewLayout shape;
        shape.extraData = c.data;
        std::vector<uint8_t> file = layout_writer::WriteLayout(test::ListViewModel(shape));
        Orvanite::LayoutData data;
        ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
        std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
        ASSERT_NE(project, nullptr);
        Orvanite::Cast* listCast = project->GetScenes()[0]->FindLayer("menu")->FindCast("lv_menu");
        test_support::CountingAllocator heap;
        {
            auto list = test::MakeElement<UIListViewElement>(&heap, listCast);
            const auto* hook = dynamic_cast<const OrvaniteClipHook*>(listCast->GetDrawHook());
            ASSERT_EQ(hook != nullptr, c.clips);
            if (hook == nullptr) continue;
            const ClipRect rect = hook->ComputeRect(*listCast);
            for (size_t side = 0; side < 4; ++side) EXPECT_FLOAT_EQ(rect[side], c.rect[side]) << side;
        }
        EXPECT_EQ(listCast->GetDrawHook(), nullptr);
    }
}

}  // namespace scissor_element_test
}  // namespace rk::ui
