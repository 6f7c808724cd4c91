// The glyph warm-up of a layout: the characters of every text cast's text, in the fonts and at
// the drawn sizes the casts use, gathered into one set per font and built before any draw.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/text/glyph_cache.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "engine/ui/text/glyph_warm_up.h"
#include "tests/engine/text/memory_glyph_texture_device.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/text/ui_text_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tools/layout_writer/layout_writer.h"
#include "tests/support/counting_allocator.h"

namespace rk::ui {
namespace {

using test::Int;
using test::Item;
using test::Text;
using Codes = std::map<uint16_t, std::set<uint16_t>>;

layout_writer::CastModel TextCast(const char* name, uint32_t id, std::vector<Item> items) {
    layout_writer::CastModel cast = Orvanite::test::ImageCast(name, id, 240, 40, 0);
    cast.userData = std::move(items);
    return cast;
}

// Two fonts ("latin" and "serif") and a layout of a 1920 x 1080 scene drawn on a 960 x 540
// screen, so every size is drawn at half: "title" in latin 24 and serif 30, "caption" (with
// colour and ruby tags) in latin 24, "body" in serif 16; a cast whose key has no text and a
// cast without "TEXT" add nothing.
class GlyphWarmUpTest : public testing::Test {
protected:
    void SetUp() override {
        texts_->moreFonts["serif"] = serif_.Get();
        texts_->texts[0] = {{"title", u"Fall"}, {"caption", test::ColourAndRubyText(0xFF2020)}, {"body", u"Drop\nzone"}};
        std::vector<layout_writer::CastModel> casts = {
            TextCast("sysf_title", 1, {Text("TEXT", "title"), Text("FONT", "latin"), Int("FONT_SIZE", 24)}),
            TextCast("sysf_caption", 2, {Text("TEXT", "caption"), Text("FONT", "latin"), Int("FONT_SIZE", 24)}),
            TextCast("sysf_body", 3, {Text("TEXT", "body"), Text("FONT", "serif"), Int("FONT_SIZE", 16)}),
            TextCast("sysf_big", 4, {Text("TEXT", "title"), Text("FONT", "serif"), Int("FONT_SIZE", 30)}),
            TextCast("sysf_lost", 5, {Text("TEXT", "no_such_key"), Text("FONT", "latin"), Int("FONT_SIZE", 40)}),
            TextCast("img_plain", 6, {Text("FONT", "latin"), Int("FONT_SIZE", 50)}),
        };
        for (size_t i = 0; i + 1 < casts.size(); ++i) casts[i].nextSibling = static_cast<int16_t>(i + 1);
        file_ = layout_writer::WriteLayout(Orvanite::test::OneLayer(casts));
    }

    // What one set of the font holds with the characters drawn of `text` at `size`.
    static Codes Drawn(font::ScalableFont* f, uint16_t size, std::u16string_view text) {
        font::GlyphSet set = f->CreateGlyphSet();
        for (const char16_t c : text) set.Insert(size, c);
        return set.GetCodes();
    }

    static Codes Merged(Codes a, const Codes& b) {
        for (const auto& [size, codes] : b) a[size].insert(codes.begin(), codes.end());
        return a;
    }

    static bool IsBuilt(font::ScalableFont* f, uint16_t size, char16_t code) {
        const font::GlyphInfo* info = nullptr;
        return f->GetEngine().GetCache().FindReady(f->GetFontId(), size, code, &info);
    }

    const std::shared_ptr<Orvanite::DisplaySettings> display_ =
        std::make_shared<Orvanite::DisplaySettings>(Orvanite::DisplaySettings{{960, 540}});
    font::MemoryGlyphTextureDevice device_;
    test::LatinFont latin_{&device_};
    test::LatinFont serif_{&device_};
    std::shared_ptr<test::TableTextInterface> texts_ = std::make_shared<test::TableTextInterface>(latin_.Get());
    std::vector<uint8_t> file_;
};

TEST_F(GlyphWarmUpTest, EachFontGetsOneSetWithTheDrawnSizesOfTheTextsThatUseIt) {
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
    const std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    project->SetDisplay(display_);
    GlyphWarmUp warmUp;
    warmUp.AddProject(texts_, *project);

    ASSERT_EQ(warmUp.GetSets().size(), 2u);
    const font::GlyphSet& latin = warmUp.GetSets()[0];
    const font::GlyphSet& serif = warmUp.GetSets()[1];
    EXPECT_EQ(latin.GetFont(), latin_.Get());
    EXPECT_EQ(serif.GetFont(), serif_.Get());
    EXPECT_EQ(latin.GetCodes(), Merged(Drawn(latin_.Get(), 12, u"Fall"), Drawn(latin_.Get(), 12, u"Fall red block")))
        << "tags and their payloads are not drawn";
    EXPECT_EQ(serif.GetCodes(), Merged(Drawn(serif_.Get(), 8, u"Dropzone"), Drawn(serif_.Get(), 15, u"Fall")));
}

TEST_F(GlyphWarmUpTest, TheProjectsGlyphsAreBuiltWhenItWarmsUpAndOnlyOncePerLoad) {
    test_support::CountingAllocator heap;
    auto* loaded = static_cast<ResOrvaniteProject*>(
        rk::fnd::ManagedResource::CreateSimple(ResOrvaniteProject::GetTypeInfo(), "warm", &heap));
    loaded->AddRef();
    const std::unique_ptr<ResOrvaniteProject, void (*)(ResOrvaniteProject*)> held(loaded, [](ResOrvaniteProject* r) { r->Release(); });
    ResOrvaniteProject& resource = *loaded;
    resource.OnLoad(file_.data(), file_.size(), nullptr);
    ASSERT_NE(resource.GetLayoutData(), nullptr);
    EXPECT_FALSE(IsBuilt(latin_.Get(), 12, u'F'));

    resource.WarmUpGlyphs(nullptr, display_);
    EXPECT_FALSE(resource.AreFontsReady()) << "without texts it waits for a later call";
    resource.WarmUpGlyphs(texts_, display_);
    EXPECT_TRUE(resource.AreFontsReady());
    for (const char16_t c : std::u16string_view(u"Fall redblock")) EXPECT_TRUE(IsBuilt(latin_.Get(), 12, c)) << char(c);
    for (const char16_t c : std::u16string_view(u"Dropzone")) EXPECT_TRUE(IsBuilt(serif_.Get(), 8, c)) << char(c);
    EXPECT_TRUE(IsBuilt(serif_.Get(), 15, u'F'));
    EXPECT_FALSE(IsBuilt(latin_.Get(), 20, u'F')) << "the lost cast's size was not asked for";

    texts_->texts[0]["title"] = u"Quiz";
    resource.WarmUpGlyphs(texts_, display_);
    EXPECT_FALSE(IsBuilt(latin_.Get(), 12, u'Q')) << "once per load";
}

}  // namespace
}  // namespace rk::ui
