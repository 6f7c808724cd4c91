// Text formats read from a text cast's user data, the ruby size rules, the letter feed
// settings and frames that grow with their text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/text/deco_manager.h"
#include "engine/ui/text/text_format.h"
#include "engine/ui/text/text_size_ref.h"
#include "engine/ui/text/text_variables.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

using test::Bool;
using test::Float;
using test::Int;
using test::Item;
using test::Text;

// One text cast "sysf_label" with the given user data; a second layer "feed" for the feed.
struct TextCastFixture {
    explicit TextCastFixture(std::vector<Item> items) {
        layout_writer::CastModel cast = Orvanite::test::ImageCast("sysf_label", 1, 3, 500, 0);
        cast.userData = std::move(items);
        layout_writer::LayoutModel model = Orvanite::test::OneLayer({cast});
        layout_writer::LayerModel feed;
        feed.name = "feed";
        model.scenes[0].layers.push_back(feed);
        file = layout_writer::WriteLayout(model);
        EXPECT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
        project = Orvanite::Project::CreateFromData(data);
        EXPECT_NE(project, nullptr);
    }
    [[nodiscard]] const Orvanite::Cast& Cast() const {
        return *project->GetScenes()[0]->GetLayers()[0]->FindCast("sysf_label");
    }
    std::vector<uint8_t> file;
    Orvanite::LayoutData data;
    std::unique_ptr<Orvanite::Project> project;
};

TEST(TextFormat, CastUserDataSetsTheFormat) {
    TextCastFixture fixture({Text("COLOR", "255,0"), Text("MARGIN", "4 8"), Text("ALIGNMENT", "right bottom"),
                             Text("KERNING", "metrics"), Int("FONT_SIZE", 30), Float("LINE_SPACING", 6.5f),
                             Bool("AUTO_LINE_BREAK", true), Text("FITTING", "scroll"), Text("LINE_INTERVAL", "each"),
                             Int("DECO_INDEX", 512), Text("FONT_STYLE", "heading")});
    TextFormat format;
    ApplyCastUserData(fixture.Cast(), nullptr, nullptr, &format);
    EXPECT_EQ(format.color, 0xFF00FFFFu);
    EXPECT_EQ(format.margin, (std::array<float, 4>{4, 8, 4, 8}));
    EXPECT_EQ(format.alignH, 2);
    EXPECT_EQ(format.alignV, 2);
    EXPECT_EQ(format.kerningSet, 1);
    EXPECT_EQ(format.kerningMode, 1);
    EXPECT_EQ(format.fontSize, 30);
    EXPECT_EQ(format.lineSpacing, 6.5f);
    EXPECT_EQ(format.autoLineBreak, 1);
    EXPECT_EQ(format.fitting, 3);
    EXPECT_EQ(format.lineInterval, 1);
    EXPECT_EQ(format.hasDeco, 0);  // 512 is past the table
    EXPECT_EQ(format.fontStyle, "heading");
}

TEST(TextFormat, ADecorationIndexNeedsItsPreset) {
    TextCastFixture fixture({Int("DECO_INDEX", 5)});
    TextFormat format;
    ApplyCastUserData(fixture.Cast(), nullptr, nullptr, &format);
    EXPECT_EQ(format.hasDeco, 0);  // no presets loaded
    std::vector<DecoTechParam> records(DecoManager::kTechCount);
    DecoManager decos;
    decos.SetTechParams(reinterpret_cast<const uint8_t*>(records.data()), DecoManager::kTableSize);
    ApplyCastUserData(fixture.Cast(), nullptr, &decos, &format);
    EXPECT_EQ(format.hasDeco, 1);
    EXPECT_EQ(format.decoIndex, 5);
}

TEST(TextFormat, StringValuesParseAsTheTextObjectReadsThem) {
    struct Case {
        void (*apply)(std::string_view, TextFormat*);
        const char* value;
        void (*check)(const TextFormat&);
    };
    const Case cases[] = {
        {ApplyColorValue, "10,20,30", [](const TextFormat& f) { EXPECT_EQ(f.color, 0x0A141EFFu); }},
        {ApplyColorValue, "", [](const TextFormat& f) { EXPECT_EQ(f.color, 0xFFFFFFFFu); }},
        {ApplyMarginValue, "3", [](const TextFormat& f) { EXPECT_EQ(f.margin, (std::array<float, 4>{3, 3, 3, 3})); }},
        {ApplyMarginValue, "1 2 3", [](const TextFormat& f) { EXPECT_EQ(f.margin, (std::array<float, 4>{})); }},
        {ApplyMarginValue, "1 2 3 4", [](const TextFormat& f) { EXPECT_EQ(f.margin, (std::array<float, 4>{1, 2, 3, 4})); }},
        {ApplyAlignmentValue, "middle", [](const TextFormat& f) { EXPECT_EQ(f.alignH, 0); EXPECT_EQ(f.alignV, 1); }},
        {ApplyAlignmentValue, "left center_right top", [](const TextFormat& f) { EXPECT_EQ(f.alignH, 4); }},
        {ApplyKerningValue, "optical", [](const TextFormat& f) { EXPECT_EQ(f.kerningMode, 2); }},
        {ApplyFittingValue, "stretch", [](const TextFormat& f) { EXPECT_EQ(f.fitting, 0); }},
    };
    for (const Case& c : cases) {
        TextFormat format;
        c.apply(c.value, &format);
        SCOPED_TRACE(c.value);
        c.check(format);
    }
}

TEST(TextFormat, AreaAndEquality) {
    TextFormat a;
    SetTextArea(3, -500, &a);
    EXPECT_EQ(a.areaWidth, 8);
    EXPECT_EQ(a.areaHeight, 500);
    TextFormat b = a;
    b.margin = {1, 1, 1, 1};
    EXPECT_TRUE(a.Equals(b));  // margins take no part
    b.rubyRatio = 0.5f;
    EXPECT_FALSE(a.Equals(b));
}

TEST(TextFormat, RubyTextStaysBetweenTwelveAndTwentyFourPixels) {
    EXPECT_FLOAT_EQ(EffectiveRubyRatio(20, 0.4f), 0.6f);
    EXPECT_FLOAT_EQ(EffectiveRubyRatio(100, 0.4f), 0.24f);
    EXPECT_FLOAT_EQ(EffectiveRubyRatio(40, 0.4f), 0.4f);
    EXPECT_EQ(RubyGlyphSize(40, 0.4f), 16);
    EXPECT_EQ(RubyGlyphSize(10, 0.4f), 12);
    EXPECT_EQ(RubyGlyphSize(200, 0.4f), 24);

    // "A" with the reading "bc", a colour tag, then a closing tag.
    std::u16string text = u"A";
    text += MakeTextTag(3, 2);
    text += u"bc";
    text += MakeTextTag(2, 1);
    text += u'x';
    text += static_cast<char16_t>(0xE000 | 0x10 | 3);
    text += u"d";
    std::u16string ruby;
    CollectRubyCharacters(text, &ruby);
    EXPECT_EQ(ruby, u"bc");
    ruby.clear();
    std::u16string cut = u"A";
    cut += MakeTextTag(3, 5);  // the payload runs past the end
    cut += u"e";
    CollectRubyCharacters(cut, &ruby);
    EXPECT_EQ(ruby, u"e");
}

TEST(TextFormat, FeedSettingsNeedTheirLayerForTheLayerMode) {
    TextFeedSettings settings;
    EXPECT_FALSE(ReadFeedSettings(TextCastFixture({}).Cast(), &settings));
    TextCastFixture letter({Text("FEED", "letter"), Float("FEED_TIME", 2.0f)});
    EXPECT_TRUE(ReadFeedSettings(letter.Cast(), &settings));
    EXPECT_EQ(settings.mode, TextFeedSettings::kLetter);
    EXPECT_EQ(settings.bySpeed, 0);
    EXPECT_EQ(settings.value, 2.0f);
    TextFeedSettings layer;
    EXPECT_TRUE(ReadFeedSettings(TextCastFixture({Text("FEED", "sb"), Text("FEED_LAYER", "feed")}).Cast(), &layer));
    EXPECT_EQ(layer.sceneName, "main");
    TextFeedSettings missing;
    EXPECT_FALSE(ReadFeedSettings(TextCastFixture({Text("FEED", "sb"), Text("FEED_LAYER", "none")}).Cast(), &missing));
}

TEST(TextSizeRef, AFrameGrowsWithItsTextByItsAnchor) {
    TextSizeRef ref;
    EXPECT_TRUE(ReadTextSizeRef(TextCastFixture({Text("SIZE_REF_TEXT_W", "sysf_name")}).Cast(), &ref));
    EXPECT_EQ(ref.textCastName, "sysf_name");
    EXPECT_TRUE(ref.FollowsWidth());
    EXPECT_FALSE(ref.FollowsHeight());
    TextSizeRef empty;
    EXPECT_TRUE(ReadTextSizeRef(TextCastFixture({Text("SIZE_REF_TEXT", "")}).Cast(), &empty));
    EXPECT_EQ(empty.follow, 0x101);

    TextFitInput input;
    input.layout = {10, 20, 40, 30};
    input.current = {11, 21, 41, 31};
    input.firstLine = {6, 2, 100, 24};
    input.textureWidth = 120;
    input.textureHeight = 30;
    const FrameRect left = FitFrameToText(input, ref);
    EXPECT_EQ(left.width, 140.0f);
    EXPECT_EQ(left.x, 16.0f);   // moved right by the line's start
    EXPECT_EQ(left.y, 21.0f);   // height not followed: current values
    EXPECT_EQ(left.height, 31.0f);
    input.anchor = 1;
    EXPECT_EQ(FitFrameToText(input, ref).x, 10.0f);
    input.anchor = 8;
    const FrameRect right = FitFrameToText(input, {"t", 0x101});
    EXPECT_EQ(right.x, 10.0f + 120.0f - 106.0f);
    EXPECT_EQ(right.y, 20.0f - (30.0f - 26.0f));
    EXPECT_EQ(right.height, 54.0f);
}

}  // namespace
}  // namespace rk::ui
