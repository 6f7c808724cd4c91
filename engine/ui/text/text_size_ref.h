#pragma once
#include <cstdint>
#include <string>

namespace Orvanite {
class Cast;
}

namespace rk::ui {

// A frame cast that grows with a text: the text cast's name and the axes it follows.
struct TextSizeRef {
    static constexpr uint16_t kFollowWidth = 0x1;
    static constexpr uint16_t kFollowHeight = 0x100;

    std::string textCastName;
    uint16_t follow = 0;

    [[nodiscard]] bool FollowsWidth() const { return (follow & kFollowWidth) != 0; }
    [[nodiscard]] bool FollowsHeight() const { return (follow & kFollowHeight) != 0; }
};

// The first of "SIZE_REF_TEXT" (both axes), "SIZE_REF_TEXT_W" and "SIZE_REF_TEXT_H" the cast's
// user data holds as a string (an empty one counts); false when none does.
bool ReadTextSizeRef(const Orvanite::Cast& cast, TextSizeRef* out);

// A rectangle: position and size.
struct FrameRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// What sizing a frame to its text reads: the frame as the layout gives it and as it stands,
// its anchor (0 to 8, three per row from the top left), the first laid-out line of the text
// and the size of the text's texture.
struct TextFitInput {
    FrameRect layout;
    FrameRect current;
    uint32_t anchor = 0;
    FrameRect firstLine;
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
};

// The frame's new position and size: on a followed axis the layout's size plus the line's
// extent, moved so that the anchor's side stays on the text; other axes keep their current
// values.
[[nodiscard]] FrameRect FitFrameToText(const TextFitInput& input, const TextSizeRef& ref);

}  // namespace rk::ui
