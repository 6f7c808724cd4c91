#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/element/ui_element.h"

namespace rk::ui {

// Asked for input before a group's items.
class UIElementInputHandler {
public:
    virtual void OnInput(UIElementInput& input) = 0;
    virtual void OnInputRepeat(UIElementInput& input) = 0;

protected:
    ~UIElementInputHandler() = default;
};

// The container element of a "cnt_" cast: keeps one of its items selected, moves the
// selection with the cursor actions along a vertical or horizontal line of items, follows the
// pointer, and passes input, messages and per-frame calls on to its items.
class UIGroupElement final : public UIElement, public UIElementListener {
public:
    enum Layout : uint32_t { kLayoutDecideAtStart = 0, kLayoutVertical = 1, kLayoutHorizontal = 2 };
    // How the selection wraps at the ends of the line.
    enum WrapMode : uint32_t { kWrapAlways = 1, kWrapOnPress = 2, kNoNavigation = 3 };
    static constexpr uint32_t kDefaultWrapMode = kWrapOnPress;

    UIGroupElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner, uint32_t layout,
                   uint32_t wrapMode = kDefaultWrapMode);
    ~UIGroupElement() override;

    void AddItem(UIElement* item);
    void RemoveItem(UIElement* item);
    void AddInputHandler(UIElementInputHandler* handler) { inputHandlers_.push_back(handler); }
    [[nodiscard]] UIElement* FindItem(std::string_view name) const;
    [[nodiscard]] UIElement* FindItemByCast(const Orvanite::Cast* cast) const;
    [[nodiscard]] int32_t CountSelectable() const;
    void SetSelection(int32_t index, bool select);
    // The first selectable index from + step, from + 2 step, ...; -1 when none.
    [[nodiscard]] int32_t FindNextSelectable(int32_t from, int32_t step) const;

    void Update(float deltaTime) override;
    void AdvanceClock(float deltaTime) override;
    void Start() override;
    void Stop() override;
    bool OnMessage(rk::fnd::Message& message) override;
    void OnInput(UIElementInput& input) override;
    void OnInputRepeat(UIElementInput& input) override;
    [[nodiscard]] bool IsReady() const override;
    void NotifyListeners(UIElementEvent& event) override;
    void OnElementEvent(UIElementEvent& event) override { NotifyListeners(event); }

    // Set by the composition on the group it selects: input and messages reach only that one.
    void SetSelectedMark(bool mark) { selectedMark_ = mark; }
    [[nodiscard]] int32_t GetSelected() const { return selected_; }
    [[nodiscard]] uint32_t GetLayout() const { return layout_; }
    [[nodiscard]] bool IsActive() const { return active_; }
    [[nodiscard]] const std::vector<UIElement*>& GetItems() const { return items_; }

private:
    [[nodiscard]] bool TakesInput() const { return active_ && selectedMark_; }
    [[nodiscard]] UIElement* SelectedItem() const;
    [[nodiscard]] int32_t StepOf(uint32_t action) const;
    void DecideLayout();

    std::vector<UIElement*> items_;
    std::vector<UIElementInputHandler*> inputHandlers_;
    uint32_t layout_;
    uint32_t wrapMode_;
    int32_t selected_ = 0;
    bool active_ = false;
    bool selectedMark_ = false;
};

}  // namespace rk::ui
