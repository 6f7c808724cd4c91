#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/match_sound_output.h"

namespace {

struct RecordingOutput : Gumo::IMatchSoundOutput {
    struct Se {
        uint32_t cue;
        uint8_t paramB;
        uint32_t argument;
        uint8_t paramA;
        uint8_t volume;
    };
    struct Voice {
        uint32_t player;
        uint8_t character;
        uint32_t voice;
        bool variant;
    };
    std::vector<Se> effects;
    std::vector<Voice> voices;
    bool voicePlaying = false;

    int32_t PlaySe(uint32_t cue, uint8_t b, uint32_t arg, uint8_t a, uint8_t volume) override {
        effects.push_back({cue, b, arg, a, volume});
        return 77;
    }
    void PlayVoice(uint32_t player, uint8_t character, uint32_t voice, bool variant) override {
        voices.push_back({player, character, voice, variant});
    }
    bool IsVoicePlaying(uint32_t) const override { return voicePlaying; }
    void StopBgm(uint32_t, uint32_t) override {}
    void PauseBgm(uint32_t, bool) override {}
    bool IsBgmReady(uint32_t) const override { return true; }
    void PlayBgmFrom(uint32_t slot, uint32_t fade, float startSeconds) override {
        slotsStarted.push_back({slot, fade});
        startTimes.push_back(startSeconds);
    }
    std::vector<std::pair<uint32_t, uint32_t>> slotsStarted;
    std::vector<float> startTimes;
};

class MatchSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        GetGameState()->gameKind = 11;
        GetGameState()->playerCount = 2;
        GetGameKindSelection()->matchSoundOn = 1;
        Gumo::SetMatchSoundOutput(&output);
        for (uint32_t p = 0; p < 4; ++p) Gumo::ClearVoiceFlag(p);
    }
    void TearDown() override {
        Gumo::SetMatchSoundOutput(nullptr);
        for (uint32_t p = 0; p < 4; ++p) Gumo::ClearVoiceFlag(p);
        if (root) {
            TaskBase::Kill(root);
            TaskManager::CollectDeadTasks();
            TaskManager::DeleteDeadTasks();
        }
    }
    // A manager with one blob player of character 7 in seat 0.
    Gumo::Manager* MakeManager() {
        root = new TaskBase(2, nullptr);
        auto* manager = new Gumo::Manager(root, 11, 2, 0);
        return manager;
    }

    RecordingOutput output;
    TaskBase* root = nullptr;
};

TEST_F(MatchSoundTest, TableEntriesCarryCueAndBothParameterBytes) {
    struct Case {
        uint32_t number, cue;
        uint8_t a, b;
    };
    for (const Case& c : {Case{0, 10, 4, 16}, Case{8, 18, 2, 2}, Case{19, 54, 102, 30}, Case{57, 9, 10, 5},
                          Case{63, 75, 10, 5}, Case{74, 144, 12, 16}}) {
        const Gumo::MatchSoundEntry& e = Gumo::GetMatchSoundEntry(c.number);
        EXPECT_EQ(e.cue, c.cue) << c.number;
        EXPECT_EQ(e.paramA, c.a) << c.number;
        EXPECT_EQ(e.paramB, c.b) << c.number;
    }
}

TEST_F(MatchSoundTest, PlaySeHandsCueParametersAndFullVolumeToTheFrontEnd) {
    EXPECT_EQ(Gumo::PlaySeForPlayer(1, 8, 5), 77);
    ASSERT_EQ(output.effects.size(), 1u);
    EXPECT_EQ(output.effects[0].cue, 18u);
    EXPECT_EQ(output.effects[0].paramB, 2);
    EXPECT_EQ(output.effects[0].paramA, 2);
    EXPECT_EQ(output.effects[0].argument, 5u);
    EXPECT_EQ(output.effects[0].volume, 127);
}

TEST_F(MatchSoundTest, TheGameKindSwitchSilencesExceptInReplayViewingAndContextThree) {
    GetGameKindSelection()->matchSoundOn = 0;
    EXPECT_FALSE(Gumo::IsMatchSoundEnabled());
    EXPECT_EQ(Gumo::PlaySe(3, 0), -1);
    EXPECT_TRUE(output.effects.empty());

    GetGameState()->link = 3;
    EXPECT_TRUE(Gumo::IsMatchSoundEnabled());
    EXPECT_EQ(Gumo::PlaySe(3, 0), 77);

    GetGameState()->link = 0;
    GetGameState()->playContext = 3;
    EXPECT_TRUE(Gumo::IsMatchSoundEnabled());
}

// The match plays a slot with the tune the scene set for it, fading in: the number it hands
// over is the fade, never a cue that would change the slot's tune.
TEST_F(MatchSoundTest, PlayingASlotStartsItsOwnTuneWithTheFade) {
    Gumo::PlayBgmSlot(2, 16);
    ASSERT_EQ(output.slotsStarted.size(), 1u);
    EXPECT_EQ(output.slotsStarted[0], (std::pair<uint32_t, uint32_t>{2, 16}));
    EXPECT_EQ(output.startTimes[0], 0.0f);
}

TEST_F(MatchSoundTest, WithoutAFrontEndNothingPlays) {
    Gumo::SetMatchSoundOutput(nullptr);
    EXPECT_EQ(Gumo::PlaySe(0, 0), -1);
    EXPECT_FALSE(Gumo::IsBgmSlotReady(0));
    EXPECT_FALSE(Gumo::IsVoicePlaying(0));
}

TEST_F(MatchSoundTest, RepeaterOfCountOnePlaysOnceAfterItsIntervalThenStops) {
    Gumo::SetVoiceLayerState(0, 4, 1, 10);
    for (int frame = 1; frame < 10; ++frame) {
        Gumo::UpdateVoiceLayers();
        EXPECT_TRUE(Gumo::IsVoicePlaying(0)) << frame;
    }
    Gumo::UpdateVoiceLayers();
    EXPECT_FALSE(Gumo::IsVoicePlaying(0));
    EXPECT_EQ(Gumo::GetVoiceRepeater(0).state & 1, 0);
}

TEST_F(MatchSoundTest, RepeaterCountsDownEvenWhenTheVoiceCannotPlay) {
    // No manager: no player exists, so nothing plays, but each turn is used up.
    Gumo::SetVoiceLayerState(2, 9, 3, 2);
    for (int frame = 0; frame < 6; ++frame) Gumo::UpdateVoiceLayers();
    EXPECT_TRUE(output.voices.empty());
    EXPECT_FALSE(Gumo::IsVoicePlaying(2));
}

TEST_F(MatchSoundTest, PlayVoiceWithoutAPlayerLeavesTheRepeaterRunning) {
    MakeManager();
    Gumo::SetVoiceLayerState(3, 2, 2, 8);
    Gumo::PlayVoice(3, 5, 0, true);
    EXPECT_TRUE(output.voices.empty());
    EXPECT_TRUE(Gumo::IsVoicePlaying(3));
    Gumo::ClearVoiceFlag(3);
    EXPECT_FALSE(Gumo::IsVoicePlaying(3));
    EXPECT_EQ(Gumo::GetVoiceRepeater(3).state >> 1, 2) << "the count stays";
}

}  // namespace
