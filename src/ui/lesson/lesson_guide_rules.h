#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app::ui::lesson_guide {

// The in-match lesson overlay's rules: which texts, layers and animations a guide request
// shows, as the overlay's drawing reads them.

// The platform words of the pad pictures; the overlay shows the second's.
inline constexpr int32_t kPlatformIndex = 1;
[[nodiscard]] const char* PlatformWord(int32_t platform);

// The pad button layer that shows button id 0 to 3 on a platform (-1 for another id), and
// the pattern of a layer position.
[[nodiscard]] int32_t FaceButtonLayer(int32_t platform, int32_t button);
[[nodiscard]] const char* FaceButtonPattern(int32_t platform, int32_t layer);

// A guide key with the keyboard in use becomes its "_key" variant when it is one of the
// listed keys; with a pad a listed key's variant goes back to the plain key. Any other key
// stays as it is.
[[nodiscard]] std::string KeyForDevice(std::string_view key, bool keyboard);

// What a direction guide lights: the key layer's pattern, the mouse's animation and the
// keyboard-and-mouse layers that play "act_on".
struct GuideLook {
    const char* keyPattern = "";
    const char* mouse = "";
    std::vector<const char*> lit;
};
[[nodiscard]] GuideLook DirectionGuide(int32_t direction);
[[nodiscard]] GuideLook ClickGuide(int32_t button);

// An arrow's animation by direction (0 up, 1 down, 2 left, 3 right) and its place: a point
// of the 1920 x 1080 screen in centre-origin coordinates.
[[nodiscard]] const char* ArrowAnimation(int32_t direction);
struct ArrowPlace {
    float x, y;
};
[[nodiscard]] ArrowPlace ArrowPlaceOf(float x, float y);

// The free try's window: the family's title, guide text and problem title keys, the number
// "001" to "100" and how many level casts are lit (difficulty + 1), from the problem's guide
// index and difficulty in its family's table. Only the blob (0) and four-block (2)
// categories have try problems; the others leave the texts empty.
struct TryWindowTexts {
    std::string title;
    std::string guide;
    std::string problemTitle;
    std::string number;
    int32_t litLevels = 0;
};
[[nodiscard]] TryWindowTexts TryWindowFor(int32_t category, int32_t problem, uint8_t guideIndex, uint8_t difficulty);
// The try window's tables, by problem number 0 to 99 of the blob (category 0) or the
// four-block (category 2) game: the guide text each problem shows (neighbouring problems may
// share one) and its difficulty, 0 to 2. Any other category or number reads 0.
inline constexpr int32_t kTryProblemCount = 100;
[[nodiscard]] uint8_t TryGuideIndex(int32_t category, int32_t problem);
[[nodiscard]] uint8_t TryDifficulty(int32_t category, int32_t problem);
// The category title key of the lesson window.
[[nodiscard]] const char* CategoryTitleKey(int32_t category);

}  // namespace app::ui::lesson_guide
