#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace rk::game::dmenu {

// One row of a debug menu: a value it edits within a range (int, float or switch), shown
// with its caption, or an entry whose decision runs a callback.
struct Item {
    enum class Kind : uint8_t { kAction, kInt, kFloat, kBool };

    std::string label;
    Kind kind = Kind::kAction;
    int32_t* intValue = nullptr;
    float* floatValue = nullptr;
    bool* boolValue = nullptr;
    int32_t intMin = 0;
    int32_t intMax = 0;
    float floatMin = 0.0f;
    float floatMax = 0.0f;
    std::function<std::string(int32_t)> caption;
    std::function<void()> decide;
};

// A developer context menu: a title, the rows it shows at once and its items. Values are
// kept within their ranges whenever a row is stepped. (The least of the debug menu
// framework that its menus need: no drawing, no input.)
class ContextMenu {
public:
    ContextMenu(std::string title, uint32_t visibleRows) : title_(std::move(title)), visibleRows_(visibleRows) {}

    Item& AddInt(std::string label, int32_t* value, int32_t min, int32_t max,
                 std::function<std::string(int32_t)> caption = {}) {
        Item& item = Add(std::move(label), Item::Kind::kInt);
        item.intValue = value;
        item.intMin = min;
        item.intMax = max;
        item.caption = std::move(caption);
        return item;
    }
    Item& AddFloat(std::string label, float* value, float min, float max) {
        Item& item = Add(std::move(label), Item::Kind::kFloat);
        item.floatValue = value;
        item.floatMin = min;
        item.floatMax = max;
        return item;
    }
    Item& AddBool(std::string label, bool* value) {
        Item& item = Add(std::move(label), Item::Kind::kBool);
        item.boolValue = value;
        return item;
    }
    Item& AddAction(std::string label, std::function<void()> decide) {
        Item& item = Add(std::move(label), Item::Kind::kAction);
        item.decide = std::move(decide);
        return item;
    }

    void Open() { open_ = true; }
    void Close() { open_ = false; }
    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] const std::string& GetTitle() const { return title_; }
    [[nodiscard]] uint32_t GetVisibleRows() const { return visibleRows_; }
    [[nodiscard]] size_t GetItemCount() const { return items_.size(); }
    [[nodiscard]] const Item& GetItem(size_t row) const { return items_[row]; }

    // Steps a value row by `steps` (a switch flips), held within its range.
    void Step(size_t row, int32_t steps) {
        if (row >= items_.size()) return;
        Item& item = items_[row];
        if (item.kind == Item::Kind::kInt && item.intValue) {
            *item.intValue = std::clamp(*item.intValue + steps, item.intMin, item.intMax);
        } else if (item.kind == Item::Kind::kFloat && item.floatValue) {
            *item.floatValue = std::clamp(*item.floatValue + static_cast<float>(steps), item.floatMin, item.floatMax);
        } else if (item.kind == Item::Kind::kBool && item.boolValue && steps != 0) {
            *item.boolValue = !*item.boolValue;
        }
    }
    // Decides on a row: an entry runs its callback.
    void Decide(size_t row) {
        if (row < items_.size() && items_[row].decide) items_[row].decide();
    }
    // The row as shown: the label, then the value (and its caption).
    [[nodiscard]] std::string GetRowText(size_t row) const {
        if (row >= items_.size()) return {};
        const Item& item = items_[row];
        switch (item.kind) {
            case Item::Kind::kInt: {
                const int32_t value = item.intValue ? *item.intValue : 0;
                return item.label + " : " + std::to_string(value) + (item.caption ? " " + item.caption(value) : "");
            }
            case Item::Kind::kFloat: return item.label + " : " + std::to_string(item.floatValue ? *item.floatValue : 0.0f);
            case Item::Kind::kBool: return item.label + " : " + (item.boolValue && *item.boolValue ? "ON" : "OFF");
            case Item::Kind::kAction: break;
        }
        return item.label;
    }

private:
    Item& Add(std::string label, Item::Kind kind) {
        Item& item = items_.emplace_back();
        item.label = std::move(label);
        item.kind = kind;
        return item;
    }

    std::string title_;
    uint32_t visibleRows_;
    std::deque<Item> items_;  // an added item stays where it is
    bool open_ = false;
};

}  // namespace rk::game::dmenu
