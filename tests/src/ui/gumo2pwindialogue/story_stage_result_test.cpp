#include "src/ui/gumo2pwindialogue/story_stage_result.h"

#include <gtest/gtest.h>

#include "src/game/match/main/main_services.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/gumo2pwindialogue/story_result_books.h"
#include "src/ui/gumo2pwindialogue/win_dialogue.h"

namespace app::ui {
namespace {

using adventure::AdventureSession;
using adventure::StageProgress;

AdventureSession TimeStage(uint32_t t3, uint16_t flags = 0) {
    AdventureSession s;
    s.stage.clearKind = 1;
    s.stage.thresholds = {0, 200, 100, t3};
    s.progress.flags = flags;
    return s;
}

AdventureSession ScoreStage(uint16_t flags = 0) {
    AdventureSession s;
    s.stage.clearKind = 0;
    s.stage.thresholds = {100, 200, 300, 400};
    s.progress.flags = flags;
    return s;
}

uint8_t BestStars(const AdventureSession& s) { return (s.progress.flags >> StageProgress::kBestStarsShift) & 3; }
uint8_t LastStars(const AdventureSession& s) { return (s.progress.flags >> StageProgress::kLastStarsShift) & 3; }

TEST(StoryStageResultTest, AWonPlayIsRatedIntoTheProgressAndTheStarByte) {
    const struct {
        uint32_t score;
        uint8_t stars;
    } cases[] = {{99, 0}, {100, 1}, {250, 2}, {300, 3}, {400, 3}};
    for (const auto& c : cases) {
        AdventureSession s = ScoreStage();
        EXPECT_EQ(ApplyStoryResult(s, {true, false, c.score}, nullptr, Gumo::kLinkOffline, true), c.stars) << c.score;
        EXPECT_EQ(s.stars, c.stars) << c.score;
        EXPECT_EQ(s.won, AdventureSession::kWon);
        EXPECT_EQ(s.progress.best, c.score);
        EXPECT_NE(s.progress.flags & StageProgress::kCleared, 0) << "a rated play clears the stage";
        EXPECT_EQ(BestStars(s), c.stars);
    }
}

TEST(StoryStageResultTest, TheBestStarsOnlyRise) {
    AdventureSession s = ScoreStage(2u << StageProgress::kBestStarsShift);
    s.progress.best = 350;
    EXPECT_EQ(ApplyStoryResult(s, {true, false, 120}, nullptr, Gumo::kLinkOffline, true), 1);
    EXPECT_EQ(BestStars(s), 2);
    EXPECT_EQ(s.progress.best, 350u);
}

// 3,600 frames are 6,000 hundredths: with T3 = 60 the play is perfect, and a stage with its
// fourth star open earns it, but only in the story's play context.
TEST(StoryStageResultTest, APerfectPlayEarnsTheFourthStarOnlyWhereItIsOpen) {
    const struct {
        uint16_t flags;
        bool storyContext;
        uint8_t starByte;
        bool earned;
    } cases[] = {{StageProgress::kFourthStarAvailable, true, 4, true},
                 {0, true, 3, false},
                 {StageProgress::kFourthStarAvailable, false, 3, false}};
    for (const auto& c : cases) {
        AdventureSession s = TimeStage(60, c.flags);
        EXPECT_EQ(ApplyStoryResult(s, {true, false, 3600}, nullptr, Gumo::kLinkOffline, c.storyContext), 3);
        EXPECT_EQ(s.stars, c.starByte);
        EXPECT_EQ((s.progress.flags & StageProgress::kFourthStarEarned) != 0, c.earned);
        EXPECT_EQ(s.progress.best, 60000u);
    }
}

TEST(StoryStageResultTest, WatchingAReplayRatesThePlayButKeepsTheStarByte) {
    AdventureSession s = ScoreStage();
    s.stars = 2;
    EXPECT_EQ(ApplyStoryResult(s, {true, false, 400}, nullptr, Gumo::kLinkReplayViewing, true), 3);
    EXPECT_EQ(s.stars, 2);
    EXPECT_EQ(BestStars(s), 3);
}

TEST(StoryStageResultTest, ALostPlayCountsOnceAndEarnsNoStars) {
    AdventureSession s = ScoreStage();
    EXPECT_EQ(ApplyStoryResult(s, {false, true, 999}, nullptr, Gumo::kLinkOffline, true), 0);
    EXPECT_EQ(s.won, AdventureSession::kLost);
    EXPECT_EQ(s.progress.flags, 1u << StageProgress::kLossCounterShift);
    EXPECT_EQ(s.progress.best, 0u);
    s.progress.flags = 3u << StageProgress::kLossCounterShift;
    ApplyStoryResult(s, {false, true, 0}, nullptr, Gumo::kLinkOffline, true);
    EXPECT_EQ(s.progress.flags, 3u << StageProgress::kLossCounterShift) << "a counter already running stays";
}

TEST(StoryStageResultTest, AStageOfAnUnknownKindRatesNothing) {
    AdventureSession s;
    s.stage.clearKind = 7;
    EXPECT_EQ(ApplyStoryResult(s, {true, false, 12345}, nullptr, Gumo::kLinkOffline, true), 0);
    EXPECT_EQ(s.progress.flags, 0u);
    EXPECT_EQ(s.stars, 0);
}

// The computers' strength follows the player: up by the ratio per star more than last time,
// a small step at 0 or 3 stars twice running, never below 0 or above its ceiling.
TEST(StoryStageResultTest, TheDifficultyFollowsTheStarsWithinItsRange) {
    rfl::AdventureComAdjustParam p;  // ratio 3, rank max 0.5, rank min 0.5, ceiling 300% of 100
    const struct {
        uint8_t lastStars;
        uint32_t score;
        float before;
        float after;
    } cases[] = {
        {1, 400, 10.0f, 16.0f},   // 3 stars after 1: +2 x 3
        {3, 400, 10.0f, 10.5f},   // 3 again: +0.5
        {0, 50, 10.0f, 9.5f},     // 0 again: -0.5
        {0, 50, 0.2f, 0.0f},      // never below 0
        {2, 250, 10.0f, 10.0f},   // 2 again: no change
        {0, 400, 299.0f, 300.0f}, // never above 300
    };
    for (const auto& c : cases) {
        AdventureSession s = ScoreStage(static_cast<uint16_t>(c.lastStars << StageProgress::kLastStarsShift));
        s.autoAdjust = true;
        s.adjustValue = c.before;
        const uint8_t stars = ApplyStoryResult(s, {true, false, c.score}, &p, Gumo::kLinkOffline, true);
        EXPECT_FLOAT_EQ(s.adjustValue, c.after) << int{c.lastStars} << " -> " << int{stars};
        EXPECT_EQ(LastStars(s), stars);
    }
    AdventureSession off = ScoreStage();
    off.adjustValue = 5.0f;
    ApplyStoryResult(off, {true, false, 400}, &p, Gumo::kLinkOffline, true);
    EXPECT_FLOAT_EQ(off.adjustValue, 5.0f) << "the option is off";
}

TEST(StoryStageResultTest, TheStarsRowShowsAsManyStarsAsWereEarned) {
    const struct {
        uint8_t stars;
        uint16_t flags;
        std::string_view pose;
        std::string_view animation;
        bool hideBackdrop;
        bool hideSmoke;
    } cases[] = {
        {0, StageProgress::kFourthStarAvailable, "PRM_star3", "", true, false},
        {1, 0, "PRM_star3", "in_mini", false, true},
        {2, 0, "PRM_star3", "in_mini", false, false},
        {3, StageProgress::kFourthStarAvailable, "PRM_star4", "in_max", false, false},
        {4, StageProgress::kFourthStarAvailable, "PRM_star4", "in_star4", false, false},
    };
    for (const auto& c : cases) {
        const StarRowLook look = StarRowOf(c.stars, c.flags);
        EXPECT_EQ(look.pose, c.pose) << int{c.stars};
        EXPECT_EQ(look.animation, c.animation) << int{c.stars};
        EXPECT_EQ(look.hideBackdrop, c.hideBackdrop) << int{c.stars};
        EXPECT_EQ(look.hideSecondStarSmoke, c.hideSmoke) << int{c.stars};
        EXPECT_EQ(look.castsShown, c.stars);
    }
    EXPECT_EQ(StarSoundOf(3), 30u);
    EXPECT_EQ(StarSoundOf(4), 30u);
    EXPECT_EQ(StarSoundOf(1), 29u);
}

// The dialogue of a story match keeps the session's books when it is made and opens the next
// stages once the result is acknowledged; without a local player it rates a value of 0.
TEST(StoryWinDialogueTest, AStoryDialogueKeepsTheBooksAndOpensTheNextStages) {
    GameState::Reset();
    GetGameState()->playContext = Gumo::kContextStory;
    GetGameState()->gameKind = Gumo::kKindNormal;
    AdventureSession session = ScoreStage();
    session.stage.thresholds = {0, 200, 300, 400};
    session.chapterNo = 3;
    WinDialogue dialogue(WinDialogue::Setup{}, nullptr, &session);
    ASSERT_TRUE(dialogue.IsStory());
    EXPECT_EQ(session.won, AdventureSession::kLost) << "no local player has won";
    EXPECT_EQ(session.stars, 1) << "a score of 0 reaches a first threshold of 0";
    dialogue.EnterState1();
    dialogue.Update();
    dialogue.Update();
    EXPECT_EQ(dialogue.GetStarAnimation(), "") << "a play not won shows no stars";
    EXPECT_EQ(session.unlockedChapter, -1);
    dialogue.OnDecide();
    EXPECT_EQ(dialogue.GetState(), 5u);
    EXPECT_EQ(session.unlockedChapter, 3);
    GameState::Reset();
}

TEST(StoryWinDialogueTest, OutsideTheStoryTheDialogueKeepsNoBooks) {
    GameState::Reset();
    GetGameState()->playContext = Gumo::kContextVersus;
    AdventureSession session = ScoreStage();
    WinDialogue dialogue(WinDialogue::Setup{}, nullptr, &session);
    EXPECT_FALSE(dialogue.IsStory());
    EXPECT_EQ(session.won, 0);
    dialogue.EnterState1();
    dialogue.Update();
    dialogue.OnDecide();
    EXPECT_EQ(session.unlockedChapter, -1);
}

// The story's books as a fixture: the stage they hold, and what the dialogue gave back.
struct FixtureBooks {
    bool playing = true;
    AdventureSession stage;
    AdventureSession kept;
    int32_t keeps = 0;
    int32_t unlockedChapter = -1;
};
FixtureBooks* g_fixtureBooks = nullptr;

bool FixtureOpen(AdventureSession* session) {
    if (!g_fixtureBooks->playing) return false;
    *session = g_fixtureBooks->stage;
    return true;
}
void FixtureKeep(const AdventureSession& session) {
    g_fixtureBooks->kept = session;
    ++g_fixtureBooks->keeps;
}
void FixtureUnlock(int32_t chapter) { g_fixtureBooks->unlockedChapter = chapter; }
constexpr StoryResultBooks kFixtureResultBooks{&FixtureOpen, &FixtureKeep, &FixtureUnlock};

class StoryBooksDialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        GetGameState()->playContext = Gumo::kContextStory;
        GetGameState()->gameKind = Gumo::kKindNormal;
        g_fixtureBooks = &books_;
        SetStoryResultBooks(&kFixtureResultBooks);
    }
    void TearDown() override {
        SetStoryResultBooks(nullptr);
        g_fixtureBooks = nullptr;
        GameState::Reset();
    }
    FixtureBooks books_;
};

// Without a session of its own the dialogue rates the stage the story's books hold, gives the
// books back what it changed, and opens the chapter's next stages through them.
TEST_F(StoryBooksDialogueTest, TheDialogueKeepsTheBooksOfTheStoryStageBeingPlayed) {
    books_.stage = ScoreStage(2u << StageProgress::kBestStarsShift);
    books_.stage.stage.thresholds = {0, 200, 300, 400};
    books_.stage.progress.best = 50;
    books_.stage.chapterNo = 4;
    WinDialogue dialogue(WinDialogue::Setup{});
    ASSERT_TRUE(dialogue.IsStory());
    ASSERT_EQ(books_.keeps, 1);
    EXPECT_EQ(books_.kept.won, AdventureSession::kLost) << "no local player has won";
    EXPECT_EQ(books_.kept.stars, 1) << "a score of 0 reaches a first threshold of 0";
    EXPECT_EQ(BestStars(books_.kept), 2) << "the story's best stars stay";
    EXPECT_EQ(books_.kept.progress.best, 50u);
    EXPECT_NE(books_.kept.progress.flags & StageProgress::kCleared, 0);
    dialogue.EnterState1();
    dialogue.Update();
    EXPECT_EQ(books_.unlockedChapter, -1) << "nothing opens before the result is acknowledged";
    dialogue.OnDecide();
    EXPECT_EQ(books_.unlockedChapter, 4);
}

TEST_F(StoryBooksDialogueTest, WithoutAStageBeingPlayedTheBooksAreLeftAlone) {
    books_.playing = false;
    Gumo::ModeContext::Process().storyStage.chapterNo = 6;
    WinDialogue dialogue(WinDialogue::Setup{});
    ASSERT_TRUE(dialogue.IsStory());
    EXPECT_EQ(books_.keeps, 0);
    EXPECT_EQ(dialogue.GetStorySession()->chapterNo, 6) << "the match context's chapter";
    EXPECT_EQ(dialogue.GetStorySession()->stars, 0) << "a session of its own rates nothing";
    dialogue.EnterState1();
    dialogue.Update();
    dialogue.OnDecide();
    EXPECT_EQ(books_.unlockedChapter, -1);
    Gumo::ModeContext::Process().storyStage = {};
}

TEST(StoryWinDialogueTest, UnlockingIgnoresChaptersOutsideTheStory) {
    for (int32_t chapter : {0, 11, -1}) {
        AdventureSession s;
        s.UnlockNextStages(chapter);
        EXPECT_EQ(s.unlockedChapter, -1) << chapter;
    }
}

}  // namespace
}  // namespace app::ui
