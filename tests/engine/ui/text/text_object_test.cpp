// Text objects: texts by key, by set and literal, the texture kept while only the text
// changes, the pending show, ready reported once per text, variables and the cast's "TEXT".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/text/text_object.h"
#include "engine/text/text_layout_object.h"
#include "engine/ui/orvanite/transform.h"
#include "engine/ui/text/text_size_follower.h"
#include "engine/ui/text/text_texture.h"
#include "tests/engine/text/memory_glyph_texture_device.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/text/ui_text_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tools/layout_writer/layout_writer.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/text_pack_writer.h"

namespace rk::ui {
namespace {

using test::Int;
using test::Item;
using test::Text;

// Counts the ready reports and can change the colour of every format it sees built.
struct RecordingListener final : TextObjectListener {
    void OnBuildFormat(TextBuildInfo& info) override {
        if (color != 0) info.format->color = color;
        lastKey = info.key != nullptr ? info.key : "";
    }
    void OnTextReady(TextObject&) override { ++ready; }
    uint32_t color = 0;
    int ready = 0;
    std::string lastKey;
};

class TextObjectTest : public testing::Test {
protected:
    void Load(std::vector<Item> items, std::vector<layout_writer::CastModel> more = {}) {
        layout_writer::CastModel cast = Orvanite::test::ImageCast("sysf_label", 1, 240, 40, 0);
        cast.userData = std::move(items);
        std::vector<layout_writer::CastModel> casts = {cast};
        for (layout_writer::CastModel& other : more) {
            casts.back().nextSibling = static_cast<int16_t>(casts.size());
            casts.push_back(std::move(other));
        }
        file_ = layout_writer::WriteLayout(Orvanite::test::OneLayer(casts));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->SetDisplay(display_);
    }
    Orvanite::Cast* Cast() const { return project_->GetScenes()[0]->GetLayers()[0]->FindCast("sysf_label"); }

    std::unique_ptr<TextObject> Make(std::vector<Item> items = {Text("FONT", "latin"), Int("FONT_SIZE", 20)}) {
        Load(std::move(items));
        auto object = std::make_unique<TextObject>(texts_, Cast());
        object->SetWaitForGlyphs(false);
        object->AddListener(&listener_);
        return object;
    }

    font::MemoryGlyphTextureDevice device_;
    test::LatinFont font_{&device_};
    std::shared_ptr<test::TableTextInterface> texts_ = std::make_shared<test::TableTextInterface>(font_.Get());
    RecordingListener listener_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    // The screen the project is drawn on (no size: its scene's own units).
    std::shared_ptr<Orvanite::DisplaySettings> display_ = std::make_shared<Orvanite::DisplaySettings>();
};

TEST_F(TextObjectTest, TheTextureIsKeptWhileOnlyTheTextChanges) {
    texts_->texts[0] = {{"title", u"Fall block"}, {"other", u"Blob"}};
    auto object = Make();
    ASSERT_TRUE(object->SetText("title"));
    TextTexture* first = object->GetTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(object->GetKey(), "title");
    EXPECT_EQ(first->GetFormat().areaWidth, 240);
    EXPECT_EQ(first->GetFormat().lineSpacing, 10.0f);

    ASSERT_TRUE(object->SetText("title"));
    EXPECT_EQ(object->GetTexture(), first);
    ASSERT_TRUE(object->SetText("other"));
    EXPECT_EQ(object->GetTexture(), first);
    EXPECT_EQ(first->GetText(), u"Blob");
    EXPECT_EQ(texts_->listenersMade, 1);

    // Another format makes another texture, which keeps the listener of the one before.
    const auto tagListener = first->GetTextListener();
    listener_.color = 0xFF0000FFu;
    ASSERT_TRUE(object->SetText("title"));
    ASSERT_NE(object->GetTexture(), nullptr);
    EXPECT_EQ(object->GetTexture()->GetFormat().color, 0xFF0000FFu);
    EXPECT_EQ(object->GetTexture()->GetTextListener(), tagListener);
    EXPECT_EQ(texts_->listenersMade, 1);
}

TEST_F(TextObjectTest, ARefreshedMeshReachesTheTextureOnlyWhenThereIsOne) {
    texts_->texts[0] = {{"title", u"Fall block"}};
    auto object = Make();
    object->RefreshMesh();  // no texture yet: nothing to record
    ASSERT_TRUE(object->SetText("title"));
    object->Update(0.0f);
    ASSERT_TRUE(object->IsReady());
    const uint32_t builds = object->GetTexture()->GetBuildCount();
    object->RefreshMesh();
    EXPECT_EQ(object->GetTexture()->GetBuildCount(), builds + 1);
}

TEST_F(TextObjectTest, TextsThatCannotBeShownClearTheObject) {
    texts_->texts[0] = {{"title", u"Fall"}};
    struct Case {
        const char* name;
        std::vector<Item> items;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"a key without text", {Text("FONT", "latin")}, "missing"},
        {"a null key", {Text("FONT", "latin")}, nullptr},
        {"no font", {Text("FONT", "unknown")}, "title"},
    };
    for (const Case& c : cases) {
        auto object = Make(c.items);
        (void)object->SetText("title");  // a texture first, where the cast allows one
        EXPECT_FALSE(object->SetText(c.key)) << c.name;
        EXPECT_EQ(object->GetTexture(), nullptr) << c.name;
        EXPECT_EQ(object->GetKey(), "") << c.name;
        EXPECT_TRUE(object->IsReady()) << c.name;
    }
    // Without a text interface nothing can be shown.
    Load({Text("FONT", "latin")});
    TextObject orphan(nullptr, Cast());
    EXPECT_FALSE(orphan.SetText("title"));
}

TEST_F(TextObjectTest, TextsComeFromTheNamedSetOrTheCurrentOne) {
    texts_->texts[0] = {{"title", u"current"}};
    texts_->texts[1] = {{"title", u"other set"}};
    auto object = Make();
    ASSERT_TRUE(object->SetTextWithStyle("title", "other"));
    EXPECT_EQ(object->GetTexture()->GetText(), u"other set");
    ASSERT_TRUE(object->SetTextWithStyle("title", "no such set"));
    EXPECT_EQ(object->GetTexture()->GetText(), u"current");
}

TEST_F(TextObjectTest, LiteralTextsAreConvertedToUtf16) {
    auto object = Make();
    ASSERT_TRUE(object->SetLiteralText("F\xC3\xA9", TextObject::kEncodingUtf8));
    EXPECT_EQ(object->GetTexture()->GetText(), u"F\u00E9");
    EXPECT_EQ(object->GetKey(), "");
    ASSERT_TRUE(object->SetLiteralText("\xB1", TextObject::kEncodingShiftJis));  // half-width katakana A
    EXPECT_EQ(object->GetTexture()->GetText(), u"\uFF71");
    const char16_t units[] = {u'a', u'b', u'c'};
    ASSERT_TRUE(object->SetUtf16Text(units, 2));
    EXPECT_EQ(object->GetTexture()->GetText(), u"ab");
    EXPECT_FALSE(object->SetLiteralText(nullptr, TextObject::kEncodingUtf8));
    EXPECT_EQ(object->GetTexture(), nullptr);
}

TEST_F(TextObjectTest, AShowBeforeTheTextIsReadyWaitsForIt) {
    texts_->texts[0] = {{"title", u"Fall"}, {"other", u"Blob"}};
    auto object = Make();
    ASSERT_TRUE(object->SetText("title"));
    object->Show();
    EXPECT_TRUE(object->IsShown());
    EXPECT_EQ(object->GetTexture()->GetState(), TextTexture::State::kFinalGlyphs);
    EXPECT_EQ(listener_.ready, 0);
    object->Update(1.0f / 60);
    EXPECT_EQ(object->GetTexture()->GetState(), TextTexture::State::kShown);
    EXPECT_EQ(listener_.ready, 1);
    object->Update(1.0f / 60);
    EXPECT_EQ(listener_.ready, 1);  // once per text

    // A new text on a shown object is shown again once it is built, and reported again.
    ASSERT_TRUE(object->SetText("other"));
    object->Update(1.0f / 60);
    EXPECT_EQ(object->GetTexture()->GetState(), TextTexture::State::kShown);
    EXPECT_EQ(listener_.ready, 2);

    object->Hide();
    EXPECT_FALSE(object->IsShown());
    object->RemoveListener(&listener_);
    object->RemoveListener(&listener_);
    ASSERT_TRUE(object->SetText("title"));
    object->Update(1.0f / 60);
    EXPECT_EQ(listener_.ready, 2);
}

TEST_F(TextObjectTest, ShowTakesTheCastsOwnKeyWhenNoTextWasSet) {
    texts_->texts[0] = {{"menu_start", u"Start"}};
    auto object = Make({Text("FONT", "latin"), Text("TEXT", "menu_start")});
    object->Show();
    ASSERT_NE(object->GetTexture(), nullptr);
    EXPECT_EQ(object->GetKey(), "menu_start");
    EXPECT_EQ(listener_.lastKey, "menu_start");
}

TEST_F(TextObjectTest, VariablesSetBeforeTheTextAreLaidOutWithIt) {
    std::u16string greeting = u"Hi ";
    const std::u16string name = u"player";
    greeting += font::MakeTag(font::TagType::kVariable, false, static_cast<uint32_t>(name.size()));
    greeting += name;
    texts_->texts[0] = {{"greeting", greeting}};
    auto object = Make();
    object->SetVariable("player", "Zed");
    ASSERT_TRUE(object->SetText("greeting"));
    // "Hi Zed": H i space Z e d; without the variable its tag would draw nothing.
    EXPECT_EQ(object->GetTexture()->GetGlyphUseCount(), 6u);
    object->SetVariable("player", nullptr);
    ASSERT_TRUE(object->SetText("greeting"));
    EXPECT_EQ(object->GetTexture()->GetGlyphUseCount(), 3u);
}

TEST_F(TextObjectTest, AFrameFollowingTheTextWidthGrowsByItsFirstLine) {
    texts_->texts[0] = {{"title", u"Fall block"}};
    struct Case {
        uint32_t anchor;
        bool moves;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        layout_writer::CastModel frame = Orvanite::test::ImageCast("frame", 2, 40, 30, c.anchor);
        frame.transform2D.x = 100;
        Load({Text("FONT", "latin"), Int("FONT_SIZE", 20), Text("MARGIN", "6 0")}, {frame});
        TextObject object(texts_, Cast());
        object.SetWaitForGlyphs(false);
        Orvanite::Cast* frameCast = project_->GetScenes()[0]->GetLayers()[0]->FindCast("frame");
        ASSERT_NE(frameCast, nullptr);
        TextSizeRef ref{"sysf_label", TextSizeRef::kFollowWidth};
        TextSizeFollower follower(frameCast, object, ref);
        EXPECT_EQ(frameCast->GetWidth(), 40.0f);  // nothing to follow before the text is ready
        ASSERT_TRUE(object.SetText("title"));
        object.Update(1.0f / 60);
        const font::TextLine& line = *object.GetTexture()->GetLayout()->GetBlock().GetLines().front();
        EXPECT_GT(line.x, 0.0f) << c.anchor;
        EXPECT_FLOAT_EQ(frameCast->GetWidth(), 40.0f + line.GetWidth()) << c.anchor;
        EXPECT_FLOAT_EQ(frameCast->GetTransform().position[0], c.moves ? 100.0f + line.x : 100.0f) << c.anchor;
        EXPECT_FLOAT_EQ(frameCast->GetHeight(), 30.0f) << c.anchor;
    }
}

}  // namespace
}  // namespace rk::ui

namespace rk::ui {
namespace {

// One language's cells loaded as the text database loads them, with the style records the
// cells name.
class LoadedCells {
public:
    explicit LoadedCells(const text_pack_writer::TextTableModel& model) {
        const text_pack_writer::Bytes bytes = text_pack_writer::WriteTextTable(model);
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        text_ = static_cast<ResText*>(fnd::ManagedResource::CreateSimple(ResText::GetTypeInfo(), "cells", &heap_));
        text_->AddRef();
        text_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
    }
    ~LoadedCells() {
        text_->OnUnload(nullptr, 0);
        text_->Release();
    }
    LoadedCells(const LoadedCells&) = delete;
    LoadedCells& operator=(const LoadedCells&) = delete;
    [[nodiscard]] const TextEntry* Find(std::string_view key) const {
        for (const TextEntry& entry : text_->GetEntries()) {
            if (key == entry.key) return &entry;
        }
        return nullptr;
    }

private:
    pactool::HeapAllocator heap_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    ResText* text_ = nullptr;
};

text_pack_writer::StyleModel FontStyle(const char* name, float size, std::optional<uint32_t> color = {}) {
    text_pack_writer::StyleModel style;
    style.name = name;
    style.font = "latin";
    style.characterSize = size;
    style.color = color;
    return style;
}

// A key's format takes the styles its own cell names in the text's language, unless the
// cast names others; the cast's own values still come last, and a style changes only what
// it sets.
class TextStyleTest : public TextObjectTest {
protected:
    void SetUp() override {
        text_pack_writer::CellModel titled{"titled", u"Fall", FontStyle("cell", 30.0f, 0x11223344u), {}};
        text_pack_writer::StyleModel layout;
        layout.name = "cell_layout";
        layout.layout = text_pack_writer::LayoutSlotsModel{};
        layout.layout->alignH = 2;
        layout.layout->alignV = 1;
        layout.layout->margin = std::array<float, 4>{4.0f, 8.0f, 4.0f, 8.0f};
        titled.layoutStyle = layout;
        text_pack_writer::TextTableModel english;
        english.languageName = "en";
        english.cells = {titled, {"plain", u"Blob", {}, {}}};
        text_pack_writer::TextTableModel other;
        other.languageName = "xx";
        other.languageIndex = 1;
        other.cells = {{"titled", u"Fall", FontStyle("cell", 26.0f), {}}};
        english_ = std::make_unique<LoadedCells>(english);
        other_ = std::make_unique<LoadedCells>(other);
        texts_->texts[0] = {{"titled", u"Fall"}, {"plain", u"Blob"}};
        texts_->texts[1] = {{"titled", u"Fall"}};
        texts_->cells[0] = {{"titled", english_->Find("titled")}, {"plain", english_->Find("plain")}};
        texts_->cells[1] = {{"titled", other_->Find("titled")}};
        FontStyleValues big;
        big.font = "latin";
        big.characterSize = 40;
        big.set = FontStyleValues::kFont | FontStyleValues::kSize;
        texts_->styles["big"] = big;
        LayoutStyleValues left;
        left.alignH = 0;
        left.set = LayoutStyleValues::kAlignH;
        texts_->layoutStyles["left"] = left;
    }

    std::unique_ptr<LoadedCells> english_;
    std::unique_ptr<LoadedCells> other_;
};

TEST_F(TextStyleTest, TheKeysOwnStylesApplyUnlessTheCastNamesOthers) {
    ASSERT_NE(english_->Find("titled"), nullptr);
    ASSERT_NE(english_->Find("titled")->fontStyle, nullptr);
    struct Case {
        const char* name;
        std::vector<Item> items;
        const char* setName;  // null: the current set
        int32_t fontSize;
        uint8_t alignH;
        uint8_t alignV;
        uint32_t color;
    };
    const std::vector<Case> cases = {
        {"the cell's font and layout styles", {}, nullptr, 30, 2, 1, 0x11223344u},
        {"a named font style wins", {Text("FONT_STYLE", "big")}, nullptr, 40, 2, 1, 0xFFFFFFFFu},
        {"an empty name is no name", {Text("FONT_STYLE", "")}, nullptr, 30, 2, 1, 0x11223344u},
        {"a named layout style sets only what it has", {Text("LAYOUT_STYLE", "left")}, nullptr, 30, 0, 0, 0x11223344u},
        {"the cell of the text's own language", {}, "other", 26, 0, 0, 0xFFFFFFFFu},
        {"the cast's own values come last", {Int("FONT_SIZE", 12), Text("ALIGNMENT", "center")}, nullptr, 12, 1, 1,
         0x11223344u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = Make(c.items);
        ASSERT_TRUE(c.setName != nullptr ? object->SetTextWithStyle("titled", c.setName) : object->SetText("titled"));
        const TextFormat& format = object->GetTexture()->GetFormat();
        ASSERT_EQ(format.fonts.size(), 1u) << "the font comes from the style";
        EXPECT_EQ(format.fontSize, c.fontSize);
        EXPECT_EQ(format.alignH, c.alignH);
        EXPECT_EQ(format.alignV, c.alignV);
        EXPECT_EQ(format.color, c.color);
        EXPECT_EQ(format.lineSpacing, 10.0f) << "no style sets a line spacing";
    }
    auto object = Make({});
    ASSERT_TRUE(object->SetText("titled"));
    const std::array<float, 4> margin{4.0f, 8.0f, 4.0f, 8.0f};
    EXPECT_EQ(object->GetTexture()->GetFormat().margin, margin);
    EXPECT_FALSE(object->SetText("plain")) << "a key without styles and a cast without a font has nothing to draw with";
}

// The fixture's scene is 1920 x 1080: a 960 x 540 screen draws it at half size, a 3840 x 2160
// one at twice.
TEST_F(TextObjectTest, ATextIsRasterisedAtTheSizeItsSceneIsDrawnAt) {
    display_->screen = {960, 540};
    texts_->texts[0] = {{"title", u"Fall"}};
    auto object = Make();
    ASSERT_TRUE(object->SetText("title"));
    object->Show();
    object->Update(1.0f / 60);
    TextTexture* texture = object->GetTexture();
    EXPECT_EQ(texture->GetRasterScale(), 0.5f);
    EXPECT_EQ(texture->GetRasterFontSize(), 10);
    EXPECT_EQ(texture->GetState(), TextTexture::State::kShown);
    const uint32_t builds = texture->GetBuildCount();
    object->Update(1.0f / 60);
    EXPECT_EQ(texture->GetBuildCount(), builds) << "an unchanged screen rebuilds nothing";

    display_->screen = {3840, 2160};
    object->Update(1.0f / 60);
    ASSERT_EQ(object->GetTexture(), texture) << "the texture is kept; only its glyphs change size";
    EXPECT_EQ(texture->GetRasterFontSize(), 40);
    EXPECT_EQ(texture->GetBuildCount(), builds + 1);
    EXPECT_EQ(texture->GetState(), TextTexture::State::kShown) << "a shown text is shown again once rebuilt";
    object->Update(1.0f / 60);
    EXPECT_EQ(texture->GetBuildCount(), builds + 1);
    EXPECT_EQ(listener_.ready, 1) << "the same text is not reported ready again";
}

}  // namespace
}  // namespace rk::ui
