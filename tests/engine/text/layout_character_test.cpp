#include "engine/text/layout_character.h"

#include <gtest/gtest.h>

namespace rk::font {
namespace {

TEST(LayoutCharacter, FadeTiming) {
    LayoutCharacter instant(true);
    instant.Reset(true);
    instant.Update(0.1f, 0.0f);
    EXPECT_FLOAT_EQ(instant.GetProgress(), 1.0f);
    EXPECT_EQ(instant.GetFlags() & LayoutCharacter::kFinished, 0);
    instant.Update(0.1f, 0.0f);
    EXPECT_NE(instant.GetFlags() & LayoutCharacter::kFinished, 0);

    LayoutCharacter timed(true);
    timed.Reset(true);
    std::vector<float> progress;
    for (int call = 0; call < 6; ++call) {
        timed.Update(0.1f, 0.5f);
        progress.push_back(timed.GetProgress());
    }
    EXPECT_NEAR(progress[1], 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(progress[5], 1.0f);
    EXPECT_EQ(timed.GetState(), LayoutCharacter::kDone);

    LayoutCharacter held(true);
    held.AddFlags(LayoutCharacter::kHold);
    held.Reset(true);
    for (int call = 0; call < 10; ++call) held.Update(0.1f, 0.2f);
    EXPECT_EQ(held.GetState(), LayoutCharacter::kFading);
    EXPECT_FLOAT_EQ(held.GetProgress(), 1.0f);
    EXPECT_EQ(held.GetFlags() & LayoutCharacter::kFinished, 0);
}

TEST(LayoutCharacter, AlphaFollowsTheProgress) {
    struct Case {
        bool fadeIn;
        float step;
        uint8_t alpha;
    };
    for (const Case c : {Case{true, 0.5f, 100}, Case{false, 0.25f, 150}}) {
        LayoutCharacter character(c.fadeIn);
        character.AddFlags(LayoutCharacter::kAlphaFollows);
        CharacterQuad quad;
        quad.character = u'a';
        quad.alpha = 200;
        character.SetQuad(quad);
        character.Reset(c.fadeIn);
        character.Update(0.0f, 1.0f);
        character.Update(c.step, 1.0f);
        EXPECT_EQ(character.GetCurrentAlpha(), c.alpha);
    }
}

class Events final : public FeedListener {
public:
    void OnFeedStarted(void*) override { log += "S"; }
    void OnFeedFinished(void*) override { log += "F"; }
    void OnCharacterShown(void*, uint32_t index) override { log += "s" + std::to_string(index); }
    void OnCharacterFinished(void*, uint32_t index) override { log += "f" + std::to_string(index); }
    std::string log;
};

TEST(LineLayout, FeedReleasesOneCharacterPerIntervalAndSkipsBlanksInItsCalls) {
    LineLayout line;
    Events events;
    line.AddListener(&events);
    line.SetFeed(1, true, 0.0f);
    line.AddText(u"a b", 3, nullptr, 0);
    line.StartFeed(0.0f, false);
    for (int i = 0; i < 8 && line.IsFeeding(); ++i) {
        line.UpdateFeed(0.1f);
    }
    EXPECT_FALSE(line.IsFeeding());
    EXPECT_EQ(events.log, "Ss0f0s2f2F");  // the space makes no calls
}

TEST(LineLayout, FeedTimeAndRubySharesAndEmptyFeeds) {
    LineLayout line;
    line.SetFeedTime(3.0f);  // no characters: unchanged
    line.SetFeed(1, true, 0.25f);
    line.AddText(u"\u6f22\u5b57", 2, u"\u304b\u3093\u3058\u3058\u3058", 5);
    EXPECT_EQ(line.GetChar(0)->GetChildren().size(), 3u);
    EXPECT_EQ(line.GetChar(1)->GetChildren().size(), 2u);
    EXPECT_EQ(line.GetRubyChar(4)->GetCode(), 0x3058);
    Events events;
    LineLayout empty;
    empty.AddListener(&events);
    empty.SetFeed(1, true, 0.1f);
    empty.StartFeed(0.0f, false);
    empty.UpdateFeed(0.1f);
    EXPECT_EQ(events.log, "SF");
}

}  // namespace
}  // namespace rk::font
