// Which element a cast's name makes, and the named containers that group elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/element/ui_container_element.h"
#include "engine/ui/element/ui_element_type_registry.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/element/list_view_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

struct TypeCase {
    const char* castName;
    const char* typeName;  // null: no element
    bool textCast = false;
};

class ElementTypeTest : public ::testing::TestWithParam<TypeCase> {
protected:
    test_support::CountingAllocator heap_;
};

TEST_P(ElementTypeTest, ThePrefixOfTheCastNameChoosesTheElement) {
    const TypeCase& c = GetParam();
    std::vector<uint8_t> file = layout_writer::WriteLayout(Orvanite::test::OneLayer({test::Block(c.castName, 1, 10.0f, 10.0f, 0xFFFFFFFFu)}));
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    auto project = Orvanite::Project::CreateFromData(data);
    Orvanite::Cast* cast = project->GetScenes()[0]->FindLayer("ui")->FindCast(c.castName);
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(IsTextCast(*cast), c.textCast);
    test::ElementRef<UIElement> element(CreateElementFromCast(&heap_, cast, nullptr));
    if (c.typeName == nullptr) {
        EXPECT_EQ(element, nullptr);
        return;
    }
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetTypeName(), c.typeName);
    EXPECT_EQ(element->GetReferenceCount(), 1u) << "the caller's reference";
}

INSTANTIATE_TEST_SUITE_P(Names, ElementTypeTest,
                         ::testing::Values(TypeCase{"btn_ok", "UIButtonElement"}, TypeCase{"lv_items", "UIListViewElement"},
                                           TypeCase{"sysf_title", "UITextElement", true}, TypeCase{"btnok", nullptr},
                                           TypeCase{"my_btn_ok", nullptr}, TypeCase{"lv", nullptr},
                                           TypeCase{"plain", nullptr}));

TEST(TextCastTest, OnlyAnImageCastCanBeATextCast) {
    layout_writer::CastModel plain;
    plain.name = "sysf_group";
    plain.id = 1;
    std::vector<uint8_t> file = layout_writer::WriteLayout(Orvanite::test::OneLayer({plain}));
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    auto project = Orvanite::Project::CreateFromData(data);
    const Orvanite::Cast* cast = project->GetScenes()[0]->FindLayer("ui")->FindCast("sysf_group");
    ASSERT_NE(cast, nullptr);
    EXPECT_FALSE(IsTextCast(*cast));
}

// Records visits as "+name" and "-name".
class VisitLog final : public UIElementVisitor {
public:
    void Enter(UIElement& element) override { lines.push_back("+" + element.GetName()); }
    void Leave(UIElement& element) override { lines.push_back("-" + element.GetName()); }
    std::vector<std::string> lines;
};

class NamedElement final : public UIElement {
public:
    NamedElement(qel::fnd::IAllocator* allocator, std::string_view name) : UIElement(allocator, name, nullptr) {}
};

TEST(ContainerElementTest, NamesAreFoundInTheContainerFirstThenInItsChildren) {
    test_support::CountingAllocator heap;
    auto* root = new (&heap) UIContainerElement(&heap, nullptr, nullptr, nullptr);
    root->AddRef();
    auto* left = new (&heap) UIContainerElement(&heap, nullptr, nullptr, root);
    auto* inner = new (&heap) UIContainerElement(&heap, nullptr, nullptr, left);
    const auto add = [&heap](UIContainerElement* container, const char* name) {
        auto* element = new (&heap) NamedElement(&heap, name);
        container->AddElement(element);
        return element;
    };
    UIElement* top = add(root, "ok");
    UIElement* deep = add(inner, "ok");
    UIElement* only = add(inner, "back");
    EXPECT_EQ(left->GetParentContainer(), root);
    EXPECT_EQ(root->FindElement("ok"), top);
    EXPECT_EQ(left->FindElement("ok"), deep);
    EXPECT_EQ(root->FindElement("back"), only);
    EXPECT_EQ(root->FindElement("none"), nullptr);
    EXPECT_EQ(root->FindContainer(""), left) << "containers without a cast have an empty name";
    EXPECT_EQ(root->FindElementWith([](const UIElement& e) { return e.GetName() == "back"; }), only);

    VisitLog log;
    root->VisitContainer(log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"+", "+ok", "-ok", "+", "+", "+ok", "-ok", "+back", "-back", "-", "-", "-"}));
    root->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace rk::ui
