#pragma once
#include "engine/ui/element/ui_element.h"

namespace rk::ui {

class LayerController;

// A list's scroll bar: its layer poses the thumb's size and travel with the parameter
// animations "PRM_size" and "PRM_pos", sampled at the thumb's size and position.
class UIScrollbarElement final : public UIElement {
public:
    static constexpr std::string_view kSizeAnimation = "PRM_size";
    static constexpr std::string_view kPositionAnimation = "PRM_pos";
    static constexpr float kMinThumbSize = 0.01f;

    // The cast is the bar's reference cast; it appears at once.
    UIScrollbarElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner);
    ~UIScrollbarElement() override;

    // Clamped to 0..1.
    void SetThumbPosition(float position);
    // Clamped to 0.01..1; the position is posed again for the new travel.
    void SetThumbSize(float size);
    void SetVisible(bool visible);
    [[nodiscard]] float GetThumbPosition() const { return position_; }
    [[nodiscard]] float GetThumbSize() const { return size_; }
    [[nodiscard]] LayerController* GetController() const { return controller_; }
    [[nodiscard]] bool IsSelectable() const override { return false; }

private:
    void PosePosition();

    LayerController* controller_ = nullptr;
    float size_ = 1.0f;
    float position_ = 0.0f;
};

}  // namespace rk::ui
