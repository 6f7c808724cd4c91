#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "engine/ui/collision/ui_point.h"

namespace rk::game {
class GameObject;
}
namespace rk::ui {
class GOCUICollider;
class GOCUIComposition;
class UIShape;
class UITextElement;
}  // namespace rk::ui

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

// A polygon hit shape of the collider over a span of the element's laid-out text, tested at
// the given priority; null while the span has no quad (see GetTextSpanQuad).
rk::ui::UIShape* AddTextSpanShape(rk::ui::GOCUICollider& collider, rk::ui::UITextElement& text, const GuideIconSpan& span,
                                  uint32_t priority);

// The collision view's outline of a hit shape a screen has turned on (translucent blue) or off
// (translucent red), red in the lowest byte. Only the collision view shows it.
inline constexpr uint32_t kActiveShapeDebugColour = 0x55FF0000u;
inline constexpr uint32_t kInactiveShapeDebugColour = 0x550000FFu;
void SetShapeDebugColour(rk::ui::UIShape* shape, bool active);

// Hit shapes over the button names of a laid-out text (the element of that group and name in
// the given composition, else in the object's), added to the object's collider so that the
// names can be tapped. Each shape made is appended to `shapes` and takes as its kind id, which
// a tap reports, its number among the shapes made (numbered) or the next entry of `ids` while
// there is one. False, adding nothing, without a collider, a composition or the text element,
// or while the text is not laid out.
bool AddTextHitShape(rk::game::GameObject* object, std::vector<rk::ui::UIShape*>* shapes, std::span<const uint32_t> ids,
                     std::string_view group, std::string_view name, uint32_t priority, bool numbered,
                     const rk::ui::GOCUIComposition* composition = nullptr);

}  // namespace app::ui
