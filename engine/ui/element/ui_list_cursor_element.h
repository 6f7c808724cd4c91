#pragma once
#include <array>
#include <cstdint>

#include "engine/ui/element/ui_element.h"

namespace rk::ui {

class LayerController;

// A list cursor as an element: the cursor cast's layer plays the cursor's appear, idle,
// highlight and press animations, and every cursor's idle loop runs in phase with the
// others, whenever each was made.
class UIListCursorElement final : public UIElement {
public:
    static constexpr std::string_view kTypeName = "UIListCursorElement";

    // `key` is the player the cursor belongs to; the cast is the cursor's reference cast.
    UIListCursorElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner, uint8_t key);
    ~UIListCursorElement() override;

    void PlayAppear();
    void PlayUnhighlight();
    void PlayIdle();
    void PlayPress();
    // Hides the cursor cast and its layer while false.
    void SetVisible(bool visible);
    // Hidden and on no item.
    void Hide();
    void SetItem(int32_t index) { item_ = index; }
    [[nodiscard]] int32_t GetItemIndex() const { return item_; }
    [[nodiscard]] bool IsVisible() const { return visible_; }
    [[nodiscard]] uint8_t GetKey() const { return key_; }
    [[nodiscard]] LayerController* GetController() const { return controller_; }
    // Puts a running idle or highlight loop at the frame the shared clock gives it.
    void SyncLoops(float seconds);
    [[nodiscard]] bool IsSelectable() const override { return false; }

private:
    enum Role : size_t { kAppear, kIdle, kHighlightIn, kHighlightLoop, kHighlightOut, kPress, kRoleCount };

    void PlayTwo(Role first, Role second);

    uint8_t key_;
    std::array<const char*, kRoleCount> names_{};
    LayerController* controller_ = nullptr;
    int32_t item_ = -1;
    bool visible_ = true;
};

}  // namespace rk::ui
