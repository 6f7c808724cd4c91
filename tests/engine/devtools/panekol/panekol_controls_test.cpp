#include <gtest/gtest.h>
#include <cmath>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/devtools/panekol/check_box.h"
#include "engine/devtools/panekol/list_view.h"
#include "engine/devtools/panekol/tree_list_view.h"

namespace {

using panekol::Dock;

// A control whose client area starts inside a border, as framed windows report it.
class BorderedPanel final : public panekol::Panel {
public:
    panekol::Point* GetClientOffset(panekol::Point* out) const override {
        *out = {4, 10};
        return out;
    }
};

panekol::Control* AddDockedControl(panekol::Control* parent, Dock dock, int32_t width, int32_t height) {
    auto child = std::make_unique<panekol::Control>();
    child->SetSize(width, height);
    child->SetDock(dock);
    return parent->AddChild(std::move(child));
}

TEST(PanekolControl, APlainControlReportsTheZeroPointAndDocksChildrenInTheOrderAdded) {
    panekol::Panel panel;
    panekol::Point offset{7, 7};
    EXPECT_EQ(panel.GetClientOffset(&offset), &offset);
    EXPECT_EQ(offset.x, panekol::ZeroPoint.x);
    EXPECT_EQ(offset.y, panekol::ZeroPoint.y);

    panel.SetSize(200, 100);
    panekol::Control* top = AddDockedControl(&panel, Dock::kTop, 0, 30);
    panekol::Control* left = AddDockedControl(&panel, Dock::kLeft, 50, 0);
    panekol::Control* bottom = AddDockedControl(&panel, Dock::kBottom, 0, 20);
    panekol::Control* fill = AddDockedControl(&panel, Dock::kFill, 0, 0);
    struct Expected {
        panekol::Control* control;
        panekol::Rect rect;
    };
    for (const Expected& e : {Expected{top, {0, 0, 200, 30}}, Expected{left, {0, 30, 50, 70}},
                              Expected{bottom, {50, 80, 150, 20}}, Expected{fill, {50, 30, 150, 50}}}) {
        const panekol::Rect& r = e.control->GetBounds();
        EXPECT_EQ(r.x, e.rect.x);
        EXPECT_EQ(r.y, e.rect.y);
        EXPECT_EQ(r.width, e.rect.width);
        EXPECT_EQ(r.height, e.rect.height);
    }
    // SetHeight keeps the width; a bordered parent lays out below its offset.
    top->SetHeight(40);
    EXPECT_EQ(top->GetBounds().width, 200);
    BorderedPanel bordered;
    bordered.SetSize(100, 60);
    panekol::Control* inner = AddDockedControl(&bordered, Dock::kFill, 0, 0);
    EXPECT_EQ(inner->GetBounds().x, 4);
    EXPECT_EQ(inner->GetBounds().y, 10);
    EXPECT_EQ(inner->GetBounds().height, 50);
}

TEST(PanekolListView, SortsByTheInstalledSorterAndRaisesItsEvents) {
    panekol::ListView list;
    list.AddColumn("name", 100);
    list.AddColumnAligned("size", 60, 1);
    ASSERT_EQ(list.GetColumns().size(), 2u);
    EXPECT_EQ(list.GetColumns()[1].alignment, 1);
    for (const char* name : {"beta", "alpha", "gamma"}) list.AddText(name);
    EXPECT_EQ(list.GetItem(0)->GetText(0), "beta");  // unsorted: insertion order
    EXPECT_EQ(list.GetItem(0)->GetText(5), "");      // a column never written
    list.SetItemSorter(std::make_unique<panekol::ListViewColumnSorter>(0));
    list.SetSorting(panekol::ListView::kDescending);
    EXPECT_EQ(list.GetItem(0)->GetText(0), "gamma");
    list.SetSorting(panekol::ListView::kAscending);
    list.AddText("aardvark");  // an insert keeps the order
    EXPECT_EQ(list.GetItem(0)->GetText(0), "aardvark");

    std::vector<uint32_t> clicks;
    std::string chosen;
    list.AddColumnClickHandler([&](panekol::Control* sender, uint32_t column) {
        EXPECT_EQ(sender, &list);
        clicks.push_back(column);
    });
    list.AddSelectionHandler([&](panekol::ListView*, panekol::ListViewItem* item) { chosen = item->GetText(0); });
    list.ClickColumn(1);
    list.SelectItem(1);
    list.SelectItem(99);  // past the rows: nothing
    EXPECT_EQ(clicks, std::vector<uint32_t>{1});
    EXPECT_EQ(chosen, "alpha");
    list.Clear();
    EXPECT_EQ(list.GetItemCount(), 0u);
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
}

TEST(PanekolListView, AProgramsChoiceOfRowScrollsItIntoViewAndRaisesTheEventOnlyForANewRow) {
    panekol::ListView list;
    for (int i = 0; i < 10; ++i) list.AddText("row " + std::to_string(i));
    list.SetVisibleRowCount(3);
    std::vector<std::string> chosen;
    list.AddSelectionHandler([&](panekol::ListView*, panekol::ListViewItem* item) { chosen.push_back(item->GetText(0)); });
    struct Case {
        uint64_t row;
        uint64_t top;  // the first row shown afterwards
        const char* heard;  // the event's row, null for none
    };
    const Case cases[] = {
        {7, 5, "row 7"},  // below the shown rows: it becomes the last one shown
        {7, 5, nullptr},  // the selected row again: no event
        {6, 5, "row 6"},  // already shown: no scrolling
        {2, 2, "row 2"},  // above: it becomes the first one shown
        {10, 2, nullptr},  // past the rows: nothing
    };
    for (const Case& c : cases) {
        chosen.clear();
        list.SetSelectedItem(c.row);
        EXPECT_EQ(list.GetTopIndex(), c.top) << c.row;
        EXPECT_EQ(chosen, c.heard != nullptr ? std::vector<std::string>{c.heard} : std::vector<std::string>{}) << c.row;
    }
    EXPECT_EQ(list.GetSelectedItem(), list.GetItem(2));
}

TEST(PanekolVariables, NumberRowsClampAndRaiseTheirChangeOnlyForADifferentValue) {
    panekol::FloatVariable row("time", 5.0f, 0.0f, 1000.0f, 1.0f);
    std::vector<float> heard;
    row.SetChangeHandler([&](float value) { heard.push_back(value); });
    struct Case {
        float written;
        float shown;
        bool changed;
    };
    const Case cases[] = {{5.0f, 5.0f, false},      {2500.0f, 1000.0f, true}, {1200.0f, 1000.0f, false},
                          {-3.0f, 0.0f, true},       {0.5f, 0.5f, true},       {std::nanf(""), 0.0f, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(row.SetValue(c.written), c.changed) << c.written;
        EXPECT_EQ(row.GetValue(), c.shown) << c.written;
    }
    EXPECT_EQ(heard, (std::vector<float>{1000.0f, 0.0f, 0.5f, 0.0f}));
    EXPECT_EQ(row.GetText(), "0");
    EXPECT_STREQ(row.GetTypeName(), "float");
    panekol::Int32Variable count("loopCount", -4, 0, 10, 1);
    EXPECT_EQ(count.GetValue(), 0);  // the initial value is clamped too
}

TEST(PanekolTreeListView, ARowTakenOutOfItsOwnerCanBeAddedAgain) {
    panekol::PropertyListView view;
    EXPECT_EQ(view.GetColumnTitles(), (std::vector<std::string>{"Name", "Value", "Type"}));
    panekol::TreeListViewItem* state = view.AddItemToRoot(std::make_unique<panekol::Variable>("state"));
    state->AddChild(std::make_unique<panekol::StringVariable>("tag"));
    EXPECT_EQ(view.GetRoot()->FindChild("state"), state);
    std::unique_ptr<panekol::TreeListViewItem> taken = state->RemoveFromOwner();
    ASSERT_EQ(taken.get(), state);
    EXPECT_TRUE(view.GetRoot()->GetChildren().empty());
    EXPECT_EQ(taken->RemoveFromOwner(), nullptr);  // no owner: nothing happens
    panekol::TreeListViewItem* again = view.AddItem(nullptr, std::move(taken));
    EXPECT_EQ(again, state);
    EXPECT_EQ(again->GetParent(), view.GetRoot());
    EXPECT_EQ(again->GetChildren().size(), 1u);
}

TEST(PanekolCheckBox, TellsOnlyAChangedStateAndKeepsItsStyleBits) {
    panekol::CheckBox box("STOP");
    int changes = 0;
    box.SetChangeHandler([&](bool) { ++changes; });
    box.SetChecked(false);
    box.SetChecked(true);
    box.SetChecked(true);
    EXPECT_EQ(changes, 1);
    box.SetStyleFlag(1, true);
    box.SetStyleFlag(40, true);  // past the word: ignored
    EXPECT_EQ(box.GetStyleFlags(), 2u);
    EXPECT_EQ(box.GetText(), "STOP");
}

}  // namespace
