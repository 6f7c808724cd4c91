// The options screen's sound tab: how kept volumes show as levels, steps that are heard at
// once and never wrap, and what is kept, put back or reported when the list is left.
#include "src/overlay/mydata/mydata_option_audio_tab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using app::ui::OptionScreenState;
using app::ui::OptionView;
using namespace app::ui::MydataOptionTab;
using Tab = MydataOption_AudioTab;

class AudioView final : public OptionView {
public:
    void SetText(const char*, const char*) override {}
    void SetLiteral(const char* element, std::string_view text) override {
        if (std::string_view(element) == "sysf_level_Audio_1") musicLevel = text;
    }
    void SetCastVisible(const char*, const char* cast, bool visible) override {
        if (std::string_view(cast) == "level_on_Audio_1_8") lastMusicSegment = visible;
    }
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char*, const char*) override {}
    void Cue(const char*) override { ++cues; }
    std::string musicLevel;
    bool lastMusicSegment = false;
    int cues = 0;
};

// config.ini's audio record and the sound categories, in memory.
class MemoryAudio final : public AudioSettings {
public:
    [[nodiscard]] Platform::AudioConfig Read() const override { return kept; }
    bool Write(const Platform::AudioConfig& config) override {
        ++writes;
        if (writable) kept = config;
        return writable;
    }
    void Apply(uint32_t category, float volume) override { heard[category] = volume; }
    void LoadVoicePreview() override { sheetLoaded = true; }
    void PlayVoicePreview() override {
        ++voicesPlayed;
        voiceVolumeHeard = heard[Tab::kVoiceCategory];
    }
    void EndVoicePreview() override { sheetLoaded = false; }
    [[nodiscard]] bool IsVoicePreviewPlaying() const override { return voiceStillHeard; }
    Platform::AudioConfig kept;
    bool voiceStillHeard = false;
    bool sheetLoaded = false;
    int voicesPlayed = 0;
    float voiceVolumeHeard = -1.0f;
    bool writable = true;
    int writes = 0;
    float heard[3] = {-1.0f, -1.0f, -1.0f};
};

struct LevelCase {
    float volume;
    int32_t rowValue;
};
class AudioLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AudioLevelTest, AVolumeShowsTheLevelAtOrBelowIt) { EXPECT_EQ(Tab::RowValueOf(GetParam().volume), GetParam().rowValue); }

INSTANTIATE_TEST_SUITE_P(
    Table, AudioLevelTest,
    ::testing::Values(LevelCase{0.0f, 10}, LevelCase{0.5f, 14}, LevelCase{1.0f, 19}, LevelCase{1.0f / 9.0f, 11},
                      LevelCase{5.0f / 9.0f, 15}, LevelCase{8.0f / 9.0f, 18}, LevelCase{0.99f, 18},
                      // Out of range or no number at all: clamped, or full.
                      LevelCase{2.0f, 19}, LevelCase{-0.5f, 10}, LevelCase{std::numeric_limits<float>::quiet_NaN(), 19},
                      LevelCase{std::numeric_limits<float>::infinity(), 19}));

TEST(AudioLevelTest, EveryLevelComesBackFromItsVolume) {
    for (int32_t value = 10; value <= 19; ++value) {
        EXPECT_EQ(Tab::RowValueOf(Tab::VolumeOf(value)), value) << value;
    }
    EXPECT_FLOAT_EQ(Tab::VolumeOf(15), 5.0f / 9.0f);
    EXPECT_FLOAT_EQ(Tab::VolumeOf(10), 0.0f);
    EXPECT_FLOAT_EQ(Tab::VolumeOf(19), 1.0f);
}

class AudioTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio_.kept.BGMVolume = 0.5f;
        audio_.kept.SFXVolume = 1.0f;
        audio_.kept.VOVolume = 0.0f;
        tab_.Enter();
        screen_.tabRow = false;
        tab_.Focus();
    }
    void Tap(bool right) {
        tab_.Update(right, !right);
        tab_.Update(false, false);
    }
    OptionScreenState screen_;
    AudioView view_;
    MemoryAudio audio_;
    Tab tab_{screen_, view_, audio_};
};

TEST_F(AudioTabTest, TheRowsShowTheKeptVolumes) {
    EXPECT_EQ(tab_.GetRow(Tab::kVoiceRow).value, 10);
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 14);
    EXPECT_EQ(tab_.GetRow(Tab::kEffectsRow).value, 19);
    EXPECT_EQ(view_.musicLevel, "4");
}

// A tap on a bar sets the level under the pointer and is heard at once; a drag follows the
// pointer only while the button is held; the OK item and the modes that only move onto a bar
// change nothing.
TEST_F(AudioTabTest, ThePointerSetsAndDragsABar) {
    constexpr float kStep = (Tab::kSliderRight - Tab::kSliderLeft) / Tab::kSliderSteps;
    const float level7 = Tab::kSliderLeft + 7.0f * kStep;
    ASSERT_TRUE(tab_.SetCursor(Tab::kMusicRow));
    tab_.OnPointer(Tab::kMusicRow, kPointerEnter, {level7, true});
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 14) << "moving onto the bar sets nothing";
    tab_.OnPointer(Tab::kMusicRow, kPointerClick, {level7, false});
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 17);
    EXPECT_FLOAT_EQ(audio_.heard[Tab::kMusicCategory], 7.0f / 9.0f);
    EXPECT_EQ(view_.musicLevel, "7");
    EXPECT_TRUE(screen_.unsavedChanges);
    tab_.OnPointer(Tab::kMusicRow, kPointerDrag, {Tab::kSliderLeft, false});
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 17) << "no drag without the button";
    tab_.OnPointer(Tab::kMusicRow, kPointerDrag, {Tab::kSliderLeft, true});
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 10);
    EXPECT_FLOAT_EQ(audio_.heard[Tab::kMusicCategory], 0.0f);
    tab_.OnPointer(tab_.GetOkItem(), kPointerClick, {Tab::kSliderRight, false});
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 10);
    EXPECT_EQ(audio_.writes, 0) << "nothing is kept before OK";
}

// One step right from a kept 0.5 gives level 5, heard at once in the music's category.
TEST_F(AudioTabTest, AStepIsHeardAtOnce) {
    ASSERT_TRUE(tab_.SetCursor(Tab::kMusicRow));
    const int cues = view_.cues;
    Tap(true);
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 15);
    EXPECT_FLOAT_EQ(audio_.heard[Tab::kMusicCategory], 5.0f / 9.0f);
    EXPECT_EQ(view_.musicLevel, "5");
    EXPECT_EQ(view_.cues, cues + 1);
    EXPECT_TRUE(screen_.unsavedChanges);
    EXPECT_EQ(audio_.writes, 0) << "nothing is kept before OK";
}

// At level 9 right stays there without a sound and locks until every key is let go; the
// bar never wraps round, not even on a fresh press.
TEST_F(AudioTabTest, TheBarsStopAtTheirEnds) {
    ASSERT_TRUE(tab_.SetCursor(Tab::kEffectsRow));
    const int cues = view_.cues;
    tab_.Update(true, false);
    EXPECT_EQ(tab_.GetRow(Tab::kEffectsRow).value, 19);
    EXPECT_EQ(view_.cues, cues);
    EXPECT_TRUE(screen_.stepLock);
    tab_.Update(false, true);
    EXPECT_EQ(tab_.GetRow(Tab::kEffectsRow).value, 19) << "locked until released";
    tab_.Update(false, false);
    Tap(true);
    EXPECT_EQ(tab_.GetRow(Tab::kEffectsRow).value, 19);
    ASSERT_TRUE(tab_.SetCursor(Tab::kVoiceRow));
    Tap(false);
    EXPECT_EQ(tab_.GetRow(Tab::kVoiceRow).value, 10) << "silence is the other end";
}

// The voice bar is heard through the player's character: its sheet is asked for while the
// tab shows, each step of the voice bar (not the others) plays the voice at the new volume,
// a tap while the voice is still heard is silent, and leaving the tab drops the sheet.
TEST_F(AudioTabTest, AStepOfTheVoiceBarPlaysAVoiceAtTheNewVolume) {
    EXPECT_TRUE(audio_.sheetLoaded);
    ASSERT_TRUE(tab_.SetCursor(Tab::kMusicRow));
    Tap(true);
    EXPECT_EQ(audio_.voicesPlayed, 0);
    ASSERT_TRUE(tab_.SetCursor(Tab::kVoiceRow));
    Tap(false);
    EXPECT_EQ(audio_.voicesPlayed, 0) << "a step that stays at the end is not heard";
    Tap(true);
    Tap(true);
    EXPECT_EQ(audio_.voicesPlayed, 2);
    EXPECT_FLOAT_EQ(audio_.voiceVolumeHeard, 2.0f / 9.0f);
    const float level4 = Tab::kSliderLeft + 4.0f * (Tab::kSliderRight - Tab::kSliderLeft) / Tab::kSliderSteps;
    tab_.OnPointer(Tab::kVoiceRow, kPointerClick, {level4, false});
    EXPECT_EQ(audio_.voicesPlayed, 3);
    // A tap while the voice is still heard sets the bar silently; a drag is heard.
    audio_.voiceStillHeard = true;
    const int cues = view_.cues;
    tab_.OnPointer(Tab::kVoiceRow, kPointerClick, {Tab::kSliderRight, false});
    EXPECT_EQ(tab_.GetRow(Tab::kVoiceRow).value, 19);
    EXPECT_FLOAT_EQ(audio_.heard[Tab::kVoiceCategory], 1.0f);
    EXPECT_EQ(audio_.voicesPlayed, 3);
    EXPECT_EQ(view_.cues, cues);
    tab_.OnPointer(Tab::kVoiceRow, kPointerDrag, {level4, true});
    EXPECT_EQ(audio_.voicesPlayed, 4);
    EXPECT_EQ(view_.cues, cues + 1);
    tab_.Leave();
    EXPECT_FALSE(audio_.sheetLoaded);
}

// Leaving the list without OK puts back what was kept, in the rows and in what is heard.
TEST_F(AudioTabTest, LeavingWithoutSavingPutsTheKeptVolumesBack) {
    ASSERT_TRUE(tab_.SetCursor(Tab::kMusicRow));
    Tap(false);
    Tap(false);
    EXPECT_FLOAT_EQ(audio_.heard[Tab::kMusicCategory], 2.0f / 9.0f);
    screen_.tabRow = true;
    tab_.Unfocus();
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 14);
    EXPECT_FLOAT_EQ(audio_.heard[Tab::kMusicCategory], 0.5f);
    EXPECT_EQ(audio_.writes, 0);
}

// OK with a change asks for the saving message, whose commit writes config.ini once; a
// write that fails says so and keeps the change to try again.
TEST_F(AudioTabTest, OkKeepsTheVolumesAndAFailedWriteIsReported) {
    ASSERT_TRUE(tab_.SetCursor(Tab::kVoiceRow));
    Tap(true);
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    ASSERT_EQ(screen_.popupRequest, app::ui::kPopupSaving);

    audio_.writable = false;
    EXPECT_FALSE(tab_.CommitValues());
    EXPECT_TRUE(screen_.saveFailed);
    EXPECT_TRUE(screen_.unsavedChanges);
    EXPECT_FLOAT_EQ(audio_.kept.VOVolume, 0.0f);

    audio_.writable = true;
    screen_.saveFailed = false;
    EXPECT_TRUE(tab_.CommitValues());
    EXPECT_FALSE(screen_.saveFailed);
    EXPECT_FLOAT_EQ(audio_.kept.VOVolume, 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(audio_.kept.BGMVolume, 0.5f) << "an untouched bar keeps its exact volume";
    EXPECT_EQ(audio_.writes, 2);
}

TEST_F(AudioTabTest, OkWithoutAChangeWritesNothing) {
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupNothingChanged);
    EXPECT_EQ(audio_.writes, 0);
}

// The reset puts every bar at full and writes config.ini at once, before the saving message.
TEST_F(AudioTabTest, TheResetKeepsFullVolumesAtOnce) {
    tab_.OnAction(2);
    EXPECT_EQ(audio_.writes, 1);
    EXPECT_FLOAT_EQ(audio_.kept.BGMVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio_.kept.VOVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio_.heard[Tab::kVoiceCategory], 1.0f);
    EXPECT_EQ(tab_.GetRow(Tab::kMusicRow).value, 19);
    EXPECT_TRUE(view_.lastMusicSegment);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupSaving);
}

}  // namespace
