// Letters fed by a template layer: every revealed character gets a copy of the template
// whose letter cast its quad follows; the copies are pooled and reused, and a template
// without a letter cast lets the letters appear unanimated.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/text_layout_object.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/text/letter_feed.h"
#include "engine/ui/text/text_object.h"
#include "engine/ui/text/text_texture.h"
#include "tests/engine/text/memory_glyph_texture_device.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/text/ui_text_fixture.h"
#include "tests/engine/ui/text/user_data_items.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

constexpr int32_t kLetterFrames = 30;
constexpr float kLetterStartX = -20.0f;
constexpr float kFrame = 1.0f / 60;

// Scene "main": layer "ui" with the fed text cast, layer "pop" the template whose letter
// cast slides from -20 to 0 in x over "in" (its letter cast named `letterName`).
layout_writer::LayoutModel FeedModel(const char* letterName) {
    layout_writer::CastModel line = Orvanite::test::ImageCast("sysf_line", 1, 400, 40, 0);
    line.userData = {test::Text("FONT", "latin"), test::Int("FONT_SIZE", 20), test::Text("FEED", "sb"),
                     test::Float("FEED_SPEED", 600.0f), test::Text("FEED_SCENE", "main"),
                     test::Text("FEED_LAYER", "pop")};
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({line});
    layout_writer::LayerModel pop;
    pop.name = "pop";
    pop.casts = {Orvanite::test::ImageCast(letterName, 1, 8, 8, 0),
                 Orvanite::test::ImageCast("letter_overlay", 2, 8, 8, 0)};
    pop.casts[0].nextSibling = 1;
    layout_writer::AnimationModel in;
    in.name = "in";
    in.frameCount = kLetterFrames;
    in.links.push_back({1,
                        {Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear,
                                                    {{0, kLetterStartX}, {kLetterFrames, 0.0f}})}});
    pop.animations = {in};
    model.scenes[0].layers.push_back(pop);
    return model;
}

class LetterFeedTest : public testing::Test {
protected:
    void Load(const char* letterName) {
        file_ = layout_writer::WriteLayout(FeedModel(letterName));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        object_ = std::make_unique<TextObject>(texts_, project_->GetScenes()[0]->FindLayer("ui")->FindCast("sysf_line"));
        object_->SetWaitForGlyphs(false);
    }

    // Shows the text and steps the object `frames` times (the layout's own copies do not
    // advance unless `playLetters`).
    void Show(const char* text, int frames, bool playLetters) {
        ASSERT_TRUE(object_->SetTextFromString(text));
        object_->Show();
        for (int i = 0; i < frames; ++i) {
            object_->Update(kFrame);
            if (playLetters) project_->Update(kFrame);
        }
    }

    font::LineLayout& Characters() { return object_->GetTexture()->GetLayout()->GetCharacterList(); }

    font::MemoryGlyphTextureDevice device_;
    test::LatinFont font_{&device_};
    std::shared_ptr<test::TableTextInterface> texts_ = std::make_shared<test::TableTextInterface>(font_.Get());
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    std::unique_ptr<TextObject> object_;
};

TEST_F(LetterFeedTest, TwelveBusyLettersGrowThePoolThenLettersAreReused) {
    Load("letter");
    Show("ABCDEFGHIJKL", 20, false);
    const LetterFeed* feed = object_->GetLetterFeed();
    ASSERT_NE(feed, nullptr);
    ASSERT_NE(feed->GetPool(), nullptr);
    EXPECT_EQ(feed->GetActiveCount(), 12u);
    EXPECT_EQ(feed->GetPool()->GetSize(), 12u);
    // The template is hidden; the copies sit in its scene.
    EXPECT_TRUE(project_->GetScenes()[0]->FindLayer("pop")->IsHidden());
    EXPECT_EQ(project_->GetScenes()[0]->GetLayers().size(), 2u + 12u);
    // Every letter ends; a new text reuses the copies.
    for (int i = 0; i < kLetterFrames + 2; ++i) {
        project_->Update(kFrame);
        object_->Update(kFrame);
    }
    EXPECT_EQ(feed->GetActiveCount(), 0u);
    Show("MNOP", 6, false);
    EXPECT_EQ(feed->GetActiveCount(), 4u);
    EXPECT_EQ(feed->GetPool()->GetSize(), 12u);
}

TEST_F(LetterFeedTest, ACharacterFollowsItsLetterAndKeepsItsLastFrame) {
    Load("letter");
    Show("A", 3, false);
    font::LayoutCharacter* a = Characters().GetChar(0);
    ASSERT_NE(a, nullptr);
    // At the animation's start the quad sits 20 to the left of where the layout put it.
    EXPECT_FLOAT_EQ(a->GetAnimatedCorners()[0].x, a->GetCorners()[0].x + kLetterStartX);
    EXPECT_NE(a->GetFlags() & font::LayoutCharacter::kHold, 0);
    for (int i = 0; i < kLetterFrames + 2; ++i) {
        project_->Update(kFrame);
        object_->Update(kFrame);
    }
    EXPECT_EQ(a->GetFlags() & font::LayoutCharacter::kHold, 0);
    EXPECT_FLOAT_EQ(a->GetAnimatedCorners()[0].x, a->GetCorners()[0].x);
    EXPECT_EQ(a->GetCurrentAlpha(), a->GetAlpha());
}

TEST_F(LetterFeedTest, ATemplateWithoutALetterCastLetsLettersAppearPlainly) {
    Load("not_the_letter");
    Show("AB", 4, true);
    const LetterFeed* feed = object_->GetLetterFeed();
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->GetPool(), nullptr);
    font::LayoutCharacter* b = Characters().GetChar(1);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->GetAnimatedCorners()[0].x, b->GetCorners()[0].x);
    EXPECT_EQ(b->GetCurrentAlpha(), b->GetAlpha());
}

}  // namespace
}  // namespace rk::ui
