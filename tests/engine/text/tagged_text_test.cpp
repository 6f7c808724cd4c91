#include "engine/text/tagged_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rk::font {
namespace {

using Kind = TextElementKind;

std::u16string Color(uint32_t argb, const std::string& name = {}) {
    std::u16string out(1, MakeTag(TagType::kColor, false, static_cast<uint32_t>(2 + name.size())));
    out += static_cast<char16_t>(argb >> 16);
    out += static_cast<char16_t>(argb & 0xFFFF);
    for (const char c : name) {
        out += static_cast<char16_t>(c);
    }
    return out;
}
std::u16string Close(TagType type) { return std::u16string(1, MakeTag(type, true)); }
std::u16string Size(uint16_t size) { return {MakeTag(TagType::kCharacterSize, false), size}; }
std::u16string WithString(TagType type, const std::u16string& payload) {
    std::u16string out(1, MakeTag(type, false));
    out += payload;
    out += u'\0';
    return out;
}

std::vector<TaggedElement> Parse(const std::u16string& text, TextStyle style = {}) {
    std::vector<TaggedElement> out;
    TagContext context(style);
    ParseTaggedText(text.c_str(), static_cast<uint32_t>(text.size()), &out, &context);
    return out;
}

std::vector<Kind> Kinds(const std::vector<TaggedElement>& elements) {
    std::vector<Kind> kinds;
    for (const TaggedElement& e : elements) {
        kinds.push_back(e.kind);
    }
    return kinds;
}

TEST(TaggedText, ColourTagsPushAndPop) {
    const auto out = Parse(u"a" + Color(0xFF102030) + u"b" + Close(TagType::kColor) + u"c");
    ASSERT_EQ(Kinds(out), (std::vector<Kind>{Kind::kTextRun, Kind::kGap, Kind::kColor, Kind::kTextRun, Kind::kGap,
                                            Kind::kColor, Kind::kTextRun}));
    EXPECT_EQ(out[2].color, 0xFF102030u);
    EXPECT_EQ(out[5].color, 0xFFFFFFFFu);  // the colour from before the tag comes back
    EXPECT_EQ(out[6].text, u"c");
}

TEST(TaggedText, ClosingColourWithAnEmptyStackMakesNothing) {
    TextStyle style;
    std::vector<TaggedElement> out;
    TagContext context(style);
    context.colors.clear();
    const std::u16string text = u"x" + Close(TagType::kColor);
    ParseTaggedText(text.c_str(), static_cast<uint32_t>(text.size()), &out, &context);
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::kTextRun, Kind::kGap}));
}

TEST(TaggedText, NamedColourKeepsItsName) {
    const auto out = Parse(Color(0x00000001, "gold") + u"g");
    ASSERT_EQ(out[0].kind, Kind::kColor);
    EXPECT_EQ(out[0].name, "gold");
}

TEST(TaggedText, RubyTakesItsBaseTextAndRestoresTheSizeAfterIt) {
    TextStyle style;
    style.characterSize = 20.0f;
    const auto out = Parse(WithString(TagType::kRuby, u"\u304b\u3093") + Size(30) + u"\u6f22" +
                               Close(TagType::kRuby) + u"x",
                           style);
    // Inside the ruby the size changes without a push; the ruby's end restores 20.
    std::vector<Kind> expected = {Kind::kCharacterSize, Kind::kRuby, Kind::kGap, Kind::kColor, Kind::kCharacterSize,
                                  Kind::kLetterSpacing, Kind::kTextRun};
    ASSERT_EQ(Kinds(out), expected);
    EXPECT_EQ(out[0].value, 30.0f);
    EXPECT_EQ(out[1].text, u"\u6f22");
    EXPECT_EQ(out[1].rubyText, u"\u304b\u3093");
    EXPECT_EQ(out[4].value, 20.0f);
}

TEST(TaggedText, TrailingLineFeedBecomesALineBreak) {
    const auto out = Parse(u"ab\ncd\n");
    ASSERT_EQ(Kinds(out), (std::vector<Kind>{Kind::kTextRun, Kind::kLineBreak, Kind::kTextRun, Kind::kLineBreak}));
    EXPECT_EQ(out[0].text, u"ab");
    EXPECT_EQ(out[2].text, u"cd");
}

TEST(TaggedText, IconsVariablesAndSpacing) {
    const std::u16string text = WithString(TagType::kInlineObject, u"btn_a") + WithString(TagType::kVariable, u"name") +
                                std::u16string{MakeTag(TagType::kLetterSpacing, false), static_cast<char16_t>(0xFFFE)} +
                                std::u16string{MakeTag(TagType::kReserved2, false), MakeTag(TagType::kReserved7, false),
                                               MakeTag(TagType::kVariable, true)};
    const auto out = Parse(text);
    ASSERT_EQ(Kinds(out), (std::vector<Kind>{Kind::kInlineObject, Kind::kGap, Kind::kTextVariable, Kind::kLetterSpacing}));
    EXPECT_EQ(out[0].name, "btn_a");
    EXPECT_EQ(out[2].name, "name");
    EXPECT_EQ(out[3].value, -2.0f);
}

TEST(TaggedText, PayloadsThatRunPastTheTextEndIt) {
    struct Case {
        const char* name;
        std::u16string text;
    };
    const Case cases[] = {
        {"ColourLengthPastEnd", u"a" + std::u16string{MakeTag(TagType::kColor, false, 40), 0x1234}},
        {"StringWithoutTerminator", u"a" + std::u16string{MakeTag(TagType::kRuby, false), u'r', u'u'}},
        {"SizeWithoutValue", u"a" + std::u16string{MakeTag(TagType::kCharacterSize, false)}},
    };
    for (const Case& c : cases) {
        std::vector<TaggedElement> out;
        TagContext context(TextStyle{});
        ParseTaggedText(c.text.c_str(), static_cast<uint32_t>(c.text.size()), &out, &context);
        ASSERT_FALSE(out.empty()) << c.name;
        EXPECT_EQ(out[0].text, u"a") << c.name;
        EXPECT_EQ(out.back().kind, Kind::kGap) << c.name;  // nothing of the cut tag
    }
    EXPECT_EQ(MeasureTag(u"\uE003ab", 3), 0u);
    const std::u16string closed = WithString(TagType::kRuby, u"ab");
    EXPECT_EQ(MeasureTag(closed.c_str(), static_cast<uint32_t>(closed.size())), 4u);
}

class Names final : public TextListener {
public:
    bool ResolveColor(const std::string& name, const TextStyle&, uint32_t* color) override {
        if (name != "gold") return false;
        *color = 0xFFFFD700u;
        return true;
    }
    bool ResolveObject(const std::string& name, const TextStyle& style, float* w, float* h) override {
        if (name != "icon") return false;
        *w = style.characterSize;
        *h = style.characterSize;
        return true;
    }
    bool ResolveVariable(const std::string& name, const TextStyle&, VariableAnswer* answer) override {
        const auto found = values.find(name);
        if (found == values.end()) return false;
        answer->text = found->second;
        answer->keepTagState = true;
        return true;
    }
    std::map<std::string, std::u16string> values;
};

TEST(TaggedText, StylesResolveNamesAndVariablesStopAtTheDepthLimit) {
    Names names;
    names.values["who"] = u"Ann " + Color(0xFF00FF00) + u"Lee";
    names.values["self"] = WithString(TagType::kVariable, u"self") + u"x";
    std::vector<TaggedElement> parsed = Parse(Color(0, "gold") + u"a" + WithString(TagType::kInlineObject, u"icon") +
                                            WithString(TagType::kVariable, u"who") +
                                            WithString(TagType::kVariable, u"self"));
    TextStyle style;
    style.characterSize = 24.0f;
    ApplyStyles(&parsed, style, &names);
    ASSERT_GE(parsed.size(), 4u);
    EXPECT_EQ(parsed[1].style.color, 0xFFFFD700u);  // the run after the named colour
    const TaggedElement& icon = parsed[3];
    ASSERT_EQ(icon.kind, Kind::kInlineObject);
    EXPECT_TRUE(icon.hasImage);
    EXPECT_EQ(icon.width, 24.0f);
    std::vector<TaggedElement> flat;
    FlattenElements(parsed, true, &flat);
    std::u16string text;
    int colourRestores = 0;
    for (const TaggedElement& e : flat) {
        text += e.text;
        colourRestores += e.kind == Kind::kColor && e.color == 0xFFFFD700u ? 1 : 0;
    }
    EXPECT_EQ(text, u"aAnn Lee" + std::u16string(kMaxVariableDepth, u'x'));
    EXPECT_EQ(colourRestores, 1);  // the variable's colour change is undone after it
}

// A value naming itself eight times would hold 8^8 copies at the depth limit; the values of one
// call share a budget of text units instead, so the expansion stays small and still ends.
TEST(TaggedText, VariablesThatMultiplyStopAtTheUnitBudget) {
    Names names;
    std::u16string many;
    for (int i = 0; i < 8; ++i) many += WithString(TagType::kVariable, u"many");
    names.values["many"] = many + u"x";
    std::vector<TaggedElement> parsed = Parse(WithString(TagType::kVariable, u"many"));
    ApplyStyles(&parsed, TextStyle{}, &names);
    std::vector<TaggedElement> flat;
    FlattenElements(parsed, true, &flat);
    std::u16string text;
    for (const TaggedElement& e : flat) text += e.text;
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size() * many.size(), size_t{kMaxVariableUnits} * 2);
}

// Every character is 10 wide.
class FixedMeasure final : public TextMeasure {
public:
    float MeasureRun(const std::u16string& text, const TextStyle&) override { return 10.0f * static_cast<float>(text.size()); }
    int32_t FindBreakIndex(const std::u16string& text, const TextStyle&, float width) override {
        const auto fit = static_cast<int32_t>(width / 10.0f);
        return fit < static_cast<int32_t>(text.size()) ? std::max(fit, 0) : -1;
    }
};

std::vector<std::u16string> Lines(const std::vector<TaggedElement>& elements) {
    std::vector<std::u16string> lines(1);
    for (const TaggedElement& e : elements) {
        if (e.kind == Kind::kLineBreak) {
            lines.emplace_back();
        } else {
            lines.back() += e.text;
        }
    }
    return lines;
}

TEST(AutomaticLineBreak, BreaksAtWordsAndHonoursJapaneseRules) {
    struct Case {
        const char* name;
        std::u16string text;
        float width;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"Words", u"hello big world", 100.0f, {u"hello big", u"world"}},
        {"NoWidthNoBreak", u"hello big world", 0.0f, {u"hello big world"}},
        {"ClosingStopStaysBehind", u"\u3042\u3044\u3046\u3002\u3048", 30.0f, {u"\u3042\u3044", u"\u3046\u3002\u3048"}},
        {"OpeningBracketMovesDown", u"\u3042\u3044\u300c\u3046\u300d", 30.0f, {u"\u3042\u3044", u"\u300c\u3046\u300d"}},
        {"UnbreakableWordIsCut", u"abcdefgh", 50.0f, {u"abcde", u"fgh"}},
    };
    FixedMeasure measure;
    for (const Case& c : cases) {
        std::vector<TaggedElement> elements = Parse(c.text);
        BreakLines(&elements, c.width, 0, measure);
        EXPECT_EQ(Lines(elements), c.lines) << c.name;
    }
}

TEST(AutomaticLineBreak, FittingKeepsAnUnbreakableLineWhole) {
    FixedMeasure measure;
    std::vector<TaggedElement> elements = Parse(u"abcdefgh");
    BreakLines(&elements, 50.0f, 1, measure);
    EXPECT_EQ(Lines(elements), std::vector<std::u16string>{u"abcdefgh"});
}

// Breaking once inserted every line break into the middle of the element list, so a long
// text took time growing with the square of its length (a fuzzed text never finished). The
// breaker now makes one pass: this many runs would not finish otherwise. Every line keeps
// characters and none is lost.
TEST(AutomaticLineBreak, ManyRunsBreakInOnePassAndKeepEveryCharacter) {
    constexpr size_t kRuns = 30000;
    std::vector<TaggedElement> elements(kRuns);
    for (TaggedElement& run : elements) {
        run.kind = Kind::kTextRun;
        run.text = u"ab";
    }
    FixedMeasure measure;
    BreakLines(&elements, 30.0f, 0, measure);
    const std::vector<std::u16string> lines = Lines(elements);
    size_t characters = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        characters += lines[i].size();
        if (i + 1 < lines.size()) {
            EXPECT_EQ(lines[i].size(), 3u) << "line " << i;
        }
    }
    EXPECT_EQ(characters, 2 * kRuns);
}

TEST(AutomaticLineBreak, RunThatCannotStartMovesWhole) {
    FixedMeasure measure;
    std::vector<TaggedElement> elements = Parse(u"abcdefgh");
    BreakLines(&elements, 5.0f, 0, measure);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].kind, Kind::kLineBreak);
}

}  // namespace
}  // namespace rk::font
