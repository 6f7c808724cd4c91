// Try problems played through the lesson scene as the program runs it: the scene sequence's
// lesson entry makes the lesson mode, which loads the problem's script from the game image and
// plays the lesson match on the menus' match scene; the script judges the play by the counters
// the lesson match answers and ends the problem, whose result the lesson state record and the
// problem's rank keep. The seat is played by a computer brain standing in for the person.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite/layer_controller.h"
#include "src/app/match_parts.h"
#include "src/game/blob_rules/next/next_normal_lesson.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/input/pad_reader.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/game/mode/mode_context.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/academy/gumo_academy.h"
#include "src/overlay/academy/gumo_tutorial.h"
#include "src/overlay/academy/lesson_guide_field.h"
#include "src/overlay/academy/lesson_manager.h"
#include "src/overlay/academy/lesson_play_state.h"
#include "src/overlay/academy/lesson_progress.h"
#include "src/overlay/academy/tutorial_finish_effect_task.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/overlay/gumo2p/effect/effect_2p_base.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/academy/tutorial_effect_klogumo.h"
#include "src/overlay/academy/tutorial_start_effect_task.h"
#include "src/overlay/gumo2p/menu_match_host.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo8p/menu_match_player.h"
#include "src/system/task_manager.h"
#include "src/ui/lesson/lesson_ingame_object.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/outgameobject/obj_return.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "tests/src/system/input_test_support.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "engine/text/layout_character.h"
#include "engine/text/text_layout_object.h"
#include "engine/ui/text/text_texture.h"
#include "src/ui/menu_selection_state.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_ref.h"
#include "tests/src/app/layout_screen_picture.h"
#include "tests/src/ui/outgameobject/accepted_invitation.h"

namespace lesson_try_play {

using Academy::GumoAcademy;
using Academy::LessonPlayState;

constexpr uint8_t kBlobFamily = 0;
constexpr uint8_t kMixedFamily = 1;
constexpr uint8_t kFourBlockFamily = 2;
// The lesson state's try problems come back to the try menu (menu selection mode 6).
constexpr uint32_t kTryMenuMode = 6;
constexpr uint32_t kFrameLimit = 40000;
// A seat's computer identity (bits 3 to 6 of its control word) and its levels: the blob
// level above the two flag bits, the four-block level in the low bits.
constexpr uint16_t kComputerSeat = 1u << 3;
constexpr uint16_t kBlobLevelShift = 2;
constexpr uint16_t kFourBlockFlags = 0xC000;
constexpr uint16_t kFourBlockTopLevel = 4;
// The save's try ranks: a hundred problems of each family.
constexpr size_t kTryRankBytes = 200;

// The lesson the scene sequence runs now, or null while it runs another scene.
Academy::LessonManager* CurrentLesson() { return dynamic_cast<Academy::LessonManager*>(SceneSequence::GetSceneTask()); }

// What the person at the screen does: plays with the keyboard or with a pad, and may hold the
// key or the pad button that asks a try problem for its guide.
struct PersonHands {
    bool escapePressed = false;
    bool guideKeyHeld = false;
    bool shoulderHeld = false;
    bool playsWithPad = false;
};

// The person as the lesson match reads them: the escape key, which the keyboard also reads as
// the start button, goes down for one frame whenever the test presses it.
class EscapingPerson final : public Gumo::P2P::ScreenInput {
public:
    static constexpr uint32_t kEscapeKey = 0x01;
    static constexpr uint32_t kGuideKey = 0x43;
    static constexpr uint32_t kStartButton = 0x8;
    static constexpr uint32_t kRightShoulder = 0x100;
    explicit EscapingPerson(const PersonHands& hands) : hands_(hands) {}
    uint32_t GetPadHold(uint32_t /*pad*/) const override {
        return (hands_.escapePressed ? kStartButton : 0) | (hands_.shoulderHeld ? kRightShoulder : 0);
    }
    bool IsPadRepeat(uint32_t /*pad*/, uint32_t mask) const override {
        return hands_.escapePressed && (mask & kStartButton) != 0;
    }
    // The guide key went down once; after that it is only held.
    bool IsKeyPressed(uint32_t key) const override { return hands_.escapePressed && key == kEscapeKey; }
    bool IsKeyHeld(uint32_t key) const override { return hands_.guideKeyHeld && key == kGuideKey; }
    bool UsesKeyboard(uint32_t /*pad*/) const override { return !hands_.playsWithPad; }

private:
    const PersonHands& hands_;
};

// Lends the lesson match nothing beyond its rules: no people unless asked for (the end menu
// then answers itself), no records.
class TryHost final : public Gumo::P2P::MenuMatchHost {
public:
    std::unique_ptr<Gumo::P2P::ScreenInput> MakePeople() override {
        return withPerson ? std::make_unique<EscapingPerson>(hands) : nullptr;
    }
    Gumo::P2P::MatchPartMakers GetPartMakers() override { return app::MatchPartMakers(); }
    MatchRecorder* OpenMatchRecords() override { return nullptr; }
    void StepReplayStore() override {}
    void OnReplaySaved() override {}
    void SaveResults(bool) override {}
    void RunOutReplayStore() override {}
    void CloseMatchRecords() override {}

    bool withPerson = false;
    PersonHands hands;
};

// The person's pad: a hard drop pressed and let go over and over, so that every piece drops
// where it appears.
class DroppingPad final : public Gumo::Input::IPadReader {
public:
    static constexpr uint32_t kPressFrames = 8;
    [[nodiscard]] uint32_t GetHold(uint32_t /*pad*/) const override { return 0; }
    [[nodiscard]] uint32_t GetDirectionBits(uint32_t /*pad*/) const override { return 0; }
    [[nodiscard]] uint8_t GetInjectedByte(uint32_t /*pad*/) const override { return down_ ? Gumo::Operate::kOpUp : 0; }
    void Step(uint32_t frame) { down_ = (frame / kPressFrames) % 2 == 0; }

private:
    bool down_ = false;
};

// Who plays the lesson's seat.
enum class Seat : uint8_t { kComputer, kPersonDropping };

struct TryRun {
    bool ended = false;     // the script ended the problem (its director asked to leave)
    bool fieldOver = false; // the seat's field topped out
    bool paused = false;    // the match showed its pause menu
    uint8_t result = 0;     // the program's lesson state record once the match has gone
    uint8_t rank = 0;       // the problem's rank in the save
    uint32_t menuMode = 0;  // the menu selection the lesson leaves for the menus
    uint32_t scene = 0;     // the scene the lesson scene gave way to
    bool verdictShown = false;    // the try's finish display came on
    bool verdictCleared = false;  // it showed the cleared verdict
    bool verdictLayerShown = false;  // its chosen layer was the one visible, the other hidden
    bool verdictWentOut = false;  // the match stayed until the display had gone out
    std::string picture = "unset";  // the golden's mismatch, when a picture was asked for
};

class LessonTryPlay : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        // Every problem starts never finished: ranks only rise, and the save outlives a case.
        std::fill(GetSaveLessonBlock(), GetSaveLessonBlock() + kTryRankBytes, uint8_t{0});
        MenuSelectionState::Reset();
        processBrains_ = Gumo::ModeContext::Process().thinkMakers;
        Gumo::Think::RegisterBrains();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        Academy::LessonManager::Register();
    }

    void TearDown() override {
        player_.reset();
        (void)SceneSequence::SetSceneTaskCreator(Academy::LessonManager::kScene, nullptr);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        Gumo::ModeContext::Process().thinkMakers = processBrains_;
        // The game state's reset keeps the lesson state: the next screen would open on the
        // family played here.
        Academy::WriteLessonPlayState({});
        GameState::Reset();
        LayoutScreenPicture::TearDown();
    }

    void Frame() {
        SceneSequence::Update(world_.Game());
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    // The problem chosen as the try menu chooses it, then played on the lesson scene, the
    // seat's brain at the given level, until the lesson scene has given way to the menus.
    TryRun Play(uint8_t family, uint8_t number, uint16_t level, uint32_t seed, Seat seatPlayer = Seat::kComputer) {
        player_ = std::make_unique<Gumo::P2P::MenuMatchPlayer>(host_, seed);
        LessonPlayState chosen;
        chosen.family = family;
        chosen.lessonType = lessonType_;
        chosen.number = number;
        Academy::WriteLessonPlayState(chosen);
        EXPECT_TRUE(SceneSequence::RequestScene(Academy::LessonManager::kScene));
        TryRun run;
        Academy::LessonManager* lesson = nullptr;
        for (uint32_t i = 0; i < 600 && lesson == nullptr; ++i) {
            SceneSequence::Update(world_.Game());
            lesson = CurrentLesson();
            if (lesson == nullptr) TaskManager::Execute();
        }
        EXPECT_NE(lesson, nullptr) << "the lesson scene is made";
        if (lesson == nullptr) return run;
        // The lesson mode has set the seat up; the match reads it as its scene first runs.
        GameState::PlayerSetup& seat = GameState::Get().playerSetups[0];
        if (seatPlayer == Seat::kComputer) {
            seat.control = static_cast<uint16_t>(seat.control | kComputerSeat);
            seat.gumoLevel = static_cast<uint16_t>(level << kBlobLevelShift);
            seat.klotLevel =
                static_cast<uint16_t>((seat.klotLevel & kFourBlockFlags) | std::min(level, kFourBlockTopLevel));
        }
        DroppingPad pad;
        Gumo::Input::IPadReader* previousPad = Gumo::Input::GetPadReader();
        if (seatPlayer == Seat::kPersonDropping) Gumo::Input::SetPadReader(&pad);
        GumoAcademy& director = lesson->GetMode()->GetDirector();
        TaskManager::Execute();
        for (uint32_t i = 0; i < kFrameLimit && SceneSequence::GetCurrentScene() == Academy::LessonManager::kScene; ++i) {
            // The director goes with the lesson scene.
            if (SceneSequence::GetSceneTask() == lesson) {
                if (director.IsExitRequested()) run.ended = true;
                if (SeatFieldIsOver(*lesson)) run.fieldOver = true;
                if (PauseMenuIsOpen(*lesson)) run.paused = true;
                WatchVerdict(*lesson, &run);
            }
            if (everyFrame_) everyFrame_();
            host_.hands.escapePressed = host_.withPerson && i % escapeEvery_ == escapeEvery_ - 1;
            pad.Step(i);
            Frame();
        }
        Gumo::Input::SetPadReader(previousPad);
        run.scene = SceneSequence::GetCurrentScene();
        run.result = Academy::ReadLessonPlayState().result;
        // The family's own block of ranks: the lesson state record names the family.
        run.rank = LessonProgress::ForPrimaryUser().GetLessonRank(number);
        run.menuMode = MenuSelectionState::GetMode();
        return run;
    }

    // One frame of a game object as the game step runs it: the fonts' glyphs, the object's own
    // update and its children's, then its sprites and compositions.
    void StepObject(rk::game::GameObject* object) {
        const rk::game::StepTiming timing{kFrame};
        modules_.GetFonts()->Update();
        object->Update(timing, 1);
        for (uint32_t child : object->GetChildren()) {
            if (rk::game::GameObject* made = rk::game::GameObjectHandle(child).Get()) StepObject(made);
        }
        for (rk::game::GOComponent* component : object->GetComponentList()) {
            if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
            if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
            }
        }
    }

    static bool PauseMenuIsOpen(const Academy::LessonManager& lesson) {
        const Gumo::P2P::HeadlessMatch* match = lesson.GetMode()->GetMatch();
        const Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
        return scene != nullptr && scene->IsPauseMenuShown();
    }

    static const Gumo::P2P::TutorialFinishEffectTask* FinishDisplay(const Academy::LessonManager& lesson) {
        const Gumo::P2P::HeadlessMatch* match = lesson.GetMode()->GetMatch();
        const auto* scene = match != nullptr ? dynamic_cast<const Gumo::P2P::cGumoTutorial*>(match->GetScene()) : nullptr;
        return scene != nullptr ? static_cast<const Gumo::P2P::TutorialFinishEffectTask*>(scene->GetFinishDisplay())
                                : nullptr;
    }

    // What the finish display shows while it is on, and the picture asked for once its verdict
    // has come in.
    void WatchVerdict(const Academy::LessonManager& lesson, TryRun* run) {
        using Finish = Gumo::P2P::TutorialFinishEffectTask;
        const Finish* finish = FinishDisplay(lesson);
        if (finish == nullptr) return;
        run->verdictShown = true;
        run->verdictCleared = finish->IsCleared();
        OrvaniteScenePlayer* player = finish->GetPlayer();
        if (player != nullptr) {
            const bool clearedShown = player->GetLayer(Finish::kClearedLayer).IsVisible();
            const bool failedShown = player->GetLayer(Finish::kFailedLayer).IsVisible();
            run->verdictLayerShown = clearedShown == finish->IsCleared() && failedShown != finish->IsCleared();
        }
        if (finish->GetState() == Finish::State::kOut) run->verdictWentOut = true;
        if (verdictGolden_ != nullptr && finish->GetState() == Finish::State::kLoop && run->picture == "unset") {
            DrawFrame();
            run->picture = Match(verdictGolden_);
        }
    }

    static bool SeatFieldIsOver(const Academy::LessonManager& lesson) {
        const Gumo::P2P::HeadlessMatch* match = lesson.GetMode()->GetMatch();
        const Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
        const Gumo::Manager* manager = scene != nullptr ? scene->GetManager() : nullptr;
        const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
        return player != nullptr && player->IsFieldOver();
    }

    // The person presses escape for a frame this often.
    uint32_t escapeEvery_ = 120;
    // Looks at the lesson match once a frame, before it steps.
    std::function<void()> everyFrame_;
    uint8_t lessonType_ = Academy::kLessonTypeTry;
    // The golden picture of the verdict once it has come in, when set.
    const char* verdictGolden_ = nullptr;
    TryHost host_;
    std::unique_ptr<Gumo::P2P::MenuMatchPlayer> player_;
    Gumo::Think::ThinkMakers processBrains_;
};

// The results a try records and where it leaves for: the try menu, through the main menu.
struct TryCase {
    const char* name;
    uint8_t family;
    uint8_t number;
    uint16_t level;
    uint32_t seed;
    uint8_t result;
};

class LessonTryOutcome : public LessonTryPlay, public ::testing::WithParamInterface<TryCase> {};

// Blob problem 1 asks for a 2-chain within 12 pairs: the middling brain fires one in time,
// the strongest one builds a longer chain and runs out of pairs. Four-block problem 9 asks for
// 4 lines within 20 pieces, which the brain clears; problem 1 for 2 lines within 12, which it
// does not.
TEST_P(LessonTryOutcome, TheScriptJudgesThePlayAndTheResultReachesTheTryMenu) {
    const TryCase& c = GetParam();
    const TryRun run = Play(c.family, c.number, c.level, c.seed);
    EXPECT_TRUE(run.ended) << "the script ended the problem";
    EXPECT_EQ(run.scene, SceneSequence::kSceneMainMenu);
    EXPECT_EQ(run.menuMode, kTryMenuMode);
    EXPECT_EQ(run.result, c.result) << "the try menu reads how the problem ended";
    EXPECT_EQ(run.rank, c.result) << "the problem's rank rose to its result";
    EXPECT_TRUE(run.verdictShown) << "the try ended on its finish display";
    EXPECT_EQ(run.verdictCleared, c.result == GumoAcademy::kResultCleared);
    EXPECT_TRUE(run.verdictLayerShown) << "only the verdict's own layer shows";
    EXPECT_TRUE(run.verdictWentOut) << "the match waits for the verdict to go out";
}

INSTANTIATE_TEST_SUITE_P(
    Problems, LessonTryOutcome,
    ::testing::Values(TryCase{"BlobCleared", kBlobFamily, 0, 3, 2, GumoAcademy::kResultCleared},
                      TryCase{"BlobFailed", kBlobFamily, 0, 9, 1, GumoAcademy::kResultFailed},
                      TryCase{"FourBlockCleared", kFourBlockFamily, 8, 4, 1, GumoAcademy::kResultCleared},
                      TryCase{"FourBlockFailed", kFourBlockFamily, 0, 4, 1, GumoAcademy::kResultFailed}),
    [](const ::testing::TestParamInfo<TryCase>& info) { return std::string(info.param.name); });

// A person who drops every piece where it appears tops the field out well within the pieces
// the problem allows, and its script never reaches its own end: the top-out ends the problem
// as a failure all the same, recorded and back on the try menu, in either family.
struct TopOutCase {
    const char* name;
    uint8_t family;
    uint8_t number;
};

class LessonTryTopOut : public LessonTryPlay, public ::testing::WithParamInterface<TopOutCase> {};

TEST_P(LessonTryTopOut, ATryWhosePlayerTopsOutEndsAsAFailure) {
    const TopOutCase& c = GetParam();
    const TryRun run = Play(c.family, c.number, 0, 1, Seat::kPersonDropping);
    EXPECT_TRUE(run.fieldOver) << "the person's field topped out";
    EXPECT_TRUE(run.ended) << "the top-out ended the problem";
    EXPECT_EQ(run.scene, SceneSequence::kSceneMainMenu);
    EXPECT_EQ(run.menuMode, kTryMenuMode);
    EXPECT_EQ(run.result, GumoAcademy::kResultFailed);
    EXPECT_EQ(run.rank, GumoAcademy::kResultFailed);
    EXPECT_TRUE(run.verdictShown) << "a top-out shows the failed verdict";
    EXPECT_FALSE(run.verdictCleared);
    EXPECT_TRUE(run.verdictLayerShown);
    EXPECT_TRUE(run.verdictWentOut);
}

// Four-block problem 9 allows 20 pieces, blob problem 9 twenty pairs.
INSTANTIATE_TEST_SUITE_P(Problems, LessonTryTopOut,
                         ::testing::Values(TopOutCase{"FourBlock", kFourBlockFamily, 8},
                                           TopOutCase{"Blob", kBlobFamily, 8}),
                         [](const ::testing::TestParamInfo<TopOutCase>& info) { return std::string(info.param.name); });

// A lesson (not a try problem) has no pause: the person's escape, which is also the keyboard's
// start button, leaves the lesson at once for the lesson menu it was chosen on.
TEST_F(LessonTryPlay, EscapeInALessonLeavesForTheLessonMenuWithoutAPause) {
    constexpr uint32_t kLessonMenuMode = 5;
    lessonType_ = 0;
    host_.withPerson = true;
    const TryRun run = Play(kBlobFamily, 0, 0, 1, Seat::kPersonDropping);
    EXPECT_FALSE(run.paused) << "a lesson's pause request is never answered";
    EXPECT_EQ(run.scene, SceneSequence::kSceneMainMenu);
    EXPECT_EQ(run.menuMode, kLessonMenuMode);
    EXPECT_EQ(run.result, 0) << "a lesson records no try result";
    EXPECT_FALSE(run.verdictShown) << "a lesson has no finish display";
}

// A mixed lesson opens its game on the lesson's own call, which stands until its countdown has
// run out 140 frames in (the frame its sound comes on); the lesson has no finish display.
TEST_F(LessonTryPlay, AMixedLessonOpensOnTheLessonCall) {
    lessonType_ = 0;
    host_.withPerson = true;
    escapeEvery_ = 1200;
    bool seen = false;
    bool drawn = false;
    uint32_t callFrames = 0;
    float firstCountdown = 0.0f;
    float lastCountdown = 0.0f;
    everyFrame_ = [&] {
        const auto* effect = dynamic_cast<const Gumo::P2P::TutorialEffectKlogumo*>(Gumo::Effect::Base::GetCurrent());
        const auto* call =
            effect != nullptr ? dynamic_cast<const TutorialStartEffectTask*>(effect->GetStartTask()) : nullptr;
        if (call == nullptr) return;
        if (!seen) {
            drawn = call->GetPlayer() != nullptr;
            firstCountdown = call->GetSoundCountdown();
        }
        seen = true;
        ++callFrames;
        lastCountdown = call->GetSoundCountdown();
    };
    const TryRun run = Play(kMixedFamily, 0, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    ASSERT_TRUE(seen) << "the mixed game started on the lesson call";
    EXPECT_TRUE(drawn) << "the call's layout was found";
    EXPECT_FLOAT_EQ(firstCountdown + 1.0f, TutorialStartEffectTask::kSoundCountdown) << "seen after its first frame";
    EXPECT_FLOAT_EQ(lastCountdown, 1.0f) << "its last frame ran the countdown out";
    EXPECT_EQ(callFrames, 139u);
    EXPECT_FALSE(run.verdictShown);
    EXPECT_EQ(run.menuMode, 5u) << "the lesson leaves for the lesson menu";
}

// A lesson's text comes into its window letter by letter, every letter in order, one letter
// every second frame (thirty a second), spaces taking their turn; the picture is the window
// half way through its first text.
TEST_F(LessonTryPlay, ALessonsTextComesInLetterByLetter) {
    constexpr uint32_t kFramesPerLetter = 2;
    lessonType_ = 0;
    host_.withPerson = true;
    escapeEvery_ = 1200;
    bool fed = false;
    bool inOrder = true;
    bool everyLetterShown = false;
    uint32_t letters = 0;
    uint32_t feedFrames = 0;
    uint32_t mostAFrame = 0;
    uint32_t lastShown = 0;
    std::string picture = "unset";
    everyFrame_ = [&] {
        auto* lesson = CurrentLesson();
        app::ui::LessonIngameObject* display = lesson != nullptr ? lesson->GetMode()->GetDisplay() : nullptr;
        // The lesson window and the lesson's footer step as the program's game step steps them.
        if (display != nullptr) StepObject(display);
        for (rk::game::GameObject* object : world_.Game()->GetObjects()) {
            if (object != nullptr && !object->IsKilled() && dynamic_cast<app::ui::ObjFooter*>(object) != nullptr) {
                StepObject(object);
            }
        }
        const rk::ui::TextTexture* texture = display != nullptr ? display->GetGuideTextTexture() : nullptr;
        const rk::font::TextLayoutObject* layout = texture != nullptr ? texture->GetLayout() : nullptr;
        if (layout == nullptr || everyLetterShown) return;
        rk::font::LineLayout& characters = const_cast<rk::font::TextLayoutObject*>(layout)->GetCharacterList();
        if (!characters.IsInUse() || characters.GetCharCount() == 0) return;
        letters = characters.GetCharCount();
        uint32_t shown = 0;
        for (uint32_t i = 0; i < letters; ++i) {
            const bool on = characters.GetChar(i)->GetProgress() > 0.0f;
            if (on && shown != i) inOrder = false;
            if (on) ++shown;
        }
        if (shown == 0) return;
        fed = true;
        ++feedFrames;
        mostAFrame = std::max(mostAFrame, shown - lastShown);
        lastShown = shown;
        if (picture == "unset" && shown >= letters / 2) {
            DrawFrame();
            picture = Match("lesson_text_feeding");
        }
        everyLetterShown = shown == letters;
    };
    const TryRun run = Play(kBlobFamily, 0, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    ASSERT_TRUE(fed) << "the lesson's text was fed in";
    EXPECT_TRUE(inOrder) << "no letter came before the ones ahead of it";
    EXPECT_TRUE(everyLetterShown) << "every letter came in";
    EXPECT_EQ(mostAFrame, 1u) << "one letter at a time";
    EXPECT_NEAR(static_cast<double>(feedFrames), static_cast<double>(kFramesPerLetter * (letters - 1)), 2.0)
        << "at the lesson's pace over " << letters << " letters";
    EXPECT_EQ(picture, "");
    EXPECT_EQ(run.menuMode, 5u) << "the lesson leaves for the lesson menu";
}

// The "next" mark stays away while the letters come and shows beside the finished text for as
// long as the window waits for the player.
TEST_F(LessonTryPlay, TheNextMarkShowsOnceTheLessonsTextIsIn) {
    lessonType_ = 0;
    host_.withPerson = true;
    escapeEvery_ = 1200;
    bool feeding = false;
    bool shownWhileFeeding = false;
    bool shownWhenDone = false;
    bool hiddenWhenWaiting = false;
    uint32_t framesDone = 0;
    everyFrame_ = [&] {
        auto* lesson = CurrentLesson();
        app::ui::LessonIngameObject* display = lesson != nullptr ? lesson->GetMode()->GetDisplay() : nullptr;
        if (display == nullptr) return;
        StepObject(display);
        if (!display->HasGuideTextObject() || display->IsClosed()) return;
        const rk::ui::LayerController* mark = display->GetNextArrowLayer();
        const bool visible = mark != nullptr && mark->IsVisible();
        if (!display->IsGuideTextFeedDone()) {
            feeding = true;
            framesDone = 0;
            if (display->IsNextArrowShown() || visible) shownWhileFeeding = true;
            return;
        }
        // The last letter may come in after the display's own step: the mark follows at the next.
        if (++framesDone < 2) return;
        if (display->IsNextArrowShown() && visible) shownWhenDone = true;
        else hiddenWhenWaiting = true;
    };
    (void)Play(kBlobFamily, 0, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    ASSERT_TRUE(feeding) << "the lesson's text was fed in";
    EXPECT_FALSE(shownWhileFeeding);
    EXPECT_TRUE(shownWhenDone);
    EXPECT_FALSE(hiddenWhenWaiting);
}

// The keyboard picture names the keys of the player's key set, not those of the first set:
// the second set holds on the space bar.
TEST_F(LessonTryPlay, TheKeyPictureNamesThePlayersOwnKeys) {
    test::AppInputFixture input("<InputConfig Mode=\"1\"/>\n", 0);
    constexpr uint32_t kHoldKey = 10;  // "keyboard_s6"
    std::string expected;
    ASSERT_TRUE(Input::GetKeyAssignLabel(&expected, 6, 0, 1));
    ASSERT_NE(expected, "C");
    lessonType_ = 0;
    host_.withPerson = true;
    escapeEvery_ = 1200;
    // The wide keys name fixed keys: the first of them the key of glyph 1.
    constexpr uint32_t kFirstWideKey = 12;  // "keyboard_m1"
    std::string expectedGlyph;
    ASSERT_TRUE(Input::GetKeyAssignGlyph(&expectedGlyph, 1));
    std::string shown;
    std::string shownAfterSwitch;
    std::string shownGlyph;
    everyFrame_ = [&] {
        auto* lesson = CurrentLesson();
        app::ui::LessonIngameObject* display = lesson != nullptr ? lesson->GetMode()->GetDisplay() : nullptr;
        if (display == nullptr || !shown.empty()) return;
        shown = display->GetKeyLabel(kHoldKey);
        shownGlyph = display->GetKeyLabel(kFirstWideKey);
        app::input::MsgChangeLastInputDevice keyboard(1);
        (void)display->DispatchMessage(keyboard);
        shownAfterSwitch = display->GetKeyLabel(kHoldKey);
    };
    (void)Play(kBlobFamily, 0, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shownAfterSwitch, expected);
    EXPECT_EQ(shownGlyph, expectedGlyph);
}

// Holding the guide key for a second in a problem whose guide is hidden plays the problem again
// from its start with the guide revealed; a clear then records the clear with the guide.
TEST_F(LessonTryPlay, HoldingTheGuideKeyPlaysAHiddenGuideProblemAgainWithItsGuide) {
    constexpr uint8_t kHiddenGuideProblem = 8;
    host_.withPerson = true;
    host_.hands.guideKeyHeld = true;
    escapeEvery_ = kFrameLimit + 1;
    uint32_t plays = 0;
    bool playing = false;
    bool revealedBeforeRestart = false;
    bool visibleAfterRestart = false;
    uint32_t heldFramesBeforeRestart = 0;
    everyFrame_ = [&] {
        auto* lesson = CurrentLesson();
        if (lesson == nullptr) return;
        const Gumo::P2P::HeadlessMatch* match = lesson->GetMode()->GetMatch();
        const Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
        const bool nowPlaying = scene != nullptr && scene->IsPlaying();
        if (nowPlaying && !playing) ++plays;
        if (nowPlaying && plays == 1) ++heldFramesBeforeRestart;
        if (plays == 1) revealedBeforeRestart = lesson->GetMode()->GetDirector().IsGuideRevealed();
        if (nowPlaying && plays == 2) visibleAfterRestart = lesson->GetMode()->GetDirector().IsGuideVisible();
        playing = nowPlaying;
    };
    const TryRun run = Play(kBlobFamily, kHiddenGuideProblem, 2, 1);
    everyFrame_ = nullptr;
    EXPECT_EQ(plays, 2u) << "the problem was played again once, and only once";
    EXPECT_TRUE(revealedBeforeRestart) << "the guide was revealed as the problem left play";
    EXPECT_TRUE(visibleAfterRestart) << "the restarted problem shows its guide";
    EXPECT_NEAR(static_cast<double>(heldFramesBeforeRestart), 60.0, 2.0) << "after a second of holding";
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.result, run.verdictCleared ? GumoAcademy::kResultClearedWithGuide : GumoAcademy::kResultFailed);
    EXPECT_EQ(run.menuMode, kTryMenuMode);
}

// The hint is asked for on the device the person plays with: a pad player holds the right
// shoulder, a keyboard player the guide key; the other device's hold asks for nothing.
TEST_F(LessonTryPlay, OnlyTheHintOfThePlayersOwnDeviceRevealsTheGuide) {
    constexpr uint8_t kHiddenGuideProblem = 8;
    struct Case {
        const char* name;
        bool playsWithPad;
        bool guideKeyHeld;
        bool shoulderHeld;
        bool reveals;
    };
    const Case cases[] = {
        {"pad player holding the right shoulder", true, false, true, true},
        {"pad player holding the guide key", true, true, false, false},
        {"keyboard player holding the right shoulder", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.withPerson = true;
        host_.hands = PersonHands{};
        host_.hands.playsWithPad = c.playsWithPad;
        host_.hands.guideKeyHeld = c.guideKeyHeld;
        host_.hands.shoulderHeld = c.shoulderHeld;
        escapeEvery_ = kFrameLimit + 1;
        uint32_t plays = 0;
        bool playing = false;
        bool revealed = false;
        everyFrame_ = [&] {
            auto* lesson = CurrentLesson();
            if (lesson == nullptr) return;
            const Gumo::P2P::HeadlessMatch* match = lesson->GetMode()->GetMatch();
            const Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
            const bool nowPlaying = scene != nullptr && scene->IsPlaying();
            if (nowPlaying && !playing) ++plays;
            playing = nowPlaying;
            revealed = revealed || lesson->GetMode()->GetDirector().IsGuideRevealed();
        };
        const TryRun run = Play(kBlobFamily, kHiddenGuideProblem, 2, 1);
        everyFrame_ = nullptr;
        EXPECT_EQ(revealed, c.reveals);
        EXPECT_EQ(plays, c.reveals ? 2u : 1u) << "only a revealed guide plays the problem again";
        EXPECT_TRUE(run.ended);
    }
}

// The seat's piece in play and a cell of its field, as the lesson match holds them.
const Gumo::Player::GumoPlayerBase* LessonSeat() {
    auto* lesson = CurrentLesson();
    const Gumo::P2P::HeadlessMatch* match = lesson != nullptr ? lesson->GetMode()->GetMatch() : nullptr;
    const Gumo::P2P::cGumo2P* scene = match != nullptr ? match->GetScene() : nullptr;
    const Gumo::Manager* manager = scene != nullptr ? scene->GetManager() : nullptr;
    return manager != nullptr ? manager->GetPlayerRaw(0) : nullptr;
}

bool LessonIsPlaying() {
    auto* lesson = CurrentLesson();
    const Gumo::P2P::HeadlessMatch* match = lesson != nullptr ? lesson->GetMode()->GetMatch() : nullptr;
    return match != nullptr && match->GetScene() != nullptr && match->GetScene()->IsPlaying();
}

// Blob problem 2 sets its field (two reds under a blue, beside three blues) and deals a red
// pair first; its guide marks the two cells above the reds where the pair sets off a 2-chain.
// The guide shows there while the pair falls, and each target goes once the pair lands on it;
// the chain then clears the problem. The picture is the field with the guide and the guide
// text showing the pair.
TEST_F(LessonTryPlay, ATrysGuideShowsWhereItsAnswerGoesUntilThePieceLandsThere) {
    constexpr uint8_t kGuidedProblem = 1;
    constexpr uint8_t kRed = 1;
    constexpr size_t kTargets[] = {2 + 6 * 9, 2 + 6 * 10};
    constexpr uint32_t kPictureFrame = 120;
    bool targetsRight = false;
    size_t mostSprites = 0;
    bool goneAfterShown = false;
    bool presetField = false;
    uint32_t shownFrames = 0;
    std::string picture = "unset";
    everyFrame_ = [&] {
        auto* lesson = CurrentLesson();
        const Academy::cGuideMark* mark = lesson != nullptr ? lesson->GetMode()->GetDirector().GuideMark() : nullptr;
        if (mark == nullptr || !LessonIsPlaying()) return;
        const size_t sprites = mark->CollectSprites().size();
        if (sprites > 0 && shownFrames == 0) {
            size_t targets = 0;
            for (uint8_t colour : mark->BlobTargets()) targets += colour != 0 ? 1 : 0;
            targetsRight = targets == 2 && mark->BlobTargets()[kTargets[0]] == kRed &&
                           mark->BlobTargets()[kTargets[1]] == kRed;
            const Academy::LessonGuideField field(LessonSeat());
            presetField = field.BlobColour(3, 14) == kRed && field.BlobColour(4, 14) == kRed &&
                          field.BlobColour(4, 13) == 3 && field.BlobColour(6, 13) == 3;
        }
        mostSprites = std::max(mostSprites, sprites);
        if (sprites > 0 && ++shownFrames == kPictureFrame && picture == "unset") {
            DrawFrame();
            picture = Match("lesson_try_guide");
        }
        if (shownFrames > 0 && sprites == 0) goneAfterShown = true;
    };
    const TryRun run = Play(kBlobFamily, kGuidedProblem, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    EXPECT_TRUE(presetField) << "the problem's own field";
    EXPECT_TRUE(targetsRight) << "the guide marks the two cells above the reds, in red";
    EXPECT_EQ(mostSprites, 2u) << "a target drawn on each";
    EXPECT_TRUE(goneAfterShown) << "the targets went as the pair landed on them";
    EXPECT_EQ(run.result, GumoAcademy::kResultCleared) << "the pair set off the 2-chain";
    EXPECT_EQ(picture, "");
}

// Blob problem 3 frames the cells of the four yellows its 2-chain pops in its second step: the
// frame is drawn on each, the field reports the pops in them, and the chain clears the problem
// only because it popped them all.
TEST_F(LessonTryPlay, ATrysFrameCountsTheMarkedBlobsItsChainPops) {
    constexpr uint8_t kFramedProblem = 2;
    size_t mostSprites = 0;
    uint8_t needed = 0;
    uint8_t mostHits = 0;
    everyFrame_ = [&] {
        auto* lesson = CurrentLesson();
        const Academy::cGuideFrame* frame = lesson != nullptr ? lesson->GetMode()->GetDirector().GuideFrame() : nullptr;
        if (frame == nullptr || !LessonIsPlaying()) return;
        mostSprites = std::max(mostSprites, frame->CollectSprites().size());
        needed = frame->Needed();
        mostHits = std::max(mostHits, frame->Hits());
    };
    const TryRun run = Play(kBlobFamily, kFramedProblem, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    EXPECT_EQ(needed, 4u);
    EXPECT_EQ(mostSprites, 4u) << "a frame on each marked blob";
    // The frame counts erased cells: the green that pops in the first step from the cell the
    // fallen yellow pops from in the second counts as well.
    EXPECT_EQ(mostHits, 5u) << "the field reported every pop in a framed cell, and only those";
    EXPECT_EQ(run.result, GumoAcademy::kResultCleared);
}

// Four-block problem 2 sets its two bottom rows with a gap for the square and a hole at the
// right wall, deals the square first and guides it into the gap; once it is there the guide
// goes on to its second pattern, the long piece upright in the hole. The picture is the second
// pattern, which stays shown after the long piece went elsewhere.
TEST_F(LessonTryPlay, AFourBlockTrysGuideShowsEachPieceItsPlaceInTurn) {
    constexpr uint8_t kGuidedProblem = 1;
    constexpr int32_t kSquare = 5;
    constexpr int32_t kLong = 6;
    constexpr int32_t kGarbage = 9;
    constexpr uint32_t kPictureFrame = 100;
    bool presetField = false;
    uint32_t secondFrames = 0;
    size_t firstSprites = 0;
    size_t secondSprites = 0;
    uint32_t shownFrames = 0;
    std::string picture = "unset";
    everyFrame_ = [&] {
        auto* lesson = CurrentLesson();
        const Academy::cGuideMark* mark = lesson != nullptr ? lesson->GetMode()->GetDirector().GuideMark() : nullptr;
        if (mark == nullptr || !LessonIsPlaying()) return;
        const std::vector<Academy::GuideSprite> sprites = mark->CollectSprites();
        const int32_t pattern = mark->CurrentPattern();
        if (pattern == 0 && shownFrames++ == 0) {
            firstSprites = sprites.size();
            const Academy::LessonGuideField field(LessonSeat());
            presetField = field.BlockCell(0, 0) == kGarbage && field.BlockCell(4, 0) == -1 &&
                          field.BlockCell(9, 1) == -1 && field.BlockCell(8, 1) == kGarbage;
        }
        if (pattern == 1 && ++secondFrames == kPictureFrame && picture == "unset") {
            DrawFrame();
            picture = Match("lesson_try_guide_four_block");
        }
        if (pattern == 1 && secondSprites == 0) {
            secondSprites = sprites.size();
            const Academy::LessonGuideField field(LessonSeat());
            EXPECT_EQ(field.BlockCell(4, 0), kSquare) << "the square went into the gap";
            EXPECT_EQ(field.BlockCell(5, 1), kSquare);
            EXPECT_EQ(std::count_if(sprites.begin(), sprites.end(),
                                    [](const Academy::GuideSprite& sprite) { return sprite.u == kLong * 44.0f; }),
                      4);
        }
    };
    (void)Play(kFourBlockFamily, kGuidedProblem, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    EXPECT_TRUE(presetField) << "the problem's own field";
    EXPECT_EQ(firstSprites, 4u) << "the square's four cells";
    EXPECT_EQ(secondSprites, 4u) << "then the long piece's";
    EXPECT_EQ(picture, "");
}

// A restart of a try deals the problem's own pieces again from the first: the red pair, on
// the problem's field, not the match's next colours or the ring's first shape alone; the
// seat's lesson queue deals by the script's shapes in every game.
TEST_F(LessonTryPlay, ARestartDealsTheTrysOwnPiecesAgainFromTheFirst) {
    constexpr uint8_t kGuidedProblem = 1;
    constexpr uint32_t kRestartAfterFrames = 10;
    std::vector<Gumo::Next::Piece> firstPieces;
    std::vector<bool> presetFields;
    std::vector<bool> scripted;
    uint32_t playFrames = 0;
    bool playing = false;
    bool dealt = false;
    bool restarted = false;
    everyFrame_ = [&] {
        const bool nowPlaying = LessonIsPlaying();
        if (nowPlaying && !playing) dealt = false;
        playing = nowPlaying;
        if (!nowPlaying) return;
        // The first piece of each game, once it is in play.
        const Gumo::Player::GumoPlayerBase* seat = LessonSeat();
        const Gumo::Next::Piece* piece = seat != nullptr && seat->GetNext() != nullptr ? seat->GetNext()->GetCurrentPiece() : nullptr;
        if (!dealt && piece != nullptr && piece->word != 0) {
            dealt = true;
            firstPieces.push_back(*piece);
            const Academy::LessonGuideField field(seat);
            presetFields.push_back(field.BlobColour(3, 14) == 1 && field.BlobColour(5, 14) == 3);
            const auto* queue = dynamic_cast<const Gumo::Next::NormalLesson*>(seat->GetNext());
            scripted.push_back(queue != nullptr && queue->HasScriptedShapes());
            playFrames = 0;
        }
        if (!dealt || restarted || ++playFrames < kRestartAfterFrames) return;
        auto* lesson = CurrentLesson();
        lesson->GetMode()->GetMatch()->GetScene()->RestartGameFromPlay();
        restarted = true;
    };
    const TryRun run = Play(kBlobFamily, kGuidedProblem, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    ASSERT_EQ(firstPieces.size(), 2u) << "played, restarted, played again";
    for (size_t i = 0; i < firstPieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(firstPieces[i].word, 0x201u);
        EXPECT_EQ(firstPieces[i].colour[0], 1u);
        EXPECT_EQ(firstPieces[i].colour[1], 1u);
        EXPECT_TRUE(presetFields[i]) << "on the problem's own field";
        EXPECT_TRUE(scripted[i]);
    }
    EXPECT_EQ(run.result, GumoAcademy::kResultCleared);
}

// An invitation accepted in the middle of a lesson darkens the screen over 16 frames, then the
// lesson ends without a result and hands over to the invitation, the main menu on its first
// page.
TEST_F(LessonTryPlay, AnAcceptedInvitationDarkensTheLessonAndHandsOver) {
    constexpr uint32_t kMainMenuFirstPage = 0;
    host_.withPerson = true;
    player_ = std::make_unique<Gumo::P2P::MenuMatchPlayer>(host_, 1);
    LessonPlayState chosen;
    chosen.family = kBlobFamily;
    chosen.lessonType = 0;
    Academy::WriteLessonPlayState(chosen);
    ASSERT_TRUE(SceneSequence::RequestScene(Academy::LessonManager::kScene));
    TaskRef lesson;
    bool playing = false;
    for (uint32_t i = 0; i < kFrameLimit && !playing; ++i) {
        Frame();
        auto* manager = CurrentLesson();
        if (manager == nullptr) continue;
        if (lesson.Get() == nullptr) lesson.Set(manager);
        const Gumo::P2P::HeadlessMatch* match = manager->GetMode()->GetMatch();
        playing = match != nullptr && match->GetScene() != nullptr && match->GetScene()->IsPlaying();
    }
    ASSERT_TRUE(playing);
    app::ui::test::AcceptedInvitation invitation;
    ASSERT_TRUE(invitation.IsAccepting());
    uint32_t frames = 0;
    float brightnessAtEnd = 0.0f;
    for (; frames < 200 && lesson.Get() != nullptr; ++frames) {
        brightnessAtEnd = ScreenFade::GetBrightness(0);
        Frame();
    }
    EXPECT_EQ(lesson.Get(), nullptr) << "the lesson gave way";
    EXPECT_NEAR(static_cast<double>(frames), 16.0, 2.0) << "after its fade";
    EXPECT_LT(brightnessAtEnd, 0.0f) << "the screen was darkening";
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kBlack) << "and ended black";
    EXPECT_FALSE(invitation.IsAccepting()) << "the invitation took over";
    EXPECT_EQ(MenuSelectionState::GetMode(), kMainMenuFirstPage);
    EXPECT_EQ(Academy::ReadLessonPlayState().result, 0u) << "no result recorded";
    ScreenFade::SetBrightness(0, 0.0f);
}

// The return button's layer, as far as whether the button takes input.
class ReturnButtonEar final : public rk::game::GameObject {
public:
    explicit ReturnButtonEar(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(app::ui::ObjReturn::kLayer); }
    bool DispatchMessage(rk::fnd::Message& message) override {
        if (message.GetId() != app::ui::MsgObjReturnSetEnableInput::kId) return GameObject::DispatchMessage(message);
        (static_cast<const app::ui::MsgObjReturnSetEnableInput&>(message).value ? enabled : disabled) += 1;
        return true;
    }
    uint32_t enabled = 0;
    uint32_t disabled = 0;
};

// At the start of a lesson's play the return button is made to take input, so a tap on it can
// leave; a try does not touch it.
TEST_F(LessonTryPlay, ALessonsPlayLetsTheReturnButtonTakeInput) {
    for (const uint8_t lessonType : {uint8_t{0}, Academy::kLessonTypeTry}) {
        SCOPED_TRACE(static_cast<int>(lessonType));
        lessonType_ = lessonType;
        auto* ear = new (&heap_) ReturnButtonEar(&heap_);
        world_.Game()->AddGameObject(ear);
        uint32_t enabledInPlay = 0;
        bool playing = false;
        everyFrame_ = [&] {
            auto* lesson = CurrentLesson();
            const Gumo::P2P::HeadlessMatch* match = lesson != nullptr ? lesson->GetMode()->GetMatch() : nullptr;
            const bool nowPlaying = match != nullptr && match->GetScene() != nullptr && match->GetScene()->IsPlaying();
            if (nowPlaying && !playing) enabledInPlay = ear->enabled;
            playing = playing || nowPlaying;
        };
        (void)Play(kBlobFamily, 0, 2, 1);
        everyFrame_ = nullptr;
        EXPECT_TRUE(playing);
        EXPECT_EQ(enabledInPlay > 0, lessonType != Academy::kLessonTypeTry);
        EXPECT_EQ(ear->disabled, 0u);
        ear->Kill();
    }
}

// A lesson has its footer, whose buttons advance the text, switch the automatic advance and
// leave: the footer's back leaves the lesson for the lesson menu at once. A try has no footer.
TEST_F(LessonTryPlay, ALessonsFooterBackLeavesTheLesson) {
    constexpr int32_t kFooterBack = 0;
    constexpr uint32_t kLessonMenuMode = 5;
    constexpr uint32_t kFramesToLeave = 60;
    lessonType_ = 0;
    host_.withPerson = true;
    escapeEvery_ = kFrameLimit + 1;
    bool footerSeen = false;
    uint32_t framesAfterBack = 0;
    bool tapped = false;
    everyFrame_ = [&] {
        for (const rk::game::GameObject* object : world_.Game()->GetObjects()) {
            if (object != nullptr && !object->IsKilled() && dynamic_cast<const app::ui::ObjFooter*>(object) != nullptr) {
                footerSeen = true;
            }
        }
        auto* lesson = CurrentLesson();
        if (lesson == nullptr) return;
        if (tapped) {
            ++framesAfterBack;
            return;
        }
        const Gumo::P2P::HeadlessMatch* match = lesson->GetMode()->GetMatch();
        if (match == nullptr || match->GetScene() == nullptr || !match->GetScene()->IsPlaying()) return;
        EXPECT_TRUE(lesson->GetMode()->GetDirector().OnFooterTouch(kFooterBack));
        tapped = true;
    };
    const TryRun run = Play(kBlobFamily, 0, 0, 1, Seat::kPersonDropping);
    everyFrame_ = nullptr;
    EXPECT_TRUE(footerSeen) << "the lesson shows its footer";
    ASSERT_TRUE(tapped);
    EXPECT_LT(framesAfterBack, kFramesToLeave) << "the lesson left at once";
    EXPECT_EQ(run.scene, SceneSequence::kSceneMainMenu);
    EXPECT_EQ(run.menuMode, kLessonMenuMode);
}

// The finished try as the person sees it: the blob problem's field topped out and the failed
// verdict over it, in the blob family's look.
TEST_F(LessonTryPlay, AToppedOutTryShowsTheFailedVerdict) {
    verdictGolden_ = "lesson_try_failed";
    const TryRun run = Play(kBlobFamily, 8, 0, 1, Seat::kPersonDropping);
    EXPECT_EQ(run.picture, "");
}

// The same verdict in Japanese.
TEST_F(LessonTryPlay, AToppedOutTryShowsTheFailedVerdictInJapanese) {
    modules_.Stop();
    ASSERT_TRUE(modules_.Start(world_.Game(), "ja"));
    verdictGolden_ = "lesson_try_failed_ja";
    const TryRun run = Play(kBlobFamily, 8, 0, 1, Seat::kPersonDropping);
    EXPECT_EQ(run.picture, "");
}

// A cleared four-block problem's verdict in the block families' look.
TEST_F(LessonTryPlay, AClearedTryShowsTheClearedVerdict) {
    verdictGolden_ = "lesson_try_cleared";
    const TryRun run = Play(kFourBlockFamily, 8, 4, 1);
    EXPECT_EQ(run.picture, "");
}

// A try problem pauses as a match does.
TEST_F(LessonTryPlay, EscapeInATryOpensItsPauseMenu) {
    host_.withPerson = true;
    const TryRun run = Play(kFourBlockFamily, 8, 0, 1, Seat::kPersonDropping);
    EXPECT_TRUE(run.paused);
}

}  // namespace lesson_try_play
