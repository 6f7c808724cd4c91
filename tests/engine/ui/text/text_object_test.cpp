// Text objects: texts by key, by set and literal, the texture kept while only the text
// changes, the pending show, ready reported once per text, variables and the cast's "TEXT".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
