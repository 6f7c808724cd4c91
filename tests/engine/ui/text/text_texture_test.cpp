// The text texture's state machine: glyphs requested before the layout, quads built once per
// text, the ruby size rule, and the letter feed handed to the layout.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/glyph_page_set.h"
#include "engine/text/glyph_texture_device.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/sized_font.h"
#include "engine/text/text_layout_object.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_shader_set.h"
#include "engine/ui/text/text_texture.h"
#include "engine/ui/text/text_variables.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/text/memory_glyph_texture_device.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/engine/ui/text/ui_text_fixture.h"

namespace rk::ui {
namespace {

using State = TextTexture::State;

class TextTextureTest : public testing::Test {
protected:
    TextFormat Format(int32_t fontSize) const {
        TextFormat format;
        format.fonts = {font_.Get()};
        format.fontSize = fontSize;
        format.areaWidth = 300;
        format.areaHeight = 60;
        return format;
    }

    font::MemoryGlyphTextureDevice device_;
    test::LatinFont font_{&device_};
};

TEST_F(TextTextureTest, RubyIsKeptBetweenTwelveAndTwentyFourPixels) {
    struct Case {
        int32_t fontSize;
        float ratio;
    };
    const Case cases[] = {{20, 0.6f}, {100, 0.24f}, {40, 0.4f}};
    for (const Case& c : cases) {
        TextTexture texture(u"");
        ASSERT_TRUE(texture.SetFormat(Format(c.fontSize)));
        EXPECT_FLOAT_EQ(texture.GetRubyRatio(), c.ratio) << c.fontSize;
    }
    // The font's own size stands in for -1 before the ruby rule is applied.
    TextTexture own(u"");
    ASSERT_TRUE(own.SetFormat(Format(TextFormat::kOwnFontSize)));
    EXPECT_GT(own.GetFormat().fontSize, 0);
    EXPECT_FLOAT_EQ(own.GetRubyRatio(), EffectiveRubyRatio(own.GetFormat().fontSize, 0.4f));
}

TEST_F(TextTextureTest, AFormatWithoutAScalableFontCannotBeLaidOut) {
    TextTexture texture(u"x");
    TextFormat format = Format(20);
    format.fonts.clear();
    EXPECT_FALSE(texture.SetFormat(format));
    texture.SetText(u"x");
    texture.Update(0.0f);
    EXPECT_FALSE(texture.IsReady());
}

TEST_F(TextTextureTest, CachedGlyphsBuildWithinOneUpdateAndQuadsAreRebuiltOnlyForANewText) {
    TextTexture texture(u"");
    texture.SetWaitForGlyphs(false);
    ASSERT_TRUE(texture.SetFormat(Format(20)));
    EXPECT_EQ(texture.GetState(), State::kFormatSet);
    texture.SetText(u"Fall block");
    EXPECT_EQ(texture.GetState(), State::kFinalGlyphs);
    // One use per distinct drawn character: F a l b o c k (the space is a glyph too).
    EXPECT_EQ(texture.GetGlyphUseCount(), 8u);
    texture.Update(1.0f / 60);
    EXPECT_EQ(texture.GetState(), State::kBuilt);
    EXPECT_TRUE(texture.IsReady());
    EXPECT_GT(texture.GetTextSize()[0], 0);
    texture.MarkShown();
    for (int frame = 0; frame < 5; ++frame) texture.Update(1.0f / 60);
    EXPECT_EQ(texture.GetBuildCount(), 1u);

    texture.SetText(u"Fall");
    EXPECT_FALSE(texture.IsReady());
    EXPECT_EQ(texture.GetGlyphUseCount(), 3u);  // the uses of the old text are given back
    texture.Update(1.0f / 60);
    EXPECT_EQ(texture.GetBuildCount(), 2u);
}

TEST_F(TextTextureTest, QueuedGlyphRequestsAreWaitedForBeforeTheLayout) {
    TextTexture texture(u"");
    ASSERT_TRUE(texture.SetFormat(Format(24)));
    texture.SetText(u"queued");
    int frames = 0;
    while (!texture.IsReady() && frames < 500) {
        font_.Get()->Update();  // the font applies finished requests once a frame
        texture.Update(1.0f / 60);
        ++frames;
    }
    EXPECT_TRUE(texture.IsReady());
    EXPECT_EQ(texture.GetBuildCount(), 1u);
}

TEST_F(TextTextureTest, RubyReadingsAreRequestedAtTheRubySize) {
    TextTexture texture(u"");
    texture.SetWaitForGlyphs(false);
    TextFormat format = Format(20);
    format.rubyEnabled = 1;
    ASSERT_TRUE(texture.SetFormat(format));
    texture.SetText(test::ColourAndRubyText(0xE8453C));
    // "Fall red block": F a l space r e d b o c k = 11; the reading "fb" at 12 pixels: 2.
    EXPECT_EQ(texture.GetGlyphUseCount(), 13u);
    texture.Update(0.0f);
    EXPECT_TRUE(texture.IsReady());
}

// A text drawn larger (or smaller) than its scene's units is rasterised and laid out at the
// drawn size, while its size and quad stay in the scene's units.
TEST_F(TextTextureTest, GlyphsAreRasterisedAtTheDrawnSizeAndSizesStayInSceneUnits) {
    auto built = [this](float scale) {
        auto texture = std::make_unique<TextTexture>(u"");
        texture->SetWaitForGlyphs(false);
        EXPECT_TRUE(texture->SetFormat(Format(20)));
        EXPECT_FALSE(texture->SetRasterScale(scale)) << "nothing is laid out before a text is set";
        texture->SetText(u"Fall block");
        texture->Update(0.0f);
        EXPECT_TRUE(texture->IsReady());
        return texture;
    };
    const auto plain = built(1.0f);
    const struct {
        float scale;
        int32_t rasterSize;
    } cases[] = {{2.0f, 40}, {1.5f, 30}, {0.5f, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const auto drawn = built(c.scale);
        EXPECT_EQ(drawn->GetRasterFontSize(), c.rasterSize);
        EXPECT_EQ(drawn->GetLayout()->GetCharacterSize(), c.rasterSize) << "laid out in drawn pixels";
        // Hinting moves advances by a pixel or so at another size; the extent stays that of
        // the scene's 20-unit text, not of a 40- or 10-unit one.
        EXPECT_NEAR(drawn->GetTextSize()[0], plain->GetTextSize()[0], 4);
        EXPECT_NEAR(drawn->GetTextSize()[1], plain->GetTextSize()[1], 3);
        EXPECT_NEAR(drawn->GetShownQuad()[3].x, plain->GetShownQuad()[3].x, 4.0f);
    }
}

// The screen's size changing lays a built text out once more, and only once.
TEST_F(TextTextureTest, AChangedScaleRebuildsTheTextOnce) {
    TextTexture texture(u"");
    texture.SetWaitForGlyphs(false);
    ASSERT_TRUE(texture.SetFormat(Format(20)));
    texture.SetText(u"Fall block");
    texture.Update(0.0f);
    texture.MarkShown();
    ASSERT_EQ(texture.GetBuildCount(), 1u);
    EXPECT_FALSE(texture.SetRasterScale(1.0f));
    EXPECT_FALSE(texture.SetRasterScale(0.0f)) << "a screen without a size keeps the last scale";
    EXPECT_TRUE(texture.SetRasterScale(1.5f));
    EXPECT_FALSE(texture.IsReady());
    EXPECT_EQ(texture.GetGlyphUseCount(), 8u) << "the 20-pixel glyphs are given back for the 30-pixel ones";
    for (int frame = 0; frame < 4; ++frame) texture.Update(1.0f / 60);
    EXPECT_TRUE(texture.IsReady());
    EXPECT_EQ(texture.GetBuildCount(), 2u);
    EXPECT_EQ(texture.GetLayout()->GetCharacterSize(), 30);
    EXPECT_FALSE(texture.SetRasterScale(1.5f));
    texture.Update(1.0f / 60);
    EXPECT_EQ(texture.GetBuildCount(), 2u);
}

TEST_F(TextTextureTest, FeedSpeedReachesTheLayoutAsPerCharacterInterval) {
    struct Case {
        const char* name;
        bool shownFirst;
        float speed;
        int32_t mode;
        float interval;
    };
    const Case cases[] = {
        {"zero speed before showing: no feed", false, 0.0f, 0, 0.05f},
        {"speed before showing", false, 20.0f, 2, 0.05f},
        {"zero speed once shown: one second", true, 0.0f, 2, 1.0f},
        {"speed once shown", true, 10.0f, 2, 0.1f},
    };
    for (const Case& c : cases) {
        TextTexture texture(u"");
        texture.SetWaitForGlyphs(false);
        ASSERT_TRUE(texture.SetFormat(Format(20)));
        texture.SetText(u"letters");
        if (c.shownFirst) {
            texture.Update(0.0f);
            texture.MarkShown();
        }
        texture.SetFeedSpeed(TextTexture::kFeedLetter, c.speed);
        if (!c.shownFirst) texture.Update(0.0f);
        const font::LineLayout& feed = texture.GetLayout()->GetCharacterList();
        EXPECT_EQ(feed.GetFeedMode(), c.mode) << c.name;
        if (c.shownFirst || c.speed == 0.0f) {
            EXPECT_FLOAT_EQ(feed.GetFeedInterval(), c.interval) << c.name;
        } else {
            EXPECT_FLOAT_EQ(feed.GetFeedInterval(), 1.0f / c.speed) << c.name;
        }
        EXPECT_EQ(texture.IsFeedIdle(), c.speed == 0.0f) << c.name;
    }
}

TEST_F(TextTextureTest, ARunningFeedRebuildsTheQuadsUntilItCompletes) {
    TextTexture texture(u"");
    texture.SetWaitForGlyphs(false);
    ASSERT_TRUE(texture.SetFormat(Format(20)));
    texture.SetFeedTime(TextTexture::kFeedFade, 0.5f);
    texture.SetText(u"abc");
    texture.Update(0.0f);
    texture.MarkShown();
    const uint32_t built = texture.GetBuildCount();
    for (int frame = 0; frame < 120; ++frame) texture.Update(1.0f / 60);
    EXPECT_GT(texture.GetBuildCount(), built + 1);
    EXPECT_TRUE(texture.IsFeedIdle());
    const uint32_t settled = texture.GetBuildCount();
    texture.Update(1.0f / 60);
    EXPECT_EQ(texture.GetBuildCount(), settled);
}

// The variable's tag as a text of the database holds it.
std::u16string VariableTag(std::string_view name) {
    std::u16string tag(1, MakeTextTag(kTagVariable, static_cast<uint32_t>(name.size())));
    tag.append(name.begin(), name.end());
    return tag;
}

// The size's place among the font's sizes, or -1.
int32_t SizeIndexOf(const font::ScalableFont& font, int32_t pixelSize) {
    const std::vector<font::SizedFont*>& sizes = font.GetSizes();
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i]->GetPixelSize() == pixelSize) return static_cast<int32_t>(i);
    }
    return -1;
}

// A date whose variables (all but the year) are set after the text, as a screen fills a row:
// the glyphs of every digit are in a fresh cache only through this text. Each character is
// drawn from its own glyph, never the default one, and the texture the quads sample holds
// that glyph's pixels in full on the first frame the text is built. A text fitted by scale
// whose variables come once it was fitted is fitted and drawn anew.
TEST_F(TextTextureTest, VariablesSetAfterTheTextAreDrawnFromTheirOwnGlyphs) {
    struct Case {
        const char* name;
        bool waitForGlyphs;
        uint8_t fitting;
        bool afterFirstUpdate;
    };
    const Case cases[] = {
        {"queued glyphs", true, TextFormat::kFitNone, false},
        {"glyphs built at once", false, TextFormat::kFitNone, false},
        {"queued glyphs of a text fitted by scale", true, TextFormat::kFitScale, false},
        {"a text fitted by scale before its variables came", false, TextFormat::kFitScale, true},
    };
    const std::u16string date = VariableTag("year") + u"-" + VariableTag("month") + u"-" + VariableTag("day") + u" " +
                                VariableTag("hour") + u":" + VariableTag("minute");
    const std::u16string shown = u"26-5-3 17:48";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        font::MemoryGlyphTextureDevice device;
        test::LatinFont latin{&device};
        font::ScalableFont& font = *latin.Get();
        TextFormat format = Format(20);
        format.fonts = {&font};
        format.fitting = c.fitting;
        TextTexture texture(u"");
        texture.SetWaitForGlyphs(c.waitForGlyphs);
        auto variables = std::make_shared<TextVariables>();
        texture.GetVariableChain().Add(variables);
        ASSERT_TRUE(texture.SetFormat(format));
        variables->SetText("year", u"26");
        texture.SetText(date);
        const auto setTheRest = [&variables] {
            variables->SetText("month", u"5");
            variables->SetText("day", u"3");
            variables->SetText("hour", u"17");
            variables->SetText("minute", u"48");
        };
        if (!c.afterFirstUpdate) setTheRest();
        for (int frame = 0; frame < 500 && !texture.IsReady(); ++frame) {
            font.Update();
            texture.Update(1.0f / 60);
            if (frame == 0 && c.afterFirstUpdate) {
                ASSERT_EQ(texture.GetState(), State::kFinalGlyphs) << "fitted, its glyphs not yet laid out";
                setTheRest();
            }
        }
        ASSERT_TRUE(texture.IsReady());

        const int32_t sizeIndex = SizeIndexOf(font, texture.GetLayout()->GetCharacterSize());
        ASSERT_GE(sizeIndex, 0);
        font::GlyphDrawEntry entry;
        EXPECT_FALSE(texture.GetLayout()->GetGlyphEntry(static_cast<uint32_t>(shown.size()), &entry));
        for (uint32_t i = 0; i < shown.size(); ++i) {
            const std::string at = "character " + std::to_string(i);
            ASSERT_TRUE(texture.GetLayout()->GetGlyphEntry(i, &entry)) << at;
            if (shown[i] == u' ') continue;  // a space has no quad
            ASSERT_EQ(entry.character, shown[i]) << at;
            const void* record = nullptr;
            ASSERT_TRUE(font.GetGlyphRecord(sizeIndex, entry.character, &record)) << at << " has no glyph of its own";
            font::GlyphInfo own;
            std::memcpy(&own, record, sizeof own);
            EXPECT_EQ(entry.textureRect, (std::array<float, 4>{own.uMin, own.vMin, own.uMax, own.vMax})) << at;
            ASSERT_NE(entry.page, nullptr) << at;
            ASSERT_NE(entry.page->GetTexture(), nullptr) << at;
            const std::vector<uint8_t>& sampled = entry.page->GetTexture()->pixels;
            const font::GlyphAtlas& atlas = font.GetEngine().GetPages().GetPage(own.page)->GetAtlas();
            const auto left = static_cast<uint32_t>(std::lround(own.uMin * atlas.GetWidth()));
            const auto top = static_cast<uint32_t>(std::lround(own.vMin * atlas.GetHeight()));
            uint32_t ink = 0;
            bool same = true;
            for (uint32_t y = top; y < top + static_cast<uint32_t>(own.bitmapHeight); ++y) {
                for (uint32_t x = left; x < left + static_cast<uint32_t>(own.bitmapWidth); ++x) {
                    const size_t texel = static_cast<size_t>(y) * atlas.GetWidth() + x;
                    ink += sampled[texel] != 0 ? 1u : 0u;
                    same = same && sampled[texel] == atlas.GetPixels()[texel];
                }
            }
            EXPECT_GT(ink, 0u) << at;
            EXPECT_TRUE(same) << at << ": the sampled texture lacks pixels of its glyph";
        }
    }
}

// Glyph pages on a recording device, so that the published quads can be drawn and counted.
class TextTextureMeshTest : public testing::Test {
protected:
    void SetUp() override {
        device_.SetLogging(false);
        ASSERT_TRUE(shaders_.Create(&device_));
        device_.GetImmediateContext(&context_);
        texture_.SetWaitForGlyphs(false);
        TextFormat format;
        format.fonts = {font_.Get()};
        format.fontSize = 20;
        format.areaWidth = 300;
        format.areaHeight = 60;
        ASSERT_TRUE(texture_.SetFormat(format));
    }

    uint32_t DrawnQuads() {
        OrvaniteRenderer renderer(shaders_);
        EXPECT_TRUE(renderer.Begin({context_, nullptr, 320, 240}));
        const uint32_t quads = texture_.DrawGlyphs(renderer, 0.0f, 0.0f);
        renderer.End();
        return quads;
    }

    platform::gpu::RecordingDevice device_;
    OrvaniteShaderSet shaders_;
    test::UiHeld<platform::gpu::DeviceContext> context_;
    font::GpuGlyphTextureDevice glyphs_{&device_};
    test::LatinFont font_{&glyphs_};
    TextTexture texture_{u""};
};

TEST_F(TextTextureMeshTest, ARefreshRecordsTheBuiltTextAgainAndNeverAHalfSetOne) {
    texture_.RefreshMesh();
    EXPECT_EQ(texture_.GetBuildCount(), 0u) << "nothing is recorded before a text is built";
    texture_.SetText(u"Fall");
    texture_.RefreshMesh();
    EXPECT_EQ(texture_.GetBuildCount(), 0u) << "nor while its glyphs are awaited";
    texture_.Update(0.0f);
    ASSERT_TRUE(texture_.IsReady());
    const uint32_t fall = DrawnQuads();
    EXPECT_GT(fall, 0u);
    texture_.RefreshMesh();
    EXPECT_EQ(texture_.GetBuildCount(), 2u);
    EXPECT_EQ(DrawnQuads(), fall);

    // A new text: until it is built a refresh keeps the old quads; afterwards it gives the new.
    texture_.MarkShown();
    texture_.SetText(u"Fall block");
    texture_.RefreshMesh();
    EXPECT_EQ(texture_.GetBuildCount(), 2u);
    EXPECT_EQ(DrawnQuads(), fall);
    texture_.Update(0.0f);
    const uint32_t fallBlock = DrawnQuads();
    EXPECT_GT(fallBlock, fall);
    texture_.RefreshMesh();
    EXPECT_EQ(texture_.GetBuildCount(), 4u);
    EXPECT_EQ(DrawnQuads(), fallBlock);
}

TEST_F(TextTextureMeshTest, PageBoundsAreTheLaidOutTextsInTheScenesUnits) {
    const auto empty = [](const font::TextRect& r) { return r.x == 0.0f && r.y == 0.0f && r.width == 0.0f && r.height == 0.0f; };
    EXPECT_TRUE(empty(texture_.GetPageBounds(0))) << "before the text is laid out";
    texture_.SetText(u"Fall block");
    texture_.Update(0.0f);
    ASSERT_TRUE(texture_.IsReady());
    const font::TextRect bounds = texture_.GetPageBounds(0);
    EXPECT_GT(bounds.width, 20.0f);
    EXPECT_LE(bounds.x + bounds.width, 300.0f);
    EXPECT_GT(bounds.height, 10.0f);
    EXPECT_LE(bounds.y + bounds.height, 60.0f);
    EXPECT_TRUE(empty(texture_.GetPageBounds(1))) << "a text is a single page";
    EXPECT_TRUE(empty(texture_.GetPageBounds(-1)));

    // Laid out at twice the pixels, the bounds stay in the scene's units.
    ASSERT_TRUE(texture_.SetRasterScale(2.0f));
    for (int frame = 0; frame < 4 && !texture_.IsReady(); ++frame) texture_.Update(0.0f);
    ASSERT_TRUE(texture_.IsReady());
    EXPECT_NEAR(texture_.GetPageBounds(0).width, bounds.width, 4.0f);
    EXPECT_NEAR(texture_.GetPageBounds(0).height, bounds.height, 3.0f);
}

}  // namespace
}  // namespace rk::ui
