#include "src/ui/adventure/ui_time_count.h"

#include <gtest/gtest.h>

#include <string>

namespace app::ui {
namespace {

// Minutes, seconds and hundredths of the frames at 60 a second, hundredths cut down, and the
// count standing still at its largest text once it is reached.
TEST(UITimeCountTest, FramesAreWrittenAsMinutesSecondsAndHundredths) {
    struct Case {
        uint32_t frames;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00.00"},          {1, "00:00.01"},         {59, "00:00.98"},        {3599, "00:59.98"},
        {3600, "01:00.00"},       {3630, "01:00.50"},      {359999, "99:59.98"},    {360000, "99:59.99"},
        {4000000, "99:59.99"},    {0xFFFFFFFFu, "99:59.99"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(UITimeCount::FormatFrames(c.frames).data()), c.text) << c.frames;
}

}  // namespace
}  // namespace app::ui
