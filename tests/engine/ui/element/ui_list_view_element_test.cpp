// The list view on a layout with a list cast, twelve item casts and a cursor cast: paging,
// cursor moves with and without wrap, scrolling that follows the cursor, and the delegates.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/element/ui_list_view_element.h"
#include "engine/ui/element/ui_text_accessor.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/element/list_view_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

// The text element "sysf_label" of an item layer: keeps the last text and the variables.
class ItemLabel final : public UIElement, public UITextTarget {
public:
    explicit ItemLabel(qel::fnd::IAllocator* allocator) : UIElement(allocator, "sysf_label", nullptr) {}
    UITextTarget* AsTextTarget() override { return this; }

    void SetLiteralText(std::string_view utf8) override { text = utf8; }
    void SetText(std::string_view key) override { text = "key " + std::string(key); }
    void SetTextWithStyle(std::string_view key, std::string_view /*style*/) override { SetText(key); }
    void ClearText() override { text.clear(); }
    void SetVariable(std::string_view name, std::string_view value) override { variables[std::string(name)] = value; }
    void SetVariableText(std::string_view name, const char16_t* /*text*/, size_t /*length*/) override {
        variables[std::string(name)] = "utf-16";
    }
    void SetVariableKey(std::string_view name, std::string_view key) override {
        variables[std::string(name)] = "key " + std::string(key);
    }
    void ClearVariables() override { variables.clear(); }
    void Refresh() override {}

    std::string text;
    std::map<std::string, std::string> variables;
};

class ListViewTest : public ::testing::Test {
protected:
    // With `labels`, every item cast gets the element a composition builds for it ("itemK"
    // below the list) holding an ItemLabel.
    void Build(const test::ListViewLayout& shape, int32_t items, bool labels = false) {
        file_ = layout_writer::WriteLayout(test::ListViewModel(shape));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        Orvanite::Layer* menu = project_->GetScenes()[0]->FindLayer("menu");
        ASSERT_NE(menu, nullptr);
        list_ = test::MakeElement<UIListViewElement>(&heap_, menu->FindCast("lv_menu"));
        for (int32_t i = 0; i < items; ++i) list_->AddItem(static_cast<uint64_t>(100 + i));
        list_->onFocused = [this](const ListViewEventArg& arg) { events_.push_back("focus " + std::to_string(arg.index)); };
        list_->onUnfocused = [this](const ListViewEventArg& arg) { events_.push_back("unfocus " + std::to_string(arg.index)); };
        list_->onReselected = [this](const ListViewEventArg& arg) { events_.push_back("again " + std::to_string(arg.index)); };
        list_->onDecided = [this](const ListViewEventArg& arg) {
            events_.push_back("decide " + std::to_string(arg.index) + " value " + std::to_string(arg.value));
        };
        for (int32_t k = 0; labels && k < shape.itemCasts; ++k) {
            auto* layer = new (&heap_) UIElement(&heap_, "item" + std::to_string(k), nullptr);
            auto* label = new (&heap_) ItemLabel(&heap_);
            layer->AddChild(label);
            list_->AddChild(layer);
        }
        list_->Start();
    }

    // The label of the item cast showing item i, or null while no cast shows it.
    ItemLabel* LabelOf(int32_t index) {
        const UIListItemLayer* view = list_->GetItemData(index)->GetView();
        if (view == nullptr) return nullptr;
        UIElement* layer = list_->FindChild(view->GetCast()->GetName());
        return layer != nullptr ? static_cast<ItemLabel*>(layer->FindChild("sysf_label")) : nullptr;
    }

    // Every shown item's cast shows that item's own text.
    void ExpectLabelsFollowTheirItems() {
        int32_t shown = 0;
        for (int32_t i = 0; i < list_->GetItemCount(); ++i) {
            const ItemLabel* label = LabelOf(i);
            if (label == nullptr) continue;
            ++shown;
            EXPECT_EQ(label->text, "name " + std::to_string(i)) << "item " << i;
        }
        EXPECT_GT(shown, 0);
    }

    // A key press (fresh, or the repeat of a held key) of one of the UI's cursor actions.
    bool Press(uint32_t action, bool repeat = false) {
        UIInputEvent event;
        event.action = action;
        event.flags = repeat ? UIInputEvent::kFlagRepeat : UIInputEvent::kFlagPressed;
        list_->OnInput(event);
        return event.handled;
    }

    int32_t Index() { return list_->GetFirstCursor()->index; }

    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    test_support::CountingAllocator heap_;
    test::ElementRef<UIListViewElement> list_;
    std::vector<std::string> events_;
};

TEST_F(ListViewTest, ReadsItsParametersFromTheListCast) {
    test::ListViewLayout shape;
    shape.scrollTime = 0.25f;
    Build(shape, 4);
    const UIListViewParams& params = list_->GetParams();
    EXPECT_EQ(params.rows, 2);
    EXPECT_EQ(params.columns, 3);
    EXPECT_EQ(params.width, 120);
    EXPECT_EQ(params.height, 80);
    EXPECT_FLOAT_EQ(params.scrollTime, 0.25f);
    EXPECT_TRUE(params.bothSizesGiven);
    EXPECT_EQ(params.PageRows(), 2);
    EXPECT_EQ(params.scrollBarMinSize, -1);
    EXPECT_TRUE(params.scrollEnabled);
}

struct PageCase {
    int32_t from;
    uint32_t action;
    int32_t expected;
};

class ListViewPagingTest : public ListViewTest, public ::testing::WithParamInterface<PageCase> {};

// Three columns, two visible rows, ten items: a page is 2 x 3 items.
TEST_P(ListViewPagingTest, PagesMoveByAScreenAndStopAtTheEnds) {
    const PageCase& c = GetParam();
    Build({}, 10);
    list_->MoveFirstCursor(c.from, true, true);
    EXPECT_TRUE(Press(c.action));
    EXPECT_EQ(Index(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ListViewPagingTest,
                         ::testing::Values(PageCase{1, UIInputEvent::kPageDown, 7}, PageCase{8, UIInputEvent::kPageDown, 9},
                                           PageCase{9, UIInputEvent::kPageDown, 9}, PageCase{7, UIInputEvent::kPageUp, 1},
                                           PageCase{4, UIInputEvent::kPageUp, 0}));

TEST_F(ListViewTest, AFreshPressWrapsAroundTheGridAndAKeyRepeatStopsAtTheEdge) {
    Build({}, 10);  // 0 1 2 / 3 4 5 / 6 7 8 / 9
    list_->MoveFirstCursor(2, true, true);
    Press(UIInputEvent::kRight, true);
    EXPECT_EQ(Index(), 2) << "a repeat stops at the row's end";
    Press(UIInputEvent::kRight);
    EXPECT_EQ(Index(), 0) << "a fresh press wraps to the row's start";
    Press(UIInputEvent::kUp, true);
    EXPECT_EQ(Index(), 0);
    Press(UIInputEvent::kUp);
    EXPECT_EQ(Index(), 9) << "up from the top wraps to the last row that has the column";
    list_->MoveFirstCursor(8, true, true);
    Press(UIInputEvent::kDown);
    EXPECT_EQ(Index(), 2) << "down where the short last row lacks the column wraps to the top";
}

TEST_F(ListViewTest, NavigationSkipsItemsThatCannotBeSelected) {
    Build({}, 6);
    list_->SetItemSelectable(1, false);
    list_->SetItemSelectable(2, false);
    Press(UIInputEvent::kRight);
    EXPECT_EQ(Index(), 0) << "the walk came back round to the start";
    list_->SetItemSelectable(2, true);
    Press(UIInputEvent::kRight);
    EXPECT_EQ(Index(), 2);
}

TEST_F(ListViewTest, CursorMovesTellTheDelegatesAndAMoveToTheSameItemOnlyReselects) {
    Build({}, 6);
    events_.clear();
    Press(UIInputEvent::kDown);
    list_->MoveFirstCursor(3, false, true);
    Press(UIInputEvent::kDecide);
    EXPECT_EQ(events_, (std::vector<std::string>{"unfocus 0", "focus 3", "again 3", "decide 3 value 103"}));
}

TEST_F(ListViewTest, TheViewScrollsToKeepTheCursorVisibleWithAQuarterSineEase) {
    Build({}, 12);  // four rows of three, two visible: 80 units a row
    list_->MoveFirstCursor(6, false, true);
    EXPECT_EQ(list_->GetScrollTarget(), 80);
    EXPECT_EQ(list_->GetScrollPosition(), 0);
    list_->Update(0.05f);
    // Half the scroll time is sin(pi/4) of the way, truncated.
    EXPECT_EQ(list_->GetScrollPosition(), 56);
    list_->Update(0.05f);
    EXPECT_EQ(list_->GetScrollPosition(), 80);
    // An immediate move jumps there.
    list_->MoveFirstCursor(11, true, true);
    EXPECT_EQ(list_->GetScrollPosition(), 160);
    list_->MoveFirstCursor(0, true, true);
    EXPECT_EQ(list_->GetScrollPosition(), 0);
}

TEST_F(ListViewTest, OnlyItemsInTheVisibleRowsAreShownByItemCasts) {
    Build({}, 12);
    UIPoint at;
    EXPECT_TRUE(list_->GetItemPlacement(0, &at));
    EXPECT_TRUE(list_->GetItemPlacement(8, &at)) << "the row just below the view is ready to scroll in";
    EXPECT_FALSE(list_->GetItemPlacement(9, &at));
    list_->MoveFirstCursor(9, true, true);
    EXPECT_FALSE(list_->GetItemPlacement(0, &at));
    ASSERT_TRUE(list_->GetItemPlacement(9, &at));
    // The view's top row starts at the second row of item casts (20 + 80); item 9 is in the
    // view's second row now.
    EXPECT_FLOAT_EQ(at.x, 140.0f);
    EXPECT_FLOAT_EQ(at.y, 100.0f + 80.0f);
    ASSERT_TRUE(list_->GetItemPlacement(11, &at));
    EXPECT_FLOAT_EQ(at.x, 140.0f + 240.0f);
}

// Every item is WIDTH x HEIGHT: a one-column list stacks them, and its view scrolls down to
// the last one's bottom.
TEST_F(ListViewTest, AOneColumnListStacksItsItemsAndScrollsToTheLastOnesBottom) {
    test::ListViewLayout shape;
    shape.columns = 1;
    Build(shape, 5);
    const UIListLayout& layout = list_->GetLayout();
    EXPECT_EQ(layout.GetKind(), UIListLayout::Kind::kList);
    EXPECT_EQ(layout.GetContentHeight(), 5 * 80);
    EXPECT_FLOAT_EQ(list_->GetItemPosition(3).y, 3 * 80.0f);
    EXPECT_EQ(list_->GetItemData(3)->GetHeight(), 80);
    list_->MoveFirstCursor(4, true, true);
    EXPECT_EQ(list_->GetScrollPosition(), 5 * 80 - 2 * 80) << "the last item's bottom meets the view's";
    // A shown item growing pushes the items below it down, and the view can scroll further.
    ASSERT_NE(list_->GetItemData(3)->GetView(), nullptr);
    list_->GetItemData(3)->SetSize(120, 100);
    EXPECT_FLOAT_EQ(list_->GetItemPosition(4).y, 3 * 80.0f + 100.0f);
    EXPECT_EQ(layout.GetContentHeight(), 4 * 80 + 100);
    list_->MoveFirstCursor(0, true, true);
    list_->MoveFirstCursor(4, true, true);
    EXPECT_EQ(list_->GetScrollPosition(), 4 * 80 + 100 - 2 * 80);
}

TEST_F(ListViewTest, ClearingTheItemsPutsTheCursorAndTheScrollBackAtTheStart) {
    Build({}, 12);
    list_->MoveFirstCursor(11, true, true);
    list_->ClearItems();
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(list_->GetScrollPosition(), 0);
    UIPoint at;
    EXPECT_FALSE(list_->GetItemPlacement(0, &at));
    Press(UIInputEvent::kRight);
    EXPECT_EQ(Index(), 0) << "an empty list does not move its cursor";
}

class ScriptedListPointer final : public UIListPointer {
public:
    [[nodiscard]] bool IsOverList() const override { return over; }
    [[nodiscard]] bool IsButtonHeld() const override { return held; }
    [[nodiscard]] float GetMovement() const override { return movement; }
    bool over = false;
    bool held = false;
    float movement = 0.0f;
};

TEST_F(ListViewTest, DraggingScrollsARowOnlyOnceThePointerHasMovedFarEnough) {
    Build({}, 30);  // ten rows of three, two visible
    ScriptedListPointer pointer;
    list_->SetPointer(&pointer);
    constexpr float kFrame = 1.0f / 60.0f;
    pointer.over = true;
    list_->Update(kFrame);
    pointer.held = true;
    list_->Update(kFrame);

    // A shaking hand: the movement never adds up to the threshold.
    for (int i = 0; i < 20; ++i) {
        pointer.movement = i % 2 == 0 ? 1.2f : -1.2f;
        list_->Update(kFrame);
    }
    EXPECT_EQ(list_->GetScrollPosition(), 0);

    // A steady drag of one unit a frame: a row every second frame.
    pointer.movement = 1.0f;
    for (int i = 0; i < 4; ++i) list_->Update(kFrame);
    EXPECT_EQ(list_->GetScrollPosition(), 2 * 80);

    // Released: no more scrolling, and hovering alone does not start a drag.
    pointer.held = false;
    list_->Update(kFrame);
    for (int i = 0; i < 4; ++i) list_->Update(kFrame);
    EXPECT_EQ(list_->GetScrollPosition(), 2 * 80);
}

TEST_F(ListViewTest, TheWheelScrollsARowByItsTurnsSignOnlyWithPointerScrollingOn) {
    Build({}, 30);  // ten rows of three, two visible
    struct Turn {
        uint32_t action;
        float value;
        int32_t scrollAfter;
    };
    const auto turn = [this](const Turn& t) {
        UIElementInput input;
        input.action = t.action;
        input.value = t.value;
        list_->OnInputRepeat(input);
        return list_->GetScrollPosition();
    };
    EXPECT_EQ(turn({UIElementInput::kActionUp, 1.0f, 0}), 0) << "no pointer: no pointer scrolling";
    ScriptedListPointer pointer;
    list_->SetPointer(&pointer);
    const Turn turns[] = {
        {UIElementInput::kActionUp, 2.5f, 80},    // one row, whatever the amount
        {UIElementInput::kActionUp, 0.0f, 80},    // no turn
        {UIElementInput::kActionDown, 1.0f, 80},  // not the wheel's action
        {UIElementInput::kActionUp, 0.1f, 160},
        {UIElementInput::kActionUp, -3.0f, 80},
        {UIElementInput::kActionUp, -1.0f, 0},
        {UIElementInput::kActionUp, -1.0f, 0},  // already at the top
    };
    for (const Turn& t : turns) {
        EXPECT_EQ(turn(t), t.scrollAfter) << "action " << t.action << " value " << t.value;
    }
}

TEST_F(ListViewTest, ItemTextsSetBeforeTheItemIsShownFollowItAcrossScrolling) {
    Build({}, 30, true);  // ten rows of three; casts for four rows
    for (int32_t i = 0; i < 30; ++i) list_->GetItemData(i)->SetItemLiteralText("sysf_label", ("name " + std::to_string(i)).c_str(), 1);
    ExpectLabelsFollowTheirItems();
    // The twelve casts are reused while the view goes down the list and back up.
    for (const int32_t target : {15, 29, 4, 22, 0}) {
        list_->MoveFirstCursor(target, true, true);
        ASSERT_NE(LabelOf(target), nullptr) << target;
        ExpectLabelsFollowTheirItems();
    }
}

TEST_F(ListViewTest, ItemTextsReachAShownItemAtOnceAndReplayOnlyTheLastRequest) {
    Build({}, 30, true);
    UIListViewItem* first = list_->GetItemData(0);
    first->SetItemLiteralText("sysf_label", "old", 1);
    first->SetItemText("sysf_label", "menu_title");
    first->SetItemVariable("count", "3");
    ASSERT_NE(LabelOf(0), nullptr);
    EXPECT_EQ(LabelOf(0)->text, "key menu_title") << "a shown item's layer changes at once";
    EXPECT_EQ(LabelOf(0)->variables, (std::map<std::string, std::string>{{"count", "3"}}));

    // Shift_JIS text reaches the elements as UTF-8.
    UIListViewItem* far = list_->GetItemData(27);
    far->SetItemLiteralText("", "\x83\x65", 2);
    far->SetItemVariableKey("unit", "unit_name");
    ASSERT_EQ(LabelOf(27), nullptr);
    list_->MoveFirstCursor(27, true, true);
    ASSERT_NE(LabelOf(27), nullptr);
    EXPECT_EQ(LabelOf(27)->text, "\xE3\x83\x86");
    EXPECT_EQ(LabelOf(27)->variables, (std::map<std::string, std::string>{{"unit", "key unit_name"}}))
        << "the layer's variables of the item it showed before are cleared";

    list_->MoveFirstCursor(0, true, true);
    ASSERT_NE(LabelOf(0), nullptr);
    EXPECT_EQ(LabelOf(0)->text, "key menu_title");
    EXPECT_EQ(LabelOf(0)->variables, (std::map<std::string, std::string>{{"count", "3"}}));
    EXPECT_EQ(list_->GetItemData(27)->GetView(), nullptr);
}

TEST_F(ListViewTest, ClearedItemsLetGoOfTheirLayers) {
    Build({}, 12, true);
    const uint64_t withItems = heap_.LiveBlocks();
    list_->ClearItems();
    EXPECT_LT(heap_.LiveBlocks(), withItems) << "the item records are freed";
    EXPECT_EQ(list_->GetItemData(0), nullptr);
    list_->AddItem(7);
    list_->ResetScroll();
    ASSERT_NE(LabelOf(0), nullptr) << "a new item takes a freed layer";
    EXPECT_EQ(list_->GetItemData(0)->GetValue(), 7u);
}

TEST_F(ListViewTest, CursorsAreFoundByUserAndPlayerAndTheirCastPassesBetweenThem) {
    Build({}, 12);
    Orvanite::Cast* cast = list_->GetFirstCursor()->cursorCast;
    ASSERT_NE(cast, nullptr) << "the default cursor took the free cursor cast";
    const UIUser* first = list_->GetCursorUser(0);
    UIUser second{1, false};
    list_->AddCursor(&second);
    EXPECT_EQ(list_->GetCursorCount(), 2);
    EXPECT_EQ(list_->GetCursorUser(1), &second);
    EXPECT_EQ(list_->GetCursorUser(2), nullptr);
    EXPECT_EQ(list_->FindCursorByPlayer(1), &second);
    EXPECT_EQ(list_->FindCursorByPlayer(7), nullptr);

    list_->AttachCursorLayer(&second, "cursor");
    EXPECT_EQ(list_->FindCursorRecord(&second)->cursorCast, nullptr) << "a taken cast stays with its cursor";
    list_->DetachCursorLayer(first);
    EXPECT_TRUE(cast->IsHidden());
    EXPECT_EQ(list_->FindCursorRecord(first)->mover, nullptr);
    list_->AttachCursorLayer(&second, "cursor");
    EXPECT_EQ(list_->FindCursorRecord(&second)->cursorCast, cast);
    EXPECT_NE(list_->FindCursorRecord(&second)->mover, nullptr);
    EXPECT_EQ(list_->FindCursor(&second), list_->FindCursorRecord(&second)->mover.get());
    EXPECT_EQ(list_->FindCursor(first), nullptr) << "a cursor that shows no cast has no mover";
}

TEST_F(ListViewTest, SettingACursorIndexDecidesItWithoutMovingOrScrolling) {
    Build({}, 12);
    events_.clear();
    list_->SetFirstCursorIndex(10);
    list_->SetFirstCursorIndex(UIListViewElement::kKeepIndex);
    EXPECT_EQ(events_, (std::vector<std::string>{"decide 10 value 110", "decide 10 value 110"}));
    EXPECT_EQ(list_->GetFirstCursorIndex(), 10);
    EXPECT_EQ(list_->GetScrollTarget(), 0);
    EXPECT_EQ(list_->GetItemLayerCast(10), nullptr) << "item 10 is out of view";
    ASSERT_NE(list_->GetItemLayerCast(0), nullptr);
    EXPECT_TRUE(list_->GetItemLayerCast(0)->GetName().starts_with("item"));
}

}  // namespace
}  // namespace rk::ui
