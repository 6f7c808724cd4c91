#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/collision/ui_point.h"

namespace rk::ui {
class UITextElement;
}

namespace app::ui {

// The button names of an operation guide text such as "A Decide  B Back": the first word
// names a button, the gap after it parts a name from its action, and every wider gap starts
// the next guide, whose first word names the next button.
struct GuideIconSpan {
    uint32_t begin;  // the name's first unit
    uint32_t end;    // one past its last unit
};
[[nodiscard]] std::vector<GuideIconSpan> FindGuideIcons(std::u16string_view text);

// Where units [begin, end) of a text element's laid-out, single-line text show, in the
// normalised coordinates of its scene (0 to 1, y downward), around the quad: top-left,
// bottom-left, bottom-right, top-right. False while the text is not laid out, for a text of
// several lines, a cast outside a scene or an empty span.
bool GetTextSpanQuad(rk::ui::UITextElement& element, uint32_t begin, uint32_t end,
                     std::array<rk::ui::UIPoint, 4>* corners);

// The laid-out text of the element (its variables expanded), empty while it is not laid out.
[[nodiscard]] std::u16string LaidOutText(rk::ui::UITextElement& element);

}  // namespace app::ui
