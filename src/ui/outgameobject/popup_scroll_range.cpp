#include "src/ui/outgameobject/popup_scroll_range.h"

#include <algorithm>

namespace app::ui {

PopupScrollRange::PopupScrollRange(float range, float step) : range_(std::max(range, 0.0f)), step_(step) {}

bool PopupScrollRange::ScrollUp() {
    if (!(position_ > 0.0f)) return false;
    position_ = std::clamp(position_ - step_, 0.0f, range_);
    return true;
}

bool PopupScrollRange::ScrollDown() {
    if (!(position_ < range_)) return false;
    position_ = std::clamp(position_ + step_, 0.0f, range_);
    return true;
}

float PopupScrollRange::GetBarRatio() const { return range_ > 0.0f ? position_ / range_ : 0.0f; }

float PopupScrollRange::GetMessageRatio() const { return position_ * 0.001f; }

}  // namespace app::ui
