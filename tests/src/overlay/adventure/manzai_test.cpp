#include "src/overlay/adventure/manzai.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/game/state/game_state.h"
#include "src/system/task_manager.h"

namespace app::adventure::Script {
namespace {

class ManzaiTest : public ::testing::Test {
protected:
    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
    }
    void SetUp() override {
        TaskManager::Init();
        manzai_ = std::make_unique<app::rfl::AdventureManzaiParam>();
        for (auto& row : manzai_->manzaiDemoData) row.capterNo = 0;
        manzai_->manzaiDemoData[0] = {0, 1, 2, 0, 2, 0};
        book_ = {nullptr, &session_, progress_, manzai_.get()};
        session_.stageCode = 1;  // chapter 1, stage 2
    }
    ScriptCommandOutcome Run(Manzai& scene, const char* name, std::initializer_list<int32_t> ints) {
        ScriptCommandArgs args;
        args.ints.assign(ints);
        return scene.RunCommand(name, args);
    }

    std::unique_ptr<app::rfl::AdventureManzaiParam> manzai_;
    AdventureSessionHead session_{};
    AdventureStageProgress progress_[kProgressEntryCount]{};
    AdventureBook book_;
};

TEST(ManzaiScriptNameTest, TheSessionNamesThePackageAndTheScriptOfItsDialogue) {
    struct Case {
        uint8_t demoKind;
        uint16_t stageCode;
        int32_t stageType;
        uint8_t demoPart;
        const char* package;
        const char* script;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "script/adventure/chapter01", "manzai_01_01_1"},
        {0, 12, 0, 1, "script/adventure/chapter02", "manzai_02_03_2"},
        {0, 3, 1, 0, "script/adventure/chapter01", "manzai_01_P04_1"},
        {0, 21, 5, 1, "script/adventure/chapter03", "manzai_03_02B_2"},
        {0, 400, 0, 0, "script/adventure/chapter15", "manzai_15_10_1"},  // read as the last code
        {1, 0, 0, 0, "script/adventure/general", "opening"},
        {2, 0, 0, 0, "script/adventure/general", "ending"},
    };
    for (const Case& c : cases) {
        AdventureSessionHead session{};
        session.demoKind = c.demoKind;
        session.stageCode = c.stageCode;
        session.stageType = c.stageType;
        session.demoPart = c.demoPart;
        std::string package;
        std::string script;
        ASSERT_TRUE(Manzai::FormatScriptName(session, &package, &script));
        EXPECT_EQ(package, c.package);
        EXPECT_EQ(script, c.script);
    }
    AdventureSessionHead other{};
    other.demoKind = 3;
    std::string package;
    std::string script;
    EXPECT_FALSE(Manzai::FormatScriptName(other, &package, &script));
}

TEST(ManzaiTablesTest, BackgroundsNamesAndColoursFollowTheirTables) {
    EXPECT_EQ(Manzai::BackgroundIdOf(0), 0);
    EXPECT_EQ(Manzai::BackgroundIdOf(1), 3);
    EXPECT_EQ(Manzai::BackgroundIdOf(37), 39);
    EXPECT_EQ(Manzai::BackgroundIdOf(38), 0);
    EXPECT_EQ(Manzai::BackgroundIdOf(-2), 0);
    EXPECT_EQ(Manzai::NameIdOf(32), 42);
    EXPECT_EQ(Manzai::NameIdOf(33), 40);
    EXPECT_EQ(Manzai::NameIdOf(7), 7);
    EXPECT_EQ(Manzai::BalloonColourOf(Manzai::kFigurelessKind), 0x29529CFFu);
}

// A stage whose dialogue row is missing, or lacks the part, ends on its first frame instead of
// waiting for a player who has nothing to skip.
TEST_F(ManzaiTest, AMissingDialogueEndsAtOnce) {
    struct Case {
        uint16_t stageCode;
        uint8_t demoPart;
        uint8_t parts;
        bool plays;
    };
    for (const Case& c : {Case{1, 0, 2, true}, Case{5, 0, 2, false}, Case{1, 1, 0, false}, Case{1, 0, 1, false}}) {
        session_.stageCode = c.stageCode;
        session_.demoPart = c.demoPart;
        manzai_->manzaiDemoData[0].hasPartType = c.parts;
        auto* scene = new Manzai(nullptr, nullptr, book_);
        EXPECT_EQ(scene->Exists(), c.plays);
        scene->Update();
        EXPECT_EQ(scene->IsDead(), !c.plays) << c.stageCode << " " << int(c.demoPart) << " " << int(c.parts);
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
    }
}

TEST_F(ManzaiTest, CharactersTakeTheirSidesAndTheFigurelessSpeakerTakesNone) {
    auto* scene = new Manzai(nullptr, nullptr, book_);
    EXPECT_EQ(Run(*scene, "MzLoadChr", {0, 3}).flow, ScriptFlow::Continue);
    Run(*scene, "MzLoadChr", {1, Manzai::kFigurelessKind});
    Run(*scene, "MzLoadChr", {2, 12});  // the two-part figure loads only by halves
    Run(*scene, "MzLoadChr", {30, 3});  // no such slot
    EXPECT_EQ(scene->GetSlot(0).kind, 3);
    EXPECT_EQ(scene->GetSlot(2).kind, Manzai::kEmptyKind);
    Run(*scene, "MzEnterChr", {1, 0});
    Run(*scene, "MzEnterChr", {0, 1});
    Run(*scene, "MzEnterChr", {2, 0});
    EXPECT_EQ(scene->GetSideSlot(1), 0);
    EXPECT_EQ(scene->GetSlot(0).partOrSide, 1);
    EXPECT_EQ(scene->GetSideSlot(0), Manzai::kNoSlot);
    EXPECT_EQ(Run(*scene, "MzWaitChr", {2}).flow, ScriptFlow::Continue);  // nothing drawn acts
    Run(*scene, "MzDeleteChr", {0});
    EXPECT_EQ(scene->GetSideSlot(1), Manzai::kNoSlot);
    EXPECT_EQ(scene->GetSlot(0).kind, Manzai::kEmptyKind);
}

TEST_F(ManzaiTest, EffectsRunOnTheirOwnOverlayAndTheLoopSoundIsKeptUntilStopped) {
    auto* scene = new Manzai(nullptr, nullptr, book_);
    Run(*scene, "MzEffectAll", {0});
    EXPECT_EQ(scene->GetShakeFrames(), Manzai::kShakeFramesOfEffectAll);
    EXPECT_EQ(Run(*scene, "MzWaitEffectAll", {}).flow, ScriptFlow::Retry);
    Run(*scene, "MzFadeEffect", {1, 2, 0, 10, 4});
    EXPECT_EQ(scene->GetFade(1).state, 1);
    EXPECT_FLOAT_EQ(scene->GetFade(1).alpha, 1.0f);
    EXPECT_FLOAT_EQ(scene->GetFade(1).step, -0.1f);
    EXPECT_EQ(scene->GetFade(0).state, 0);  // the other overlay is left alone
    EXPECT_EQ(Run(*scene, "MzFadeEffectWait", {1}).flow, ScriptFlow::Retry);
    EXPECT_EQ(Run(*scene, "MzFadeEffectWait", {0}).flow, ScriptFlow::Continue);
    Run(*scene, "MzPlaySE_loop", {3});
    EXPECT_EQ(scene->GetLoopSe(), 95);
    Run(*scene, "MzPlaySE_loop", {6});
    EXPECT_EQ(scene->GetLoopSe(), 98);
    Run(*scene, "MzStopSE", {0});
    EXPECT_EQ(scene->GetLoopSe(), -1);
    Run(*scene, "MzSetAutoTextWaitFrame", {80});
    EXPECT_EQ(scene->GetAutoTextWait(), 80);
}

TEST_F(ManzaiTest, TheOpeningPlaysOnceAndTheEndingMarksItselfSeen) {
    uint8_t* profile = GetPrimarySaveProfile();
    ASSERT_NE(profile, nullptr);
    profile[0] = 0;
    session_.demoKind = 1;
    auto* first = new Manzai(nullptr, nullptr, book_);
    EXPECT_TRUE(first->Exists());
    EXPECT_NE(first->GetFlags() & Manzai::kFlagSavePending, 0u);
    auto* again = new Manzai(nullptr, nullptr, book_);
    EXPECT_FALSE(again->Exists());
    EXPECT_NE(again->GetFlags() & Manzai::kFlagOpeningSeen, 0u);
    session_.demoKind = 2;
    auto* ending = new Manzai(nullptr, nullptr, book_);
    EXPECT_TRUE(ending->Exists());
    EXPECT_NE(profile[0] & (1u << 6), 0);
    profile[0] = 0;
}

}  // namespace
}  // namespace app::adventure::Script
