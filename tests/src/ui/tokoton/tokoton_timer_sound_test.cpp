#include "src/ui/tokoton/tokoton_timer_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/rules/game_kind.h"

namespace {

using app::ui::tokoton::TimerCuePlayer;
using app::ui::tokoton::TokotonTimerSound;

// Plays every cue at once and lets a test say when the last one has ended.
class RecordingCues final : public TimerCuePlayer {
public:
    uint32_t PlayCue(const char* cue) override {
        played.emplace_back(cue);
        playing = true;
        return static_cast<uint32_t>(played.size());
    }
    [[nodiscard]] bool IsCuePlaying(uint32_t playId) const override {
        return playing && playId == static_cast<uint32_t>(played.size());
    }
    std::vector<std::string> played;
    bool playing = false;
};

// The danger look, then a tick per second of time left (each tick ending before the next
// frame asks), then the frames after the time ran out.
std::vector<std::string> PlayLastSeconds(int32_t kind, bool withSound, uint32_t secondsLeft) {
    RecordingCues cues;
    TokotonTimerSound sound;
    TimerCuePlayer* player = withSound ? &cues : nullptr;
    sound.Start(kind, player);
    for (uint32_t left = secondsLeft; left > 0; --left) {
        sound.Update(kind, true, true, player);  // the tick still sounds: nothing new
        cues.playing = false;
        sound.Update(kind, true, left > 1, player);
    }
    for (int frame = 0; frame < 3; ++frame) {
        cues.playing = false;
        sound.Update(kind, true, false, player);
    }
    return cues.played;
}

TEST(TokotonTimerSound, TicksUntilTheTimeIsUpThenSoundsZeroOnce) {
    const std::string tick = TokotonTimerSound::kTickCue;
    const std::string zero = TokotonTimerSound::kZeroCue;
    struct Case {
        const char* name;
        int32_t kind;
        bool withSound;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"ultra", Gumo::kKindTimeAttack, true, {tick, tick, tick, zero}},
        {"normal", Gumo::kKindNormal, true, {tick, tick, tick, zero}},
        {"small", Gumo::kKindSmall, true, {tick, tick, tick, zero}},
        {"fever has no tick", Gumo::kKindFever, true, {}},
        {"marathon has no tick", Gumo::kKindMarathon, true, {}},
        {"40 lines has no tick", Gumo::kKindLineRace, true, {}},
        {"the sound switched off", Gumo::kKindTimeAttack, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayLastSeconds(c.kind, c.withSound, 3), c.heard) << c.name;
    }
}

TEST(TokotonTimerSound, WaitsWhileTheTickSoundsOrTheMatchIsNotInPlay) {
    RecordingCues cues;
    TokotonTimerSound sound;
    sound.Update(Gumo::kKindNormal, true, true, &cues);
    EXPECT_TRUE(cues.played.empty()) << "no tick before the danger look";
    sound.Start(Gumo::kKindNormal, &cues);
    ASSERT_EQ(cues.played.size(), 1u);
    EXPECT_TRUE(sound.IsTicking());
    sound.Update(Gumo::kKindNormal, true, true, &cues);
    EXPECT_EQ(cues.played.size(), 1u) << "the first tick still sounds";
    cues.playing = false;
    sound.Update(Gumo::kKindNormal, false, false, &cues);
    EXPECT_EQ(cues.played.size(), 1u) << "a paused or ended match hears nothing new";
    EXPECT_TRUE(sound.IsTicking());
    sound.Update(Gumo::kKindNormal, true, false, &cues);
    EXPECT_EQ(cues.played.back(), TokotonTimerSound::kZeroCue);
    EXPECT_FALSE(sound.IsTicking());
    sound.Update(Gumo::kKindNormal, true, false, &cues);
    EXPECT_EQ(cues.played.size(), 2u) << "the zero cue sounds once";
}

}  // namespace
