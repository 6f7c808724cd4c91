#pragma once
#include "engine/ui/text/text_object.h"
#include "engine/ui/text/text_size_ref.h"

namespace rk::ui {

// Keeps a frame cast sized to the text of a text object: whenever the text is ready the
// frame takes its layout size plus the text's first line on the followed axes, moved so
// that its anchor's side stays on the text. The frame's position and size as they stand
// when the follower is made count as the layout's.
class TextSizeFollower final : public TextObjectListener {
public:
    TextSizeFollower(Orvanite::Cast* frame, TextObject& text, const TextSizeRef& ref);
    ~TextSizeFollower() override;
    TextSizeFollower(const TextSizeFollower&) = delete;
    TextSizeFollower& operator=(const TextSizeFollower&) = delete;

    void OnTextReady(TextObject& object) override;
    // Sizes the frame now; nothing while the text is not ready or the frame is neither an
    // image nor a nine-slice cast.
    void Apply();

private:
    Orvanite::Cast* frame_;
    TextObject& text_;
    TextSizeRef ref_;
    FrameRect layout_;
};

}  // namespace rk::ui
