#pragma once
#include <cstdint>
#include <string_view>

namespace Academy {

// What the lesson director asks of the in-match lesson display: the guide text window with
// its letter feed, the pad and keyboard pictures whose keys light up, the button layers and
// the arrows over the field. Every operation acts on the layers the display bound when it
// was set up.
class LessonGuideWindow {
public:
    virtual ~LessonGuideWindow() = default;

    // The text window shows the text of that key and starts its letter feed; the window
    // counts as open again.
    virtual void SetGuideText(std::string_view key) = 0;
    [[nodiscard]] virtual bool IsGuideTextReady() const = 0;
    [[nodiscard]] virtual bool HasGuideTextObject() const = 0;
    [[nodiscard]] virtual bool IsGuideTextFeedDone() const = 0;
    virtual void CompleteGuideTextFeed() = 0;
    // The first guide layer's animation back at frame 0 (the blink of the "next" mark).
    virtual void RestartGuideBlink() = 0;
    [[nodiscard]] virtual bool IsClosed() const = 0;
    virtual void CloseTextWindow() = 0;
    [[nodiscard]] virtual bool IsTextWindowVisible() const = 0;
    virtual void ApplyTextWindowPattern(std::string_view pattern) = 0;
    // The try problem's "hold for the guide" casts.
    virtual void ShowGuideWindow(bool show) = 0;

    virtual void ShowDirectionGuide(int32_t direction, std::string_view animation) = 0;
    virtual void ShowClickGuide(int32_t button, std::string_view animation) = 0;
    virtual void ShowWheelGuide(std::string_view animation) = 0;
    virtual void PlayGuideOn(std::string_view animation) = 0;
    // Button layers 0 to 3 (right, bottom, left, top).
    virtual void PlayButtonAnimation(int32_t layer, std::string_view animation) = 0;
    // An arrow at a point of the 1920 x 1080 virtual screen: 0 up, 1 down, 2 left, 3 right.
    virtual void SetupArrow(float x, float y, int32_t direction) = 0;
    virtual void DestroyArrows() = 0;
};

}  // namespace Academy
