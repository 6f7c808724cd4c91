// The list layouts: a grid of equal cells and a list of stacked items, what they cover, the
// item records' change notices and the references the layout holds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/element/ui_list_item.h"
#include "engine/ui/element/ui_list_item_layer.h"
#include "engine/ui/element/ui_list_layout.h"
#include "tests/support/counting_allocator.h"

namespace rk::ui {
namespace {

// Counts the change notices the setters send.
class CountingItem final : public UIListItem {
public:
    explicit CountingItem(qel::fnd::IAllocator* allocator) : UIListItem(allocator) {}
    int positions = 0;
    int sizes = 0;
    int data = 0;

private:
    void OnPositionChanged() override { ++positions; }
    void OnSizeChanged() override {
        ++sizes;
        UIListItem::OnSizeChanged();
    }
    void OnDataChanged() override { ++data; }
};

class UIListLayoutTest : public testing::Test {
protected:
    ~UIListLayoutTest() override {
        for (CountingItem* item : items_) item->Release();
    }

    // An item of that size, held by the test.
    CountingItem* Item(int32_t width, int32_t height, int32_t x = 0) {
        auto* item = new (&heap_) CountingItem(&heap_);
        item->AddRef();
        item->SetSize(width, height);
        item->SetPosition(x, 0);
        items_.push_back(item);
        return item;
    }

    test_support::CountingAllocator heap_;
    std::vector<CountingItem*> items_;
};

TEST_F(UIListLayoutTest, AGridFillsItsRowsLeftToRightAndMeasuresWholeRows) {
    UIListLayout grid = UIListLayout::Grid(3, 100, 40);
    EXPECT_EQ(grid.GetKind(), UIListLayout::Kind::kGrid);
    EXPECT_EQ(grid.GetContentHeight(), 0) << "an empty grid covers nothing";
    for (int32_t i = 0; i < 7; ++i) grid.AddItem(Item(90, 30));
    const struct {
        int32_t index;
        int32_t x;
        int32_t y;
    } cases[] = {{0, 0, 0}, {2, 200, 0}, {3, 0, 40}, {5, 200, 40}, {6, 0, 80}};
    for (const auto& c : cases) {
        EXPECT_EQ(grid.GetItem(c.index)->GetX(), c.x) << c.index;
        EXPECT_EQ(grid.GetItem(c.index)->GetY(), c.y) << c.index;
    }
    EXPECT_EQ(grid.GetContentHeight(), 3 * 40) << "seven items in three columns take three rows";
    EXPECT_EQ(grid.GetContentWidth(), 300);
    EXPECT_EQ(grid.GetItem(7), nullptr);
    EXPECT_EQ(grid.GetItem(-1), nullptr);
    // Columns and cells below one count as one.
    UIListLayout thin = UIListLayout::Grid(0, -5, 0);
    thin.AddItem(Item(1, 1));
    thin.AddItem(Item(1, 1));
    EXPECT_EQ(thin.GetItem(1)->GetY(), 1);
    EXPECT_EQ(thin.GetContentHeight(), 2);
}

TEST_F(UIListLayoutTest, AListStacksItsItemsByTheirHeightsAndKeepsTheirX) {
    UIListLayout list;
    EXPECT_EQ(list.GetKind(), UIListLayout::Kind::kList);
    list.AddItem(Item(50, 10));
    list.AddItem(Item(70, 30, 5));
    list.AddItem(Item(40, 20));
    EXPECT_EQ(list.GetItem(0)->GetY(), 0);
    EXPECT_EQ(list.GetItem(1)->GetY(), 10);
    EXPECT_EQ(list.GetItem(1)->GetX(), 5);
    EXPECT_EQ(list.GetItem(2)->GetY(), 40);
    EXPECT_EQ(list.GetContentHeight(), 60);
    EXPECT_EQ(list.GetContentWidth(), 75);
    // Far past 16-bit pixels: a long list of tall items does not wrap round.
    UIListLayout tall;
    for (int32_t i = 0; i < 1200; ++i) tall.AddItem(Item(10, 40));
    EXPECT_EQ(tall.GetItem(1199)->GetY(), 1199 * 40);
    EXPECT_EQ(tall.GetContentHeight(), 1200 * 40);
}

TEST_F(UIListLayoutTest, AShownItemGrowingMovesTheItemsAfterIt) {
    UIListLayout list;
    for (int32_t i = 0; i < 3; ++i) list.AddItem(Item(50, 10));
    UIListItemLayer layer(nullptr, nullptr, &list);
    layer.Bind(list.GetItem(1));
    list.GetItem(1)->SetSize(50, 25);
    EXPECT_EQ(list.GetItem(2)->GetY(), 35);
    EXPECT_EQ(list.GetContentHeight(), 45);
    // An item no layer shows tells no one: the list is laid out again when asked.
    list.GetItem(0)->SetSize(50, 20);
    EXPECT_EQ(list.GetItem(2)->GetY(), 35);
    list.Arrange();
    EXPECT_EQ(list.GetItem(1)->GetY(), 20);
    EXPECT_EQ(list.GetItem(2)->GetY(), 45);
    layer.Bind(nullptr);
}

TEST_F(UIListLayoutTest, ItemsAreToldOnlyOfValuesThatChange) {
    CountingItem* item = Item(10, 10);
    item->positions = item->sizes = item->data = 0;
    item->SetPosition(0, 0);
    item->SetSize(10, 10);
    item->SetData(nullptr);
    EXPECT_EQ(item->positions + item->sizes + item->data, 0);
    int value = 0;
    item->SetPosition(3, 0);
    item->SetSize(10, 12);
    item->SetData(&value);
    item->SetData(&value);
    EXPECT_EQ(item->positions, 1);
    EXPECT_EQ(item->sizes, 1);
    EXPECT_EQ(item->data, 1);
    EXPECT_EQ(item->GetData(), &value);
    EXPECT_EQ(item->GetIndex(), -1) << "an item is unnumbered until a list numbers it";
}

TEST_F(UIListLayoutTest, TheLayoutHoldsOneReferenceOnEachItemUntilCleared) {
    CountingItem* item = Item(10, 10);
    {
        UIListLayout list;
        list.AddItem(item);
        list.AddItem(nullptr);
        EXPECT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(item->GetReferenceCount(), 2u);
        UIListLayout moved = std::move(list);
        EXPECT_EQ(item->GetReferenceCount(), 2u) << "a moved layout keeps the one reference";
        EXPECT_EQ(list.GetItemCount(), 0);  // NOLINT(bugprone-use-after-move): moved-from is empty
        moved = UIListLayout::Grid(2, 10, 10);
        EXPECT_EQ(item->GetReferenceCount(), 1u) << "a layout replaced by another lets go of its items";
        moved.AddItem(item);
    }
    EXPECT_EQ(item->GetReferenceCount(), 1u);
}

}  // namespace
}  // namespace rk::ui
