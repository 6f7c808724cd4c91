#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/ui/collision/ui_point.h"
#include "engine/ui/orvanite/camera.h"

namespace Orvanite {
class Cast;
}

// Where a point of the virtual picture (the legacy screens' pointer: 1920 x 1080, origin top
// left) falls on a layout scene of the given size, as both are fitted into the view the
// layouts are drawn on (the scene's screen; one of no size is the virtual picture itself): 0
// to 1 across the scene, outside that on its bars.
[[nodiscard]] rk::ui::UIPoint VirtualPointToLayout(const float point[2], float sceneWidth, float sceneHeight,
                                                   Orvanite::ScreenSize view);

// The crop a digit cast takes for a character of a spelled text (0 to 9 the digits, 10 the
// times sign); -1 hides it.
[[nodiscard]] int32_t DigitCropOf(char32_t character);
// The image children of a cast, in order, show the characters of a text as digits; the
// children left over are hidden.
void SpellDigits(const Orvanite::Cast& cast, std::string_view text);

// A screen's handle on one cast of a scene player's layout. Every operation does nothing, or
// leaves its outputs unchanged, on a handle without a cast. Positions and sizes are in scene
// units; the screen rectangles have y growing upwards.
class OrvaniteCastRef {
public:
    OrvaniteCastRef() = default;
    explicit OrvaniteCastRef(Orvanite::Cast* cast) : cast_(cast) {}

    [[nodiscard]] Orvanite::Cast* Get() const { return cast_; }
    [[nodiscard]] bool IsNull() const { return cast_ == nullptr; }

    // Radians about x, y and z.
    void GetRotation(float out[3]) const;
    void GetWorldRotation(float out[3]) const;
    // x and y of the world position and scale; a null output is skipped.
    void GetWorldTransform(float position[2], float scale[2]) const;
    void GetWorldScaleXY(float out[2]) const;
    void GetTransform(float position[2], float scale[2]) const;
    void GetScale(float out[2]) const;
    // Replaces x and y, keeping z; a null array is skipped.
    void SetTransform(const float position[2], const float scale[2]) const;
    void SetScale(const float scale[2]) const;
    // Turns the cast in the layout's plane by a 16-bit angle (65,536 a turn).
    void SetRotationZ(int32_t angle) const;

    // Colour bytes red, green, blue, alpha. SetAlpha hands the alpha down to every descendant.
    void GetRgb(uint8_t* r, uint8_t* g, uint8_t* b) const;
    void SetRgb(uint8_t r, uint8_t g, uint8_t b) const;
    void SetAlpha(uint8_t a) const;
    // The cast's second colour (the one added to its texels).
    void GetColor(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) const;
    [[nodiscard]] uint8_t GetAlpha() const;
    void SetColorFlag(uint8_t flag) const;

    [[nodiscard]] bool IsVisible() const;
    void SetVisible(bool visible) const;

    // Image casts: crop index n (0 to count - 1, or -1); false otherwise.
    bool SetPattern(int32_t n) const;
    // Image casts: crop slot 0's index without a range check.
    void SetPatternUnchecked(int32_t n) const;
    // The value the cast's user data gives a pattern name (the first entry of that name, a
    // number); false, with `out` unchanged, when the cast names no such pattern.
    bool FindPatternIndex(std::string_view name, uint32_t* out) const;
    // Image casts that show text take it as it is; a cast without text of its own spells it
    // in its digit children.
    void SetText(const char* text) const;
    // Image casts: the cast's size; other kinds (0, 0).
    void GetSize(float out[2]) const;

    // Image and slice casts, shown (or hidden too when ignoreHidden), image casts at least
    // 1 x 1: the pointer (a point of the virtual picture) on the quad the cast is drawn as.
    [[nodiscard]] bool HitTestPointer(const float pointer[2], bool ignoreHidden = false) const;

    // Image casts, shown, at least 1 x 1: the point, in the layout's units, lies on the
    // rectangle of the cast's world size hung from its quad's top-left corner, edges included.
    [[nodiscard]] bool HitTest(const float point[2]) const;
    // Image casts, shown (or hidden too when ignoreHidden): the point, in the layout's units,
    // lies on the rectangle of the cast's world size centred on its world position, edges
    // included.
    [[nodiscard]] bool HitTestCentered(const float point[2], bool ignoreHidden = false) const;

    // The size of the scene that holds the cast; a cast outside a scene leaves `out` unchanged.
    void GetBaseSize(float out[2]) const;
    // The world position in main-view pixels from the view's centre (the scene's half size
    // mapped onto the view's half size) and the world scale; (0, 0) for a cast outside a scene.
    void GetScreenPosition(float position[2], float scale[2]) const;

    void GetImageScreenRect(float position[2], float size[2]) const;
    // Image and slice casts; other kinds write nothing.
    void GetScreenRect(float position[2], float size[2]) const;
    void GetScreenRectEx(float position[2], float size[2], bool usePivot) const;
    [[nodiscard]] std::array<float, 2> GetPivotOffset() const;
    // The screen rectangle's position moved by half its size as anchor 0 to 8 says.
    void GetAnchoredPoint(float position[2], float size[2], uint32_t anchor) const;

private:
    [[nodiscard]] bool IsImage() const;
    [[nodiscard]] bool IsSlice() const;

    Orvanite::Cast* cast_ = nullptr;
};
