// The gallery's sound test: stepping its rows (locked tracks and characters passed over, a
// fresh press wrapping, a held one stopping), the voice range of each character, and what
// decide plays.
#include "src/overlay/mydata/mydata_kansyou_bgm_adv_tab.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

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

}  // namespace
}  // namespace app::ui
