// The gallery's sound test: stepping its rows (locked tracks and characters passed over, a
// fresh press wrapping, a held one stopping), the voice range of each character, and what
// decide plays. The story's tab on the same page: chapters without scenes passed over, the
// chapter and scene texts, and the way to a scene and back.
#include "src/overlay/mydata/mydata_kansyou_bgm_adv_tab.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "tests/src/overlay/mydata/records_test_view.h"

namespace app::ui {
namespace {

using records_test::RecordingRecordsView;
using SoundTab = MydataKansyou_BGM_ADV_Tab;

class FakeGallerySound final : public GallerySound {
public:
    void PlayMusic(uint32_t cue) override { music.push_back(cue); }
    void PlayEffect(uint32_t id) override { effects.push_back(id); }
    void PlayVoice(uint32_t character, uint32_t number, bool secondSet) override {
        voices.push_back({character, number, secondSet});
    }
    void FadeOutMusic() override { ++fades; }
    void RestoreMenuMusic() override { ++restores; }
    bool IsMusicIndexUnlocked(uint32_t index) override { return unlockedMusic.count(index) != 0; }
    bool IsCharacterSelectable(int32_t character) override { return lockedCharacters.count(character) == 0; }
    void PlayVoiceByName(const char* name) override { voiceNames.emplace_back(name); }
    void StopVoice() override { ++voiceStops; }
    void StopEffects() override { ++effectStops; }
    void LoadVoiceSheet(uint32_t character, bool secondSet) override { sheets.push_back({character, 0, secondSet}); }
    void UnloadVoiceSheets() override { ++unloads; }
    bool IsVoiceSheetLoading() override { return loading; }

    struct Voice {
        uint32_t character, number;
        bool secondSet;
    };
    std::vector<uint32_t> music;
    std::vector<uint32_t> effects;
    std::vector<Voice> voices;
    int fades = 0;
    int restores = 0;
    std::set<uint32_t> unlockedMusic;
    std::set<int32_t> lockedCharacters;
    std::vector<std::string> voiceNames;
    std::vector<Voice> sheets;
    int voiceStops = 0;
    int effectStops = 0;
    int unloads = 0;
    bool loading = false;
};

// The note mark's and the emblems' layers: the animation each plays, whether it ended and
// whether it is shown.
class FakeEffectLayers final : public GalleryEffectLayers {
public:
    struct Layer {
        std::string animation;
        bool ended = false;
        bool shown = false;
    };
    bool IsShown(const char* layer) const override { return Find(layer).shown; }
    bool IsCurrent(const char* layer, const char* animation) const override { return Find(layer).animation == animation; }
    bool HasEnded(const char* layer) const override { return Find(layer).ended; }
    void PlayFromStart(const char* layer, const char* animation) override { layers[layer] = {animation, false, true}; }
    void SetShown(const char* layer, bool shown) override { layers[layer].shown = shown; }
    // The current animation of a layer runs to its end.
    void End(const char* layer) { layers[layer].ended = true; }

    std::map<std::string, Layer> layers;

private:
    Layer Find(const char* layer) const {
        const auto found = layers.find(layer);
        return found != layers.end() ? found->second : Layer{};
    }
};

class SoundTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        tab_.Show();
        screen_.tabRow = false;
        tab_.Focus();
    }
    void Tap(bool right) {
        tab_.Update(right, !right);
        tab_.Update(false, false);
    }
    GalleryScreenState screen_;
    RecordingRecordsView view_;
    FakeGallerySound sound_;
    SoundTab tab_{screen_, view_, sound_};
};

TEST_F(SoundTabTest, LockedTracksArePassedOverBothWays) {
    for (int i = 0; i < 24; ++i) Tap(true);
    ASSERT_EQ(tab_.GetValue(SoundTab::kMusicRow), 24);
    Tap(true);
    EXPECT_EQ(tab_.GetValue(SoundTab::kMusicRow), 36) << "tracks 25 to 35 are locked";
    Tap(false);
    EXPECT_EQ(tab_.GetValue(SoundTab::kMusicRow), 24);
    sound_.unlockedMusic = {22};  // the table's entry 22 is track 26
    Tap(true);
    EXPECT_EQ(tab_.GetValue(SoundTab::kMusicRow), 26);
}

TEST_F(SoundTabTest, AFreshPressWrapsAndAHeldOneStops) {
    Tap(false);
    EXPECT_EQ(tab_.GetValue(SoundTab::kMusicRow), 48);
    Tap(true);
    EXPECT_EQ(tab_.GetValue(SoundTab::kMusicRow), 0);
    Tap(false);
    Tap(false);
    Tap(false);
    ASSERT_EQ(tab_.GetValue(SoundTab::kMusicRow), 46);
    for (int frame = 0; frame < 5; ++frame) tab_.Update(true, false);
    EXPECT_EQ(tab_.GetValue(SoundTab::kMusicRow), 48) << "held, it stops at the last track";
    EXPECT_TRUE(screen_.clamp);
}

// A held direction steps only on its repeats; the frames between them, with the key still
// down, must not make the next repeat a fresh press that wraps round.
TEST_F(SoundTabTest, TheFramesBetweenTheRepeatsOfAHeldKeyDoNotWrap) {
    Tap(false);
    Tap(false);
    ASSERT_EQ(tab_.GetValue(SoundTab::kMusicRow), 47);
    tab_.Update(true, false, true);
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int frame = 0; frame < 4; ++frame) tab_.Update(false, false, true);
        tab_.Update(true, false, true);
        EXPECT_EQ(tab_.GetValue(SoundTab::kMusicRow), 48) << "repeat " << repeat;
    }
    tab_.Update(false, false, false);
    tab_.Update(true, false, true);
    EXPECT_EQ(tab_.GetValue(SoundTab::kMusicRow), 0) << "let go, a fresh press wraps";
}

TEST_F(SoundTabTest, ChangingTheCharacterClampsTheVoice) {
    EXPECT_EQ(SoundTab::VoiceCount(27), 53);
    EXPECT_EQ(SoundTab::VoiceCount(28), 48);
    EXPECT_EQ(SoundTab::VoiceCount(40), 45);
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kCharacterRow));
    for (int i = 0; i < 27; ++i) Tap(true);
    ASSERT_EQ(tab_.GetValue(SoundTab::kCharacterRow), 27);
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kVoiceRow));
    Tap(false);
    ASSERT_EQ(tab_.GetValue(SoundTab::kVoiceRow), 52);
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kCharacterRow));
    Tap(true);
    EXPECT_EQ(tab_.GetValue(SoundTab::kVoiceRow), 47);
}

TEST_F(SoundTabTest, LockedCharactersArePassedOver) {
    sound_.lockedCharacters = {1, 2, 79};
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kCharacterRow));
    Tap(true);
    EXPECT_EQ(tab_.GetValue(SoundTab::kCharacterRow), 3);
    Tap(false);
    Tap(false);
    EXPECT_EQ(tab_.GetValue(SoundTab::kCharacterRow), 78) << "wraps past the locked last one";
}

TEST_F(SoundTabTest, DecidePlaysTheRowsSound) {
    tab_.Decide();
    ASSERT_EQ(sound_.music.size(), 1u);
    EXPECT_EQ(sound_.music[0], 0u);
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kEffectRow));
    for (int i = 0; i < 37; ++i) Tap(true);
    tab_.Decide();
    ASSERT_EQ(sound_.effects.size(), 1u);
    EXPECT_EQ(sound_.effects[0], 54u) << "the list's 38th effect";
    EXPECT_EQ(SoundTab::EffectId(137), 138u);
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kCharacterRow));
    Tap(false);
    ASSERT_EQ(tab_.GetValue(SoundTab::kCharacterRow), 79);
    tab_.Decide();
    ASSERT_EQ(sound_.voices.size(), 1u);
    EXPECT_EQ(sound_.voices[0].character, 39u);
    EXPECT_TRUE(sound_.voices[0].secondSet);
    EXPECT_EQ(sound_.fades, 1);
    screen_.tabRow = true;
    tab_.Unfocus();
    EXPECT_EQ(sound_.restores, 1);
}

TEST_F(SoundTabTest, UpFromTheFirstRowLeavesForTheTabRow) {
    EXPECT_EQ(tab_.Neighbour(0, MydataDirection::kUp), Mydata_TabBase::kLeaveUpward);
    EXPECT_EQ(tab_.Neighbour(3, MydataDirection::kDown), -1);
    EXPECT_TRUE(tab_.SetCursor(Mydata_TabBase::kLeaveUpward));
    EXPECT_TRUE(screen_.backRequest);
}

// The story's stage links: a chapter's rows, open unless closed.
class StoryTestLinks final : public StageLinkSource {
public:
    int32_t CountStageLinks(int32_t chapter) override { return static_cast<int32_t>(rows[chapter].size()); }
    bool IsStageLinkOpen(int32_t chapter, int32_t link) override {
        return link >= 0 && link < CountStageLinks(chapter) && closed.count({chapter, link}) == 0;
    }
    bool FindStageLink(int32_t chapter, int32_t link, Row* row) override {
        if (link < 0 || link >= CountStageLinks(chapter)) return false;
        *row = rows[chapter][static_cast<size_t>(link)];
        return true;
    }
    std::map<int32_t, std::vector<Row>> rows;
    std::set<std::pair<int32_t, int32_t>> closed;
};

class StoryTabTest : public ::testing::Test {
protected:
    StoryTabTest() {
        links_.rows[1] = {{0, 1}, {1, 2}};  // chapter index 0: the opening, stage 1 and stage P2
        links_.rows[3] = {{0, 1}};          // chapter index 1 has no rows and is passed over
        links_.rows[7] = {{0, 4}};
        links_.rows[9] = {{3, 2}};          // the extra chapter
    }
    std::unique_ptr<SoundTab> Open(bool endingSeen = false) {
        auto tab = std::make_unique<SoundTab>(screen_, view_, sound_);
        tab->SetReturnRecord(&record_);
        tab->SetStory(&links_, endingSeen);
        tab->SelectTab(SoundTab::kStoryTab);
        tab->RestoreReturnState();
        if (screen_.tabRow) {
            tab->Show();
            screen_.tabRow = false;
            tab->Focus();
        }
        return tab;
    }
    void Tap(SoundTab& tab, bool right) {
        tab.Update(right, !right);
        tab.Update(false, false);
    }
    std::string Text(const char* element) { return view_.texts[element]; }
    std::string Variable(const char* variable) { return view_.variables[std::string("sysf_value_Story_5:") + variable]; }

    StoryTestLinks links_;
    GalleryReturnRecord record_;
    GalleryScreenState screen_;
    RecordingRecordsView view_;
    FakeGallerySound sound_;
};

TEST_F(StoryTabTest, ChaptersWithoutScenesArePassedOverAndAHeldPressStops) {
    auto tab = Open();
    EXPECT_EQ(tab->GetHighestChapter(), 8);
    EXPECT_EQ(screen_.cursor, SoundTab::kChapterRow);
    Tap(*tab, true);
    EXPECT_EQ(tab->GetChapterIndex(), 2) << "chapter index 1 has no scenes";
    Tap(*tab, false);
    Tap(*tab, false);
    EXPECT_EQ(tab->GetChapterIndex(), 8) << "a fresh press wraps below the first chapter";
    EXPECT_EQ(Text("sysf_value_Story_4"), "ADV_CHAPTER_PREFIX_EX");
    view_.cues.clear();
    tab->Update(true, false);
    EXPECT_EQ(tab->GetChapterIndex(), 0) << "wraps past the highest";
    tab->Update(true, false);
    tab->Update(true, false);
    EXPECT_EQ(tab->GetChapterIndex(), 6);
    tab->Update(true, false);
    EXPECT_EQ(tab->GetChapterIndex(), 8);
    tab->Update(true, false);
    EXPECT_EQ(tab->GetChapterIndex(), 8) << "held: stops at the end";
    EXPECT_EQ(view_.cues.size(), 4u) << "the stop sounds nothing";
    tab->Update(false, true);
    EXPECT_EQ(tab->GetChapterIndex(), 8) << "ignored until every direction is let go";
    tab->Update(false, false);
    Tap(*tab, false);
    EXPECT_EQ(tab->GetChapterIndex(), 6);
    EXPECT_EQ(Text("sysf_value_Story_4"), "mydata_adventure_stage");
    EXPECT_EQ(view_.variables["sysf_value_Story_4:ADV_Chapter_NUM"], "7");
}

TEST_F(StoryTabTest, TheScenesOfAChapterAndTheirTexts) {
    auto tab = Open(true);
    ASSERT_EQ(tab->GetScenes().size(), 3u);
    EXPECT_EQ(tab->GetScenes().front().kind, GalleryScene::kOpening) << "the opening comes first";
    EXPECT_EQ(Text("sysf_value_Story_5"), "mydata_adventure_text02");
    ASSERT_TRUE(tab->SetCursor(SoundTab::kSceneRow));
    Tap(*tab, true);
    Tap(*tab, true);
    EXPECT_EQ(tab->GetSceneIndex(), 2);
    EXPECT_EQ(Text("sysf_value_Story_5"), "mydata_adventure_chapter");
    EXPECT_EQ(Variable("ADV_Chapter_NUM"), "1");
    EXPECT_EQ(Variable("ADV_Stage_NUM"), "2");
    EXPECT_EQ(Variable("adv_sidestage"), "key:ADV_STAGE_PREFIX_P");
    Tap(*tab, true);
    EXPECT_EQ(tab->GetSceneIndex(), 0) << "a fresh press wraps";

    ASSERT_TRUE(tab->SetCursor(SoundTab::kChapterRow));
    for (int i = 0; i < 2; ++i) Tap(*tab, true);
    ASSERT_EQ(tab->GetChapterIndex(), 6);
    EXPECT_EQ(tab->GetSceneIndex(), 0) << "a new chapter starts on its first scene";
    ASSERT_EQ(tab->GetScenes().size(), 2u);
    EXPECT_EQ(tab->GetScenes().back().kind, GalleryScene::kEnding) << "the ending, once seen, comes last";
    Tap(*tab, true);
    ASSERT_EQ(tab->GetChapterIndex(), 8);
    EXPECT_EQ(Variable("ADV_Chapter_NUM"), "key:ADV_CHAPTER_PREFIX_EX") << "the extra chapter's stage";
}

TEST_F(StoryTabTest, UpFromTheChapterLeavesAndTheStaffRollHasNoValue) {
    auto tab = Open();
    EXPECT_EQ(tab->Neighbour(SoundTab::kChapterRow, MydataDirection::kUp), Mydata_TabBase::kLeaveUpward);
    EXPECT_EQ(tab->Neighbour(SoundTab::kStaffRollRow, MydataDirection::kDown), -1);
    ASSERT_TRUE(tab->SetCursor(SoundTab::kStaffRollRow));
    view_.cues.clear();
    Tap(*tab, true);
    EXPECT_TRUE(view_.cues.empty());
    EXPECT_TRUE(view_.hiddenCasts.count("arrow_right_Story_6"));
    EXPECT_TRUE(tab->SetCursor(Mydata_TabBase::kLeaveUpward));
    EXPECT_TRUE(screen_.backRequest);
    EXPECT_EQ(screen_.cursor, SoundTab::kChapterRow);
}

TEST_F(StoryTabTest, APlayedSceneBringsThePlayerBackToTheSameRowChapterAndScene) {
    {
        auto tab = Open();
        Tap(*tab, true);
        ASSERT_TRUE(tab->SetCursor(SoundTab::kSceneRow));
        tab->Decide();
        EXPECT_EQ(tab->GetStoryLeave(), SoundTab::StoryLeave::kScene);
        ASSERT_NE(tab->GetChosenScene(), nullptr);
        EXPECT_EQ(tab->GetChosenScene()->chapter, 3);
        EXPECT_EQ(view_.cues.back(), "se_sys02_decide");
    }
    EXPECT_TRUE(record_.returning);
    EXPECT_EQ(record_.chapterIndex, 2) << "kept while the scene plays";
    screen_ = GalleryScreenState{};
    auto back = Open();
    EXPECT_EQ(back->GetTabIndex(), SoundTab::kStoryTab);
    EXPECT_FALSE(screen_.tabRow) << "back in the list";
    EXPECT_EQ(screen_.cursor, SoundTab::kSceneRow);
    EXPECT_EQ(back->GetChapterIndex(), 2);
    EXPECT_EQ(back->GetSceneIndex(), 0);
    EXPECT_FALSE(record_.returning);
}

// The scene left for is named in the story's session, marked as played from the gallery: a
// stage by its position and variant and a stage dialogue's kind, the opening by its kind with
// the session's stage left as it was; leaving the gallery ends the playback.
TEST_F(StoryTabTest, TheChosenSceneIsNamedInTheStorysSession) {
    struct Case {
        int32_t chapterTaps;
        int32_t sceneTaps;
        uint16_t stageCode;
        uint8_t stageType;
        uint8_t demoKind;
    };
    const Case cases[] = {
        {0, 0, 99, 9, 1},  // the opening of chapter index 0
        {0, 2, 1, 1, 0},   // its stage P2: chapter 1, stage 2 gives (1 - 1) x 10 + (2 - 1)
        {1, 0, 20, 0, 0},  // chapter index 2, stage 1
    };
    for (const Case& c : cases) {
        GameState::Reset();
        uint8_t* bytes = GetAdventureSession()->bytes;
        bytes[0] = 99;   // a stage position from before
        bytes[4] = 9;
        bytes[9] = 1;    // the part that follows the kind
        screen_ = GalleryScreenState{};
        auto tab = Open();
        for (int32_t i = 0; i < c.chapterTaps; ++i) Tap(*tab, true);
        ASSERT_TRUE(tab->SetCursor(SoundTab::kSceneRow));
        for (int32_t i = 0; i < c.sceneTaps; ++i) Tap(*tab, true);
        tab->Decide();
        tab->WriteChosenSceneToStory();
        EXPECT_EQ(bytes[1092], 1) << "played from the gallery";
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), c.stageCode) << c.chapterTaps << " " << c.sceneTaps;
        EXPECT_EQ(bytes[4], c.stageType);
        EXPECT_EQ(bytes[8], c.demoKind);
        EXPECT_EQ(bytes[9], 0) << "its first part";
        SoundTab::ClearStoryPlayback();
        EXPECT_EQ(bytes[1092], 0);
        tab->CancelStoryLeave();
    }
    GameState::Reset();
}

TEST_F(StoryTabTest, TheStaffRollKeepsOnlyTheRow) {
    record_.chapterIndex = 3;  // left from an earlier visit
    {
        auto tab = Open();
        Tap(*tab, true);
        ASSERT_TRUE(tab->SetCursor(SoundTab::kStaffRollRow));
        tab->Decide();
        EXPECT_EQ(tab->GetStoryLeave(), SoundTab::StoryLeave::kStaffRoll);
        EXPECT_EQ(tab->GetChosenScene(), nullptr);
    }
    EXPECT_TRUE(record_.returning);
    EXPECT_EQ(record_.row, SoundTab::kStaffRollRow);
    EXPECT_EQ(record_.chapterIndex, 0) << "no scene was played: no chapter is kept";
}

// A scene the program cannot play: the page stays, takes decide again, and keeps no return.
TEST_F(StoryTabTest, ACancelledSceneKeepsNoReturn) {
    {
        auto tab = Open();
        Tap(*tab, true);
        ASSERT_TRUE(tab->SetCursor(SoundTab::kSceneRow));
        tab->Decide();
        ASSERT_EQ(tab->GetStoryLeave(), SoundTab::StoryLeave::kScene);
        tab->CancelStoryLeave();
        EXPECT_EQ(tab->GetStoryLeave(), SoundTab::StoryLeave::kNone);
        EXPECT_EQ(tab->GetChosenScene(), nullptr);
        EXPECT_FALSE(record_.returning);
        tab->Decide();
        EXPECT_EQ(tab->GetStoryLeave(), SoundTab::StoryLeave::kScene) << "decide is taken again";
        tab->CancelStoryLeave();
    }
    EXPECT_FALSE(record_.returning);
    EXPECT_EQ(record_.chapterIndex, 0) << "no scene played: the chapter is not kept";
}

// A chapter whose rows are all closed lists nothing: decide there plays nothing, and a record
// naming a chapter the story no longer opens comes back on the first.
TEST_F(StoryTabTest, NothingToPlayAndAStaleRecord) {
    links_.closed = {{3, 0}};
    links_.rows[9].clear();
    links_.rows[7].clear();
    auto tab = Open();
    EXPECT_EQ(tab->GetHighestChapter(), 0) << "only chapter index 0 is open";
    links_.closed.clear();
    tab->SetStory(&links_, false);
    links_.closed = {{3, 0}};
    Tap(*tab, true);
    ASSERT_EQ(tab->GetChapterIndex(), 2);
    EXPECT_TRUE(tab->GetScenes().empty());
    ASSERT_TRUE(tab->SetCursor(SoundTab::kSceneRow));
    view_.cues.clear();
    tab->Decide();
    EXPECT_EQ(tab->GetStoryLeave(), SoundTab::StoryLeave::kNone);
    EXPECT_TRUE(view_.cues.empty());
    tab.reset();

    record_ = {.chapterIndex = 9, .returning = true, .sceneIndex = 40, .row = 77};
    screen_ = GalleryScreenState{};
    links_.closed.clear();
    auto back = Open();
    EXPECT_EQ(back->GetChapterIndex(), 0);
    EXPECT_EQ(back->GetSceneIndex(), 0);
    EXPECT_EQ(screen_.cursor, SoundTab::kChapterRow);
}


// The voices after a character's 45 standard ones play by name: the three calls (45 to 47),
// then the numbered voices (48 and up) of the characters that have them.
TEST_F(SoundTabTest, VoicesPastTheStandardOnesPlayByName) {
    struct Case {
        int32_t character;
        int32_t voice;
        const char* name;
    };
    const Case cases[] = {
        {28, 45, "VUSK_call_CHR29"}, {28, 47, "title_call_CHR29"}, {0, 48, "V_CHR01_45"}, {27, 52, "V_CHR28_49"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tab_.SetCursor(SoundTab::kCharacterRow));
        while (tab_.GetValue(SoundTab::kCharacterRow) != c.character) Tap(true);
        ASSERT_TRUE(tab_.SetCursor(SoundTab::kVoiceRow));
        while (tab_.GetValue(SoundTab::kVoiceRow) != c.voice) Tap(true);
        sound_.voiceNames.clear();
        sound_.voices.clear();
        tab_.Decide();
        EXPECT_TRUE(sound_.voices.empty()) << c.voice;
        ASSERT_EQ(sound_.voiceNames.size(), 1u) << c.character << " " << c.voice;
        EXPECT_EQ(sound_.voiceNames[0], c.name);
    }
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kVoiceRow));
    while (tab_.GetValue(SoundTab::kVoiceRow) != 44) Tap(false);
    sound_.voiceNames.clear();
    tab_.Decide();
    EXPECT_TRUE(sound_.voiceNames.empty());
    ASSERT_FALSE(sound_.voices.empty());
    EXPECT_EQ(sound_.voices.back().number, 44u) << "the last standard voice plays by number";
}

// The first character's sheet is asked for with the page. Another character drops the sheets
// and stops its voice; the next decide asks for the new character's sheet (the second set with
// its other voices) and, while it loads, keeps the voice to play it once the sheet is in.
TEST_F(SoundTabTest, AVoiceWaitsForItsCharactersSheet) {
    ASSERT_EQ(sound_.sheets.size(), 1u);
    EXPECT_EQ(sound_.sheets[0].character, 0u);
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kCharacterRow));
    Tap(false);
    ASSERT_EQ(tab_.GetValue(SoundTab::kCharacterRow), 79);
    EXPECT_EQ(sound_.unloads, 1);
    EXPECT_EQ(sound_.voiceStops, 1);
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kVoiceRow));
    Tap(true);
    sound_.loading = true;
    tab_.Decide();
    ASSERT_EQ(sound_.sheets.size(), 2u);
    EXPECT_EQ(sound_.sheets[1].character, 39u);
    EXPECT_TRUE(sound_.sheets[1].secondSet);
    EXPECT_TRUE(sound_.voices.empty());
    EXPECT_EQ(tab_.GetPendingVoice(), 1);
    tab_.Tick();
    EXPECT_TRUE(sound_.voices.empty()) << "still loading";
    sound_.loading = false;
    tab_.Tick();
    ASSERT_EQ(sound_.voices.size(), 1u);
    EXPECT_EQ(sound_.voices[0].number, 1u);
    EXPECT_EQ(tab_.GetPendingVoice(), -1);
    tab_.Tick();
    EXPECT_EQ(sound_.voices.size(), 1u) << "played once";
    tab_.Decide();
    EXPECT_EQ(sound_.sheets.size(), 2u) << "the same character's sheet is not asked for again";
    EXPECT_EQ(sound_.voices.size(), 2u);
}

// A pending voice is dropped when the character changes before its sheet came in.
TEST_F(SoundTabTest, AnotherCharacterDropsTheWaitingVoice) {
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kCharacterRow));
    Tap(true);
    sound_.loading = true;
    tab_.Decide();
    ASSERT_EQ(tab_.GetPendingVoice(), 0);
    Tap(true);
    EXPECT_EQ(tab_.GetPendingVoice(), -1);
    sound_.loading = false;
    tab_.Tick();
    EXPECT_TRUE(sound_.voices.empty());
}

// Music brings the whole note mark in, which then loops; effects and voices flash it unless it
// is already there; going back to the tab row sends it out.
TEST(GalleryEffects, TheNoteFollowsWhatPlays) {
    FakeEffectLayers layers;
    GalleryEffects effects(layers);
    constexpr const char* kNote = GalleryEffects::kNoteLayer;
    effects.PlayNote(GalleryEffects::kNoteShort);
    EXPECT_EQ(layers.layers[kNote].animation, "in_short");
    layers.End(kNote);
    effects.UpdateNote();
    EXPECT_FALSE(layers.layers[kNote].shown) << "a flash goes once it ended";
    effects.PlayNote(GalleryEffects::kNoteMusic);
    EXPECT_EQ(layers.layers[kNote].animation, "in");
    effects.PlayNote(GalleryEffects::kNoteShort);
    EXPECT_EQ(layers.layers[kNote].animation, "in") << "a mark coming in stays";
    layers.End(kNote);
    effects.UpdateNote();
    EXPECT_EQ(layers.layers[kNote].animation, "loop");
    effects.PlayNote(GalleryEffects::kNoteShort);
    EXPECT_EQ(layers.layers[kNote].animation, "loop");
    effects.StopNote();
    EXPECT_EQ(layers.layers[kNote].animation, "out");
    layers.End(kNote);
    effects.UpdateNote();
    EXPECT_FALSE(layers.layers[kNote].shown);
}

// The emblems loop beside the sound test and the story; a replay list with replays sends them
// out, an empty one brings them in again; once the screen is left they no longer follow.
TEST(GalleryEffects, TheEmblemsGiveWayToReplays) {
    FakeEffectLayers layers;
    GalleryEffects effects(layers);
    for (const char* emblem : {GalleryEffects::kBlobEmblemLayer, GalleryEffects::kBlockEmblemLayer}) {
        layers.PlayFromStart(emblem, "in");
        layers.End(emblem);
    }
    effects.UpdateEmblems(-1);
    EXPECT_EQ(layers.layers["gumo"].animation, "loop");
    EXPECT_EQ(layers.layers["klotan"].animation, "loop");
    effects.UpdateEmblems(3);
    EXPECT_EQ(layers.layers["gumo"].animation, "out");
    layers.End("gumo");
    effects.UpdateEmblems(3);
    EXPECT_EQ(layers.layers["gumo"].animation, "out");
    effects.UpdateEmblems(0);
    EXPECT_EQ(layers.layers["gumo"].animation, "in") << "an empty list";
    layers.PlayFromStart("gumo", "out");
    layers.End("gumo");
    effects.UpdateEmblems(-1);
    EXPECT_EQ(layers.layers["gumo"].animation, "in") << "back on the sound test";
    effects.StopEmblems();
    layers.End("gumo");
    effects.UpdateEmblems(-1);
    EXPECT_EQ(layers.layers["gumo"].animation, "in");
}

// The page drives the note: music decided brings it in, the tab row sends it out.
TEST_F(SoundTabTest, DecidingMusicShowsTheNote) {
    FakeEffectLayers layers;
    GalleryEffects effects(layers);
    tab_.SetEffects(&effects);
    tab_.Decide();
    EXPECT_EQ(layers.layers[GalleryEffects::kNoteLayer].animation, "in");
    screen_.tabRow = true;
    tab_.Unfocus();
    EXPECT_EQ(layers.layers[GalleryEffects::kNoteLayer].animation, "out");
    tab_.SetEffects(nullptr);
}


// An effect played on its row stops when the cursor moves on or the rows are left.
TEST_F(SoundTabTest, AnEffectStopsWhenTheCursorLeavesItsRow) {
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kEffectRow));
    tab_.Decide();
    ASSERT_EQ(sound_.effects.size(), 1u);
    const int before = sound_.effectStops;
    ASSERT_TRUE(tab_.SetCursor(SoundTab::kCharacterRow));
    EXPECT_EQ(sound_.effectStops, before + 1);
    screen_.tabRow = true;
    tab_.Unfocus();
    EXPECT_GT(sound_.effectStops, before + 1);
}

}  // namespace
}  // namespace app::ui
