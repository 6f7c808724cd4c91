#include "src/overlay/academy/gumo_tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/resource/resource_manager.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/mode/tutorial.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/academy/klogumo_tutorial.h"
#include "src/overlay/academy/lesson_play_state.h"
#include "src/game/scene_sequence.h"
#include "src/overlay/academy/tutorial_bg.h"
#include "src/overlay/academy/tutorial_effect_klogumo.h"
#include "src/overlay/academy/tutorial_finish_effect_task.h"
#include "src/overlay/academy/tutorial_start_effect_task.h"
#include "src/overlay/gumo2p/bg/bg_2p.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/game/param/resource_fixture.h"

namespace Gumo::P2P {
namespace {

constexpr int32_t kBlobLessonKind = 0;
constexpr int32_t kMixedLessonKind = 9;
constexpr int32_t kFourBlockLessonKind = 12;
constexpr int32_t kLessonContext = 7;
constexpr int32_t kMenuMatchContext = 1;
constexpr uint32_t kFrameLimit = 3000;
// The match events as the script's phases number them.
constexpr uint32_t kEventSetUp = 0;
constexpr uint32_t kEventPlayStart = 2;
constexpr uint32_t kEventFallStart = 3;
constexpr uint32_t kEventLanding = 4;

class RecordingScriptOwner final : public Gumo::TutorialScriptOwner {
public:
    void RunPhaseFrom(uint32_t phase, uint8_t /*value*/) override { phases.push_back(phase); }
    [[nodiscard]] bool Saw(uint32_t phase) const { return std::find(phases.begin(), phases.end(), phase) != phases.end(); }
    std::vector<uint32_t> phases;
};

// The lesson mode as the scene asks it for the problem's verdict.
class VerdictOwner final : public Gumo::TutorialScriptOwner, public LessonVerdict {
public:
    void RunPhaseFrom(uint32_t /*phase*/, uint8_t /*value*/) override {}
    [[nodiscard]] bool IsTryProblem() const override { return isTry; }
    [[nodiscard]] bool IsProblemCleared() const override { return cleared; }
    [[nodiscard]] uint8_t GetProblemFamily() const override { return 0; }
    bool isTry = true;
    bool cleared = false;
};

// With a resource manager as the program has one, which logs the pictures the scene asks for.
class LessonMatchTest : public app::rfl::test::ResourceFixture {
protected:
    void Start(int32_t playContext, int32_t gameKind = kBlobLessonKind, bool displays = false) {
        record_ = MakeMatchRecord();
        // A stage the lessons never show: the lesson's background is its own whatever is named.
        record_->matchSettings.stageId = kNamedStage;
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = playContext;
        setup.playerCount = 1;
        setup.displays = displays;
        setup.gameState = record_.get();
        setup.partMakers.lessonScene = &cGumoTutorial::Make;
        match_ = std::make_unique<HeadlessMatch>(setup);
    }
    // Steps until the owner has seen the event or the frame limit.
    void StepUntil(const RecordingScriptOwner& owner, uint32_t phase) {
        for (uint32_t i = 0; i < kFrameLimit && !owner.Saw(phase); ++i) match_->Step();
    }

    static constexpr int32_t kNamedStage = 10;

    void TearDown() override {
        match_.reset();
        ResourceFixture::TearDown();
    }

    // Declared first: the match goes before the owner its tutorial reports to.
    RecordingScriptOwner owner_;
    std::unique_ptr<GameState> record_;
    std::unique_ptr<HeadlessMatch> match_;
};

TEST_F(LessonMatchTest, ALessonPlaysOnTheLessonSceneAndItsEventsReachTheScript) {
    Start(kLessonContext);
    ASSERT_NE(dynamic_cast<cGumoTutorial*>(match_->GetScene()), nullptr);
    Gumo::Tutorial* tutorial = match_->GetModeContext().tutorial;
    ASSERT_NE(tutorial, nullptr) << "the lesson scene registers its tutorial";
    EXPECT_TRUE(match_->HasTutorial());
    tutorial->SetOwner(&owner_);
    // The sequence's own events and the field's (a pair starts to fall, then lands).
    StepUntil(owner_, kEventLanding);
    EXPECT_TRUE(owner_.Saw(kEventSetUp));
    EXPECT_TRUE(owner_.Saw(kEventPlayStart));
    EXPECT_TRUE(owner_.Saw(kEventFallStart));
    EXPECT_TRUE(owner_.Saw(kEventLanding));
    const auto setUp = std::find(owner_.phases.begin(), owner_.phases.end(), kEventSetUp);
    const auto playStart = std::find(owner_.phases.begin(), owner_.phases.end(), kEventPlayStart);
    EXPECT_LT(setUp, playStart) << "play starts after the game's set-up";
    tutorial->SetOwner(nullptr);
}

// Whatever the save chose for the game kind's music, a lesson plays the lesson tune alone.
TEST_F(LessonMatchTest, ALessonPlaysTheLessonTune) {
    Start(kLessonContext);
    int32_t slot0 = 0;
    int32_t slot4 = 0;
    int32_t third = 0;
    ASSERT_TRUE(match_->GetScene()->GetBgmSelection(&slot0, &slot4, &third));
    EXPECT_EQ(slot0, cGumoTutorial::kLessonBgm);
    EXPECT_EQ(slot4, -1);
    EXPECT_EQ(third, -1);
}

TEST_F(LessonMatchTest, AMatchOfTheMenusPlaysOnItsOwnSceneWithoutATutorial) {
    Start(kMenuMatchContext);
    ASSERT_NE(match_->GetScene(), nullptr);
    EXPECT_EQ(dynamic_cast<cGumoTutorial*>(match_->GetScene()), nullptr);
    EXPECT_EQ(match_->GetModeContext().tutorial, nullptr);
    EXPECT_FALSE(match_->HasTutorial());
}

// A try's game ends on the verdict the lesson mode gives; the match waits until it has gone. A
// verdict whose layout cannot be shown (none is loaded here) goes at once rather than hold the
// match for good. A lesson shows no verdict.
TEST_F(LessonMatchTest, ATrysGameEndsOnItsVerdictAndTheMatchWaitsForIt) {
    struct Case {
        bool isTry;
        bool cleared;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        Start(kLessonContext);
        auto* scene = dynamic_cast<cGumoTutorial*>(match_->GetScene());
        ASSERT_NE(scene, nullptr);
        VerdictOwner owner;
        owner.isTry = c.isTry;
        owner.cleared = c.cleared;
        match_->GetModeContext().tutorial->SetOwner(&owner);
        scene->ShowMatchResultFonts();
        const auto* verdict = static_cast<const TutorialFinishEffectTask*>(scene->GetFinishDisplay());
        if (!c.isTry) {
            EXPECT_EQ(verdict, nullptr) << "a lesson has no verdict";
            EXPECT_TRUE(scene->IsFinishDisplayDone());
        } else {
            ASSERT_NE(verdict, nullptr);
            EXPECT_EQ(verdict->IsCleared(), c.cleared);
            EXPECT_FALSE(scene->IsFinishDisplayDone()) << "the match waits for the verdict";
            scene->ShowMatchResultFonts();
            EXPECT_EQ(scene->GetFinishDisplay(), verdict) << "one verdict a game";
            for (uint32_t i = 0; i < 3 && !scene->IsFinishDisplayDone(); ++i) match_->Step();
            EXPECT_TRUE(scene->IsFinishDisplayDone()) << "a verdict without its layout does not hold the match";
        }
        match_->GetModeContext().tutorial->SetOwner(nullptr);
        match_.reset();
    }
}

// Every lesson family plays on a lesson scene of its own kind, registers its tutorial, plays
// the lesson tune and shows the lessons' own stage, whatever the match settings name.
TEST_F(LessonMatchTest, EveryFamilysLessonSceneHasTheLessonsTuneAndBackground) {
    struct Case {
        const char* name;
        int32_t gameKind;
        bool mixed;
    };
    for (const Case c : {Case{"blob", kBlobLessonKind, false}, Case{"four-block", kFourBlockLessonKind, false},
                         Case{"mixed", kMixedLessonKind, true}}) {
        SCOPED_TRACE(c.name);
        Start(kLessonContext, c.gameKind, true);
        cGumo2P* scene = match_->GetScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(dynamic_cast<cKloGumoTutorial*>(scene) != nullptr, c.mixed);
        EXPECT_EQ(dynamic_cast<cGumoTutorial*>(scene) != nullptr, !c.mixed);
        EXPECT_NE(match_->GetModeContext().tutorial, nullptr) << "the scene registers its tutorial";
        int32_t slot0 = 0;
        int32_t slot4 = 0;
        int32_t third = 0;
        ASSERT_TRUE(scene->GetBgmSelection(&slot0, &slot4, &third));
        EXPECT_EQ(slot0, cGumoTutorial::kLessonBgm);
        EXPECT_EQ(slot4, -1);
        EXPECT_EQ(third, -1);
        for (uint32_t i = 0; i < kFrameLimit && Bg2P::GetCurrent() == nullptr; ++i) match_->Step();
        const Bg2P* background = Bg2P::GetCurrent();
        ASSERT_NE(background, nullptr);
        EXPECT_NE(dynamic_cast<const cTutorialBG*>(background), nullptr);
        EXPECT_EQ(background->GetStageId(), cTutorialBG::kLessonStage);
        EXPECT_NE(background->GetBackground(), nullptr);
        match_.reset();
    }
}

// A lesson's field, blob or mixed, stands on the lesson's own back plate, never on the
// character's field picture the match would show, and draws with the lessons' skins. The test
// image holds no textures, so every picture the scene asks for is logged as missing, which
// names what it asked for.
TEST_F(LessonMatchTest, TheLessonFieldStandsOnTheLessonsOwnBackPlate) {
    constexpr int32_t kLessonSkin = 9;
    struct Case {
        const char* name;
        int32_t gameKind;
    };
    for (const Case c : {Case{"blob", kBlobLessonKind}, Case{"mixed", kMixedLessonKind}}) {
        SCOPED_TRACE(c.name);
        rk::fnd::ResourceManager* resources = manager;
        resources->ClearMissingNames();
        Start(kLessonContext, c.gameKind, true);
        // The scene takes its pictures as its game begins, the field well first. The log names
        // each as its type and name.
        const auto askedFor = [&](const std::string& name) {
            const std::vector<std::string> names = resources->GetMissingNames();
            return std::any_of(names.begin(), names.end(), [&](const std::string& entry) {
                return entry.size() > name.size() &&
                       entry.compare(entry.size() - name.size() - 1, std::string::npos, " " + name) == 0;
            });
        };
        for (uint32_t i = 0; i < kFrameLimit && !askedFor("field_well"); ++i) match_->Step();
        ASSERT_TRUE(askedFor("field_well"));
        EXPECT_TRUE(askedFor(cGumoTutorial::kLessonFieldBackground));
        for (const std::string& entry : resources->GetMissingNames()) {
            EXPECT_EQ(entry.find(" field_c"), std::string::npos) << entry;
        }
        EXPECT_NE(match_->GetScene()->GetFieldPlate(0), nullptr) << "a missing picture leaves an empty texture";
        EXPECT_EQ(match_->GetScene()->GetSkinState().GetSkin(), kLessonSkin);
        EXPECT_EQ(match_->GetScene()->GetLoadedBlockSkin(), kLessonSkin);
        match_.reset();
    }
}

// The blob lesson scene loads the guides' pictures with its match: the guide mark's and the
// guide text's of the family (the blob text in the colour filter's look) and the hint frame.
TEST_F(LessonMatchTest, TheGuidesPicturesFollowTheFamilyAndTheColourFilter) {
    struct Case {
        uint8_t family;
        bool filterOn;
        uint32_t filterType;
        const char* mark;
        const char* text;
    };
    const Case cases[] = {
        {0, false, 2, "lesson_guide_gumo", "lesson_guide_text_gumo"},
        {0, true, 0, "lesson_guide_gumo", "lesson_guide_text_gumo"},
        {0, true, 2, "lesson_guide_gumo", "lesson_guide_text_gumo_cvd2"},
        {0, true, 3, "lesson_guide_gumo", "lesson_guide_text_gumo_cvd3"},
        {2, true, 2, "lesson_guide_klot", "lesson_guide_text_klot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(cGumoTutorial::GuideTextureName(c.family), c.mark);
        EXPECT_EQ(cGumoTutorial::GuideTextTextureName(c.family, c.filterOn, c.filterType), c.text);
    }
    rk::fnd::ResourceManager* resources = manager;
    resources->ClearMissingNames();
    Start(kLessonContext, kBlobLessonKind, true);
    auto* scene = dynamic_cast<cGumoTutorial*>(match_->GetScene());
    ASSERT_NE(scene, nullptr);
    for (uint32_t i = 0; i < kFrameLimit && scene->GetGuideTexture() == nullptr; ++i) match_->Step();
    EXPECT_NE(scene->GetGuideTexture(), nullptr) << "a missing picture leaves an empty texture";
    EXPECT_NE(scene->GetGuideTextTexture(), nullptr);
    EXPECT_NE(scene->GetHintFrameTexture(), nullptr);
    const std::vector<std::string> names = resources->GetMissingNames();
    for (const char* name : {"lesson_guide_gumo", "lesson_guide_text_gumo", cGumoTutorial::kHintFrameTexture}) {
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const std::string& entry) { return entry.ends_with(std::string(" ") + name); }))
            << name;
    }
    match_.reset();
}

// The lesson scene stands its player's field display one step to the right of where the same
// kind's match puts it, where the lesson's arrows and guides expect it. (This match builds only
// blob field displays; the mixed lesson scene moves its own field by the same call.)
TEST_F(LessonMatchTest, TheLessonSceneMovesItsFieldOneStepRight) {
    for (const int32_t gameKind : {kBlobLessonKind}) {
        SCOPED_TRACE(gameKind);
        float fieldX[2] = {};
        float fieldY[2] = {};
        const int32_t contexts[2] = {kMenuMatchContext, kLessonContext};
        for (int i = 0; i < 2; ++i) {
            Start(contexts[i], gameKind, true);
            const Field2PBase* field = nullptr;
            for (uint32_t f = 0; f < kFrameLimit && field == nullptr; ++f) {
                match_->Step();
                field = match_->GetScene() != nullptr ? match_->GetScene()->GetField(0) : nullptr;
            }
            ASSERT_NE(field, nullptr);
            fieldX[i] = field->GetPosition().x;
            fieldY[i] = field->GetPosition().y;
            match_.reset();
        }
        EXPECT_FLOAT_EQ(fieldX[1], fieldX[0] + cGumoTutorial::kLessonFieldShift);
        EXPECT_FLOAT_EQ(fieldY[1], fieldY[0]);
    }
}

// A mixed lesson's game opens on the lesson's call alone, and play starts only once the call
// has ended, its 140-frame countdown run out; a second start request makes no second call.
TEST_F(LessonMatchTest, AMixedLessonsPlayStartsOnceItsCallHasEnded) {
    Start(kLessonContext, kMixedLessonKind);
    ASSERT_NE(dynamic_cast<cKloGumoTutorial*>(match_->GetScene()), nullptr);
    Gumo::Tutorial* tutorial = match_->GetModeContext().tutorial;
    ASSERT_NE(tutorial, nullptr);
    tutorial->SetOwner(&owner_);
    for (uint32_t i = 0; i < kFrameLimit && Gumo::Effect::Base::GetCurrent() == nullptr; ++i) match_->Step();
    auto* effect = dynamic_cast<TutorialEffectKlogumo*>(Gumo::Effect::Base::GetCurrent());
    ASSERT_NE(effect, nullptr) << "the mixed lesson scene's effect manager is its own";
    for (uint32_t i = 0; i < kFrameLimit && effect->GetStartTask() == nullptr; ++i) match_->Step();
    TaskBase* call = effect->GetStartTask();
    ASSERT_NE(dynamic_cast<TutorialStartEffectTask*>(call), nullptr);
    EXPECT_EQ(effect->GetGameStartTask(), nullptr) << "the match's own call is never made";
    EXPECT_FALSE(effect->IsIdle());
    effect->RequestGameStart();
    EXPECT_EQ(effect->GetStartTask(), call) << "one call a game";
    uint32_t callFrames = 0;
    while (callFrames < kFrameLimit && !owner_.Saw(kEventPlayStart)) {
        EXPECT_FALSE(owner_.Saw(kEventPlayStart));
        match_->Step();
        ++callFrames;
    }
    ASSERT_TRUE(owner_.Saw(kEventPlayStart));
    EXPECT_TRUE(effect->IsIdle()) << "play started once the call had gone";
    EXPECT_GE(callFrames, static_cast<uint32_t>(TutorialStartEffectTask::kSoundCountdown));
    EXPECT_LE(callFrames, static_cast<uint32_t>(TutorialStartEffectTask::kSoundCountdown) + 2);
    tutorial->SetOwner(nullptr);
}

// Leaving a lesson or a try by exit choice 6 leads to the main menu, where the lesson mode opens
// the menu it was chosen on, whatever scene the match was started from; the other choices keep
// the match's own way out.
TEST_F(LessonMatchTest, ExitChoiceSixLeavesEveryLessonForTheMainMenu) {
    constexpr uint32_t kExitToMenus = 6;
    constexpr uint32_t kExitElsewhere = 2;
    constexpr uint32_t kSceneOfExitTwo = 8;
    struct Case {
        const char* name;
        int32_t gameKind;
        uint8_t lessonType;
    };
    for (const Case c : {Case{"blob lesson", kBlobLessonKind, 0}, Case{"blob try", kBlobLessonKind, Academy::kLessonTypeTry},
                         Case{"mixed lesson", kMixedLessonKind, 2}}) {
        SCOPED_TRACE(c.name);
        LessonPlayState state;
        state.lessonType = c.lessonType;
        Academy::WriteLessonPlayState(state);
        Start(kLessonContext, c.gameKind);
        cGumo2P* scene = match_->GetScene();
        ASSERT_NE(scene, nullptr);
        scene->RequestExit(kExitToMenus);
        EXPECT_EQ(scene->GetNextScene(), SceneSequence::kSceneMainMenu);
        scene->RequestExit(kExitElsewhere);
        EXPECT_EQ(scene->GetNextScene(), kSceneOfExitTwo);
        match_.reset();
    }
    Academy::WriteLessonPlayState({});
}

}  // namespace
}  // namespace Gumo::P2P
