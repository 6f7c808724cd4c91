// Line boxes: the rectangles a vertical gradient decorates line by line.
#include <gtest/gtest.h>

#include <vector>

#include "engine/text/text_element.h"
#include "engine/ui/text/deco_manager.h"
#include "engine/ui/text/line_boxes.h"

namespace rk::ui {
namespace {

using font::CharacterRecord;
using font::TextElementKind;
using font::TextRect;

CharacterRecord Glyphs(TextRect box) {
    CharacterRecord record;
    record.kind = TextElementKind::kTextRun;
    record.boxA = box;
    return record;
}

CharacterRecord Ruby(TextRect base, TextRect ruby) {
    CharacterRecord record = Glyphs(base);
    record.kind = TextElementKind::kRuby;
    record.boxB = ruby;
    return record;
}

bool Same(const TextRect& a, const TextRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(LineBoxesTest, CharactersMergeOnlyWhenTheyTouchOnTheSameBand) {
    struct Case {
        const char* what;
        std::vector<CharacterRecord> records;
        // The line's characters, then its rubies.
        std::vector<TextRect> boxes;
    };
    const Case cases[] = {
        {"touching, same band", {Glyphs({0, 0, 10, 20}), Glyphs({10, 0, 12, 20})}, {{0, 0, 22, 20}}},
        {"touching from the right", {Glyphs({10, 0, 12, 20}), Glyphs({0, 0, 10, 20})}, {{0, 0, 22, 20}}},
        {"a gap between", {Glyphs({0, 0, 10, 20}), Glyphs({11, 0, 10, 20})}, {{0, 0, 10, 20}, {11, 0, 10, 20}}},
        {"another top", {Glyphs({0, 0, 10, 20}), Glyphs({10, 2, 10, 20})}, {{0, 0, 10, 20}, {10, 2, 10, 20}}},
        {"another height", {Glyphs({0, 0, 10, 20}), Glyphs({10, 0, 10, 24})}, {{0, 0, 10, 20}, {10, 0, 10, 24}}},
        {"an empty box adds nothing", {Glyphs({0, 0, 10, 20}), Glyphs({10, 0, 0, 20})}, {{0, 0, 10, 20}}},
        {"rubies merge in a list of their own",
         {Ruby({0, 10, 10, 20}, {0, 0, 10, 8}), Ruby({10, 10, 10, 20}, {10, 0, 10, 8}), Glyphs({20, 10, 10, 20})},
         {{0, 10, 30, 20}, {0, 0, 20, 8}}},
        {"a ruby never merges into a character", {Ruby({0, 0, 10, 20}, {10, 0, 10, 20})}, {{0, 0, 10, 20}, {10, 0, 10, 20}}},
        {"a run's second box is not a ruby", {[] {
             CharacterRecord record = Glyphs({0, 0, 10, 20});
             record.boxB = {0, 0, 5, 5};
             return record;
         }()},
         {{0, 0, 10, 20}}},
    };
    for (const Case& c : cases) {
        font::LineRecord line;
        line.records = c.records;
        std::vector<TextRect> boxes;
        AppendLineBoxes(line, &boxes);
        ASSERT_EQ(boxes.size(), c.boxes.size()) << c.what;
        for (size_t i = 0; i < boxes.size(); ++i) EXPECT_TRUE(Same(boxes[i], c.boxes[i])) << c.what;
    }
}

TEST(LineBoxesTest, TwoLinesOnTheSameBandStayApart) {
    // The second line's box touches the first line's: lines never merge.
    font::LineRecord first;
    first.records = {Glyphs({0, 0, 10, 20})};
    font::LineRecord second;
    second.records = {Glyphs({10, 0, 10, 20})};
    std::vector<TextRect> boxes;
    AppendLineBoxes(first, &boxes);
    AppendLineBoxes(second, &boxes);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(LineBoxesTest, AVerticalGradientAnywhereDecoratesByLine) {
    constexpr uint8_t kHorizontal = 1;
    constexpr uint8_t kVertical = 2;
    DecoTechParam record{};
    EXPECT_FALSE(IsDecoratedByLine(record));
    record.fontGradParam.orientation = kHorizontal;
    EXPECT_FALSE(IsDecoratedByLine(record));
    record.fontGradParam.orientation = kVertical;
    EXPECT_TRUE(IsDecoratedByLine(record));

    record = {};
    record.passParams[1].gradation.orientation = kVertical;
    record.numPasses = 1;
    EXPECT_FALSE(IsDecoratedByLine(record)) << "a pass beyond the count is not used";
    record.numPasses = 2;
    EXPECT_TRUE(IsDecoratedByLine(record));
    record.numPasses = 1000;
    EXPECT_TRUE(IsDecoratedByLine(record)) << "the count is bounded, not trusted";
}

}  // namespace
}  // namespace rk::ui
