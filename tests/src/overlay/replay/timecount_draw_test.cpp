#include "src/overlay/replay/timecount_draw.h"

#include "src/overlay/replay/battle_history_timecount_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Gumo::P2P {
namespace timecount_draw_test {

// The glyphs from left to right as characters: digits, ':' between minutes and seconds and
// '.' between seconds and hundredths.
std::string Spell(const TimecountDraw::Glyphs& glyphs) {
    std::string out;
    for (uint32_t k = glyphs.count; k-- > 0;) {
        const uint8_t glyph = glyphs.index[k];
        out += glyph < 10 ? static_cast<char>('0' + glyph) : glyph == TimecountDraw::kMinuteSeparator ? ':' : '.';
    }
    return out;
}

TEST(TimecountDraw, FrameCountsReadAsMinutesSecondsAndHundredths) {
    struct Case {
        int32_t frames;
        const char* shown;
    };
    const Case cases[] = {
        {0, "00:00.00"},
        {30, "00:00.50"},
        {59, "00:00.98"},  // the hundredths never reach 99
        {60, "00:01.00"},
        {3600 + 61, "01:01.01"},
        {359'999, "99:59.98"},
        {360'000, "99:59.98"},  // larger counts stop at the largest time
        {INT32_MAX, "99:59.98"},
        {-1, "00:00.00"},
        {INT32_MIN, "00:00.00"},
    };
    for (const Case& c : cases) {
        const TimecountDraw::Glyphs glyphs = TimecountDraw::TimeGlyphs(c.frames);
        EXPECT_EQ(glyphs.count, TimecountDraw::kTimeGlyphCount) << c.frames;
        EXPECT_EQ(Spell(glyphs), c.shown) << c.frames;
    }
}

TEST(TimecountDraw, NumbersShowEveryDigitAndNoSign) {
    struct Case {
        int32_t value;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0"}, {7, "7"}, {10, "10"}, {-5, "0"}, {INT32_MIN, "0"}, {1'234'567'890, "1234567890"}, {INT32_MAX, "2147483647"},
    };
    for (const Case& c : cases) EXPECT_EQ(Spell(TimecountDraw::NumberGlyphs(c.value)), c.shown) << c.value;
}

TEST(TimecountDraw, GlyphIndicesPickTheirRectanglesOfTheDigitTexture) {
    using Rect = TimecountDraw::Rect;
    EXPECT_EQ(TimecountDraw::GetDigitRect(0), (Rect{4, 80, 36, 44}));
    EXPECT_EQ(TimecountDraw::GetDigitRect(9), (Rect{400, 80, 36, 44}));
    EXPECT_EQ(TimecountDraw::GetDigitRect(TimecountDraw::kMinuteSeparator), (Rect{444, 80, 36, 44}));
    // 10, 12 and everything past the table take the second separator.
    for (uint32_t glyph : {10u, 12u, 13u, 255u, UINT32_MAX}) {
        EXPECT_EQ(TimecountDraw::GetDigitRect(glyph), (Rect{340, 28, 36, 44})) << glyph;
    }
}

// Without a texture nothing is drawn, whatever the value.
TEST(TimecountDraw, NothingIsDrawnWithoutATexture) {
    TimecountDraw draw;
    draw.SetMode(TimecountDraw::kModeTime);
    draw.SetValue(UINT32_MAX);
    draw.DrawValue();
    EXPECT_EQ(draw.GetTexture(), nullptr);
}

// The battle history's time shows frames as a time, follows the frame count only while play
// runs, and draws nothing before it has its digits.
TEST(TimecountDraw, TheHistorysTimeFollowsPlayOnly) {
    BattleHistoryTimecountDraw draw(nullptr);
    EXPECT_EQ(draw.GetMode(), TimecountDraw::kModeTime);
    EXPECT_EQ(draw.GetPriority(), BattleHistoryTimecountDraw::kDrawPriority);
    draw.Follow(true, 600);
    draw.Follow(false, 900);
    EXPECT_EQ(draw.GetValue(), 600u);
    draw.Draw(nullptr);
    EXPECT_EQ(draw.GetTexture(), nullptr);
}

}  // namespace timecount_draw_test
}  // namespace Gumo::P2P
