#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "src/game/mode/tutorial.h"
#include "src/system/task_manager.h"

namespace {

class TutorialTestScript : public Gumo::TutorialScriptOwner {
public:
    void RunPhaseFrom(uint32_t phase, uint8_t value) override { runs.emplace_back(phase, value); }
    std::vector<std::pair<uint32_t, uint8_t>> runs;
};

class TutorialBridge : public ::testing::Test {
protected:
    void TearDown() override {
        TaskBase::Kill(scene);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    TaskBase* scene = new TaskBase(2, nullptr);
    TutorialTestScript script;
};

TEST_F(TutorialBridge, EventsReachTheOwnerOnlyWhileOneIsSet) {
    auto* tutorial = new Gumo::Tutorial(scene);
    ASSERT_EQ(Gumo::Tutorial::GetCurrent(), tutorial);

    Gumo::PassEventToTutorial(1, 0);  // before the lesson script starts: dropped
    tutorial->SetOwner(&script);
    Gumo::PassEventToTutorial(5, 1);
    Gumo::PassEventToTutorial(3, 0x1FF);  // the value travels as a byte
    tutorial->SetOwner(nullptr);
    Gumo::PassEventToTutorial(6, 1);  // after the script ended: dropped

    const std::vector<std::pair<uint32_t, uint8_t>> expected = {{5, 1}, {3, 0xFF}};
    EXPECT_EQ(script.runs, expected);
}

TEST_F(TutorialBridge, DyingWithItsSceneLeavesNoTutorialBehind) {
    auto* tutorial = new Gumo::Tutorial(scene);
    tutorial->SetOwner(&script);
    TaskBase::Kill(scene);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    scene = new TaskBase(2, nullptr);

    EXPECT_EQ(Gumo::Tutorial::GetCurrent(), nullptr);
    Gumo::PassEventToTutorial(2, 0);
    EXPECT_TRUE(script.runs.empty());
}

TEST_F(TutorialBridge, AnOlderTutorialDyingKeepsTheNewerRegistered) {
    auto* older = new Gumo::Tutorial(scene);
    auto* newer = new Gumo::Tutorial(scene);
    delete older;
    EXPECT_EQ(Gumo::Tutorial::GetCurrent(), newer);
}

}  // namespace
