#include "src/ui/outgameobject/record_format.h"

#include <gtest/gtest.h>

namespace {

using app::ui::FormatFrameTime;
using app::ui::FormatRecordValue;

TEST(RecordFormat, ValuesAndTheirCaps) {
    struct Case {
        uint32_t kind;
        uint32_t value;
        bool padded;
        const char* expected;
    };
    const Case cases[] = {
        {0, 359'999, false, "99:59.98"}, {0, 360'000, false, "99:59.99"}, {0, 3'661, false, "01:01.01"},
        {1, 10'799, false, "0:00"},      {1, 0, false, "3:00"},           {1, 10'800, false, "0:00"},
        {1, 7'200, false, "1:00"},       {2, 59'939, false, "998.98"},    {2, 59'940, false, "999.99"},
        {3, 600, true, "010"},           {3, 600, false, "10"},           {4, 3'599, false, "59"},
        {4, 3'600, false, "60"},         {4, 120, true, "02"},            {5, 150, true, "99"},
        {6, 7, true, "007"},             {7, 12'345, false, "9999"},      {8, 123, true, "00000123"},
        {8, 200'000'000, false, "99999999"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(FormatRecordValue(&out, c.kind, c.value, c.padded));
        EXPECT_EQ(out, c.expected) << "kind " << c.kind << " value " << c.value;
    }
}

TEST(RecordFormat, NullOutputAndUnknownKinds) {
    EXPECT_FALSE(FormatRecordValue(nullptr, 0, 1, false));
    std::string out = "kept";
    EXPECT_TRUE(FormatRecordValue(&out, 9, 1, false));
    EXPECT_EQ(out, "kept");
}

TEST(RecordFormat, FrameTimeAndItsCap) {
    std::string m, s, h;
    FormatFrameTime(&m, &s, &h, 356'399);
    EXPECT_EQ(m + ":" + s + "." + h, "98:59.98");
    FormatFrameTime(&m, &s, &h, 356'400);
    EXPECT_EQ(m + ":" + s + "." + h, "99:59.99");
    FormatFrameTime(&m, &s, &h, 0);
    EXPECT_EQ(m + ":" + s + "." + h, "00:00.00");
}

}  // namespace
