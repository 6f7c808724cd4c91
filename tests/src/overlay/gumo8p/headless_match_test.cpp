#include "src/overlay/gumo8p/headless_match.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/mode_context.h"
#include "src/game/think/think_registration.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/screen_input.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace {

using Gumo::P2P::HeadlessMatch;

class HeadlessMatchTest : public ::testing::Test {
protected:
    HeadlessMatchTest() { GameState::Reset(); }
};

TEST_F(HeadlessMatchTest, SceneCreatesTheMatchAndIsCurrentWhileItLives) {
    {
        HeadlessMatch match(HeadlessMatch::Setup{});
        ASSERT_NE(match.GetScene(), nullptr);
        EXPECT_EQ(Gumo::P2P::cGumo2P::GetInstance(), match.GetScene());
        for (int i = 0; i < 3; ++i) {
            match.Step();
        }
        EXPECT_TRUE(match.GetScene()->IsMatchCreated());
        EXPECT_NE(match.GetScene()->GetManager(), nullptr);
        EXPECT_EQ(Gumo::Manager::GetCurrent(), match.GetScene()->GetManager());
        EXPECT_NE(Gumo::Effect::Base::GetCurrent(), nullptr);
        EXPECT_NE(match.GetScene()->GetMode(), nullptr);
    }
    EXPECT_EQ(Gumo::P2P::cGumo2P::GetInstance(), nullptr);
    EXPECT_EQ(Gumo::Manager::GetCurrent(), nullptr);
    EXPECT_EQ(Gumo::Effect::Base::GetCurrent(), nullptr);
}

TEST_F(HeadlessMatchTest, MatchReachesPlayFromItsSeed) {
    HeadlessMatch::Setup setup;
    setup.seed = 1234;
    HeadlessMatch match(setup);
    for (int i = 0; i < 200 && match.GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
        match.Step();
    }
    EXPECT_EQ(match.GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    EXPECT_TRUE(match.GetScene()->GetManager()->IsPlaying());
}

// The screen the menus leave white: a match asked to fade brings it back to normal before its
// play begins, over the fade's frames, and fades it to black as it is left; one not asked
// leaves the brightness alone.
TEST_F(HeadlessMatchTest, AMatchAskedToFadeFadesTheScreenInBeforePlayAndOutAsItLeaves) {
    constexpr uint32_t kFadeInFrames = 16;
    constexpr uint32_t kFrameLimit = 2000;
    for (const bool fades : {true, false}) {
        SCOPED_TRACE(fades ? "asked to fade" : "not asked");
        GameState::Reset();
        ScreenFade::SetBrightness(0, ScreenFade::kWhite);
        HeadlessMatch::Setup setup;
        setup.screenFade = fades;
        HeadlessMatch match(setup);
        uint32_t fadingFrames = 0;
        for (uint32_t i = 0; i < kFrameLimit && match.GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match.Step();
            const float brightness = ScreenFade::GetBrightness(0);
            if (brightness > 0.0f && brightness < ScreenFade::kWhite) ++fadingFrames;
        }
        ASSERT_EQ(match.GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
        EXPECT_EQ(ScreenFade::GetBrightness(0), fades ? 0.0f : ScreenFade::kWhite);
        EXPECT_EQ(fadingFrames, fades ? kFadeInFrames - 1 : 0u) << "the fade-in is not one step a frame";

        Gumo::Manager* manager = match.GetScene()->GetManager();
        manager->ForceFinish();
        manager->SetEndRequest();
        ASSERT_TRUE(match.RunUntilLeft(kFrameLimit));
        EXPECT_EQ(ScreenFade::GetBrightness(0), fades ? ScreenFade::kBlack : ScreenFade::kWhite);
    }
    ScreenFade::SetBrightness(0, 0.0f);
}

}  // namespace

namespace {

// A match handed no record plays from its own copy of the process's: the player setups the
// caller filled come along, and what the match writes stays out of the process's record.
TEST_F(HeadlessMatchTest, WithoutARecordTheMatchPlaysFromItsOwnCopy) {
    GameState& process = GameState::Get();
    process.playerSetups[1].gumoLevel = 0x24;
    process.matchSettings.gameKind = Gumo::kKindFever;
    HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    HeadlessMatch match(setup);
    GameState& own = match.GetGameStateRecord();
    ASSERT_NE(&own, &GameState::Process());
    EXPECT_EQ(&GameState::Get(), &own) << "the first match on a thread stays installed";
    EXPECT_EQ(own.playerSetups[1].gumoLevel, 0x24);
    EXPECT_EQ(own.matchSettings.gameKind, Gumo::kKindNormal);
    for (int i = 0; i < 3; ++i) match.Step();
    EXPECT_EQ(GameState::Process().matchSettings.gameKind, Gumo::kKindFever);
}

}  // namespace

namespace {

// A strong computer at each seat, a match long enough for the brains to play.
struct ComputerSeats {
    static constexpr uint16_t kIdShift = 3;
    static constexpr uint16_t kLevel = 9 << 2;
    static constexpr uint32_t kSeed = 29;
    static constexpr uint32_t kFrameLimit = 12000;
};

// Every frame of a computer-versus-computer match until a field loses: the scene's state, each
// player's garbage and each field's blobs, drops and column heights.
std::vector<std::vector<uint32_t>> PlayComputers(const Gumo::ModeContext* modes) {
    HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    setup.playContext = 0;
    setup.seed = ComputerSeats::kSeed;
    setup.modeSettings = modes;
    HeadlessMatch match(setup);
    std::vector<std::vector<uint32_t>> frames;
    bool played = false;
    for (uint32_t i = 0; i < ComputerSeats::kFrameLimit; ++i) {
        match.Step();
        const bool playing = match.GetScene()->GetState() == Gumo::Main::kStatePlay;
        if (played && !playing) break;
        played = played || playing;
        std::vector<uint32_t>& words = frames.emplace_back(1, match.GetScene()->GetState());
        const Gumo::Manager* manager = match.GetScene()->GetManager();
        for (uint32_t p = 0; manager != nullptr && p < 2; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            const Gumo::Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
            if (field == nullptr) continue;
            words.push_back(player->GetOjamaTotal());
            words.push_back(field->GetBlobCount());
            words.push_back(field->GetDropCount());
            for (uint32_t column = 0; column < field->GetColumnCount(); ++column) {
                words.push_back(field->GetColumnBlobCount(column));
            }
        }
    }
    EXPECT_NE(match.GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay)) << "no field lost";
    return frames;
}

// The brains one match is given are that match's: a match played after one with brains of its
// own plays frame for frame as the same match played before it, and the process's makers stay
// as they were.
TEST_F(HeadlessMatchTest, AMatchsOwnBrainsLeaveTheNextMatchAsItWas) {
    for (uint32_t p = 0; p < 2; ++p) {
        GameState::PlayerSetup& seat = GameState::Get().playerSetups[p];
        seat.control = static_cast<uint16_t>((p + 1) << ComputerSeats::kIdShift);
        seat.gumoLevel = ComputerSeats::kLevel;
    }
    const Gumo::Think::ThinkMakers processMakers = Gumo::ModeContext::Process().thinkMakers;
    const std::vector<std::vector<uint32_t>> before = PlayComputers(nullptr);

    Gumo::ModeContext withBrains = Gumo::ModeContext::Process();
    withBrains.thinkMakers = Gumo::Think::BrainMakers();
    const std::vector<std::vector<uint32_t>> thinking = PlayComputers(&withBrains);
    EXPECT_NE(thinking, before) << "the brains played";

    const std::vector<std::vector<uint32_t>> after = PlayComputers(nullptr);
    EXPECT_EQ(Gumo::ModeContext::Process().thinkMakers.makeBlob, processMakers.makeBlob);
    ASSERT_EQ(after.size(), before.size()) << "the match lasted another number of frames";
    for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(after[i], before[i]) << "frame " << i;
}

}  // namespace

namespace {

class MatchCommandMessageTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
    }
    void TearDown() override {
        app::TrickDisp::Destroy();
        UiGameWorld::TearDown();
    }
};

// A person against a computer: settling the match stops the computer, and the command
// message over the match says the person was given the win; asking alone says nothing.
TEST_F(MatchCommandMessageTest, RetiringTheComputersShowsTheGivenWin) {
    GameState::PlayerSetup& computer = GameState::Get().playerSetups[1];
    computer.control = static_cast<uint16_t>(2 << ComputerSeats::kIdShift);
    app::TrickDisp* display = app::TrickDisp::Create(game_, &heap_);
    ASSERT_NE(display, nullptr);
    HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    HeadlessMatch match(setup);
    for (int i = 0; i < 200 && match.GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) match.Step();
    ASSERT_EQ(match.GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    Gumo::Manager* manager = match.GetScene()->GetManager();
    EXPECT_TRUE(manager->RetireComputers(true));
    EXPECT_EQ(display->GetPendingCommand(), app::TrickDisp::kNoCommand);
    EXPECT_FALSE(manager->RetireComputers(false));
    EXPECT_TRUE(manager->GetPlayerRaw(1)->IsForcedEnd());
    EXPECT_EQ(display->GetPendingCommand(), 0);
}

}  // namespace

namespace {

constexpr uint32_t kStartMask = 0x8;
constexpr uint32_t kSkipKey = 0x3F;

// The people at the screen, pressing start on the first pad or the skip key.
class PressingPeople final : public Gumo::P2P::ScreenInput {
public:
    PressingPeople(bool start, uint32_t key) : start_(start), key_(key) {}
    uint32_t GetPadHold(uint32_t pad) const override { return start_ && pad == 0 ? kStartMask : 0; }
    bool IsPadRepeat(uint32_t pad, uint32_t mask) const override {
        return start_ && pad == 0 && (mask & kStartMask) != 0;
    }
    bool IsKeyPressed(uint32_t key) const override { return key_ != 0 && key == key_; }

private:
    bool start_;
    uint32_t key_;
};

struct PressCase {
    const char* what;
    int32_t playContext;
    bool people;
    bool start;
    uint32_t key;
    uint32_t requester;
    bool computerRetired;
};

class HeadlessPressTest : public ::testing::TestWithParam<PressCase> {
protected:
    HeadlessPressTest() { GameState::Reset(); }
};

// A person against a computer: the people's presses reach the pause and skip tests of the
// match in play, and a match without people reads none.
TEST_P(HeadlessPressTest, PeoplesPressesPauseOrSettleTheMatch) {
    const PressCase& c = GetParam();
    GameState::Get().playerSetups[1].control = static_cast<uint16_t>(2 << ComputerSeats::kIdShift);
    PressingPeople people(c.start, c.key);
    HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    setup.playContext = c.playContext;
    setup.people = c.people ? &people : nullptr;
    HeadlessMatch match(setup);
    Gumo::P2P::cGumo2P* scene = match.GetScene();
    for (int i = 0; i < 200 && scene->GetState() != Gumo::Main::kStatePlay; ++i) match.Step();
    ASSERT_EQ(scene->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    EXPECT_EQ(scene->GetPauseRequester(), c.requester);
    EXPECT_EQ(scene->GetManager()->GetPlayerRaw(1)->IsForcedEnd(), c.computerRetired);
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessPressTest, ::testing::Values(
    // A free versus pauses for the seat whose pad pressed, a local versus for the pointer's.
    PressCase{"start in a free versus", Gumo::kContextVersus, true, true, 0, 1, false},
    PressCase{"start in a local versus", Gumo::kContextLocalVersus, true, true, 0, 1, false},
    PressCase{"the skip key", Gumo::kContextLocalVersus, true, false, kSkipKey, 0, true},
    PressCase{"nothing pressed", Gumo::kContextLocalVersus, true, false, 0, 0, false},
    PressCase{"nobody at the screen", Gumo::kContextLocalVersus, false, false, 0, 0, false}),
    [](const ::testing::TestParamInfo<PressCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name) if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
