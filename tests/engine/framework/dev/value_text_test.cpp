#include "engine/framework/dev/value_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rk::game::dmenu {
namespace {

// Measures every character as 10 wide; logs what it is told.
class FixedWriter final : public ValueTextWriter {
public:
    void Clear() override { log.push_back("clear"); }
    void SetPen(float x, float y) override { log.push_back("pen " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
    void SetColor(uint32_t argb) override { color = argb; }
    void Print(const char* text) override { log.push_back(std::string("print ") + text); }
    float MeasureText(const char* text, uint32_t) override { return 10.0f * static_cast<float>(std::string(text).size()); }
    float GetLineSpacing() const override { return spacing; }
    std::vector<std::string> log;
    uint32_t color = 0;
    float spacing = 16.0f;
};

TEST(ValueTextTest, LayoutPrintsAtThePenAndTheSizeOnlyGrows) {
    FixedWriter writer;
    ValueText line;
    line.writer = &writer;
    line.x = 4;
    line.y = 8;
    line.color[0] = 0x11;
    line.color[1] = 0x22;
    line.color[2] = 0x33;
    line.color[3] = 0x44;
    line.text = "0123456789";  // 100 wide
    line.Layout();
    EXPECT_EQ(writer.log, (std::vector<std::string>{"clear", "pen 4,8", "print 0123456789"}));
    EXPECT_EQ(writer.color, 0x11443322u);
    EXPECT_FLOAT_EQ(line.width, 100.0f);
    EXPECT_FLOAT_EQ(line.height, 16.0f);
    EXPECT_EQ(line.layoutDirty, 0);

    line.text = "01234567";  // 80 wide: the line keeps 100
    writer.spacing = 20.0f;
    line.Layout();
    EXPECT_FLOAT_EQ(line.width, 100.0f);
    EXPECT_FLOAT_EQ(line.height, 20.0f);
}

}  // namespace
}  // namespace rk::game::dmenu
