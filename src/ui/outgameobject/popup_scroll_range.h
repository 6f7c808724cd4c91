#pragma once

// The scroll position of a scrolling message pop-up: kept within 0..range and moved a step
// at a time. An empty range has nothing to scroll: the bar stays at its start.
namespace app::ui {

class PopupScrollRange {
public:
    PopupScrollRange(float range, float step);

    // True when the position moved (the cursor sound plays); false at the end.
    bool ScrollUp();
    bool ScrollDown();
    [[nodiscard]] float GetPosition() const { return position_; }
    // The scroll bar's place, 0..1; 0 for an empty range.
    [[nodiscard]] float GetBarRatio() const;
    // The message's place in its 1000-frame pose, position / 1000.
    [[nodiscard]] float GetMessageRatio() const;

private:
    float range_;
    float step_;
    float position_ = 0.0f;
};

}  // namespace app::ui
