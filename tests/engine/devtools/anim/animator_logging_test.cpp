#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/devtools/anim/animator_logging.h"
#include "engine/resource/dev/event_logger.h"
#include "tests/engine/devtools/anim/devtools_anim_fixtures.h"

namespace {

using devtest::Heap;
using devtest::Loaded;

using rk::anim::AnimatorLogging;

// Each sent event as "type:name=value,...".
struct LoggedEvents {
    LoggedEvents() {
        logger.SetEnabled(true);
        logger.SetSink([this](const rk::fnd::EventLogger::Field* fields, uint32_t count, uint32_t type) {
            std::string line = std::to_string(type) + ":";
            for (uint32_t i = 0; i < count; ++i) line += std::string(fields[i].name) + "=" + fields[i].value + ",";
            lines.push_back(line);
        });
    }
    rk::fnd::EventLogger logger;
    std::vector<std::string> lines;
};

TEST(AnimatorLogging, SendsOneQueuedEntryEverySixthUpdate) {
    LoggedEvents events;
    AnimatorLogging logging(&Heap(), &events.logger, {});
    logging.Update();  // an empty queue leaves the countdown alone
    logging.QueueEntry({"combat", "Idle", "idle_a", 3, 0.5f});
    logging.QueueEntry({"combat", "Move", "walk", 1, 1.0f});
    logging.Update();
    ASSERT_EQ(events.lines.size(), 1u);
    EXPECT_EQ(events.lines[0],
              "19:CategoryName=combat,StateName=Idle,ResourceName=idle_a,MotionCount=3,StateWeightFVal=0.500,");
    for (int i = 0; i < 5; ++i) logging.Update();
    EXPECT_EQ(events.lines.size(), 1u);  // five calls of waiting
    logging.Update();
    EXPECT_EQ(events.lines.size(), 2u);
    EXPECT_EQ(logging.GetQueuedCount(), 0u);
    events.logger.SetEnabled(false);  // a disabled log takes nothing
    logging.QueueEntry({"x", "y", "z", 0, 0.0f});
    for (int i = 0; i < 6; ++i) logging.Update();
    EXPECT_EQ(events.lines.size(), 2u);
}

TEST(AnimatorLogging, CountsStatesOnlyOfObjectsThatAskAndOnlyWhileATextIsSet) {
    devtest::ToolAnimatorRig rig;
    int32_t flag = 0;
    AnimatorLogging logging(&Heap(), nullptr,
                            [&](const rk::game::GameObject* object, uint32_t hash, int32_t* value) {
                                if (object != rig.object || hash != AnimatorLogging::LoggingNameHash()) return false;
                                *value = flag;
                                return true;
                            });
    EXPECT_EQ(AnimatorLogging::LoggingNameHash(), 0x58CD9331u);  // h * 31 + c, 31 bits
    logging.OnComponentAdded(rig.animator);  // the value is 0: not logged
    EXPECT_TRUE(logging.GetCategoryOrder().empty());
    ASSERT_TRUE(rig.animator->JumpToState("Idle"));
    logging.OnComponentAdded(rig.model);  // not an animator

    flag = 1;
    logging.OnComponentAdded(rig.animator);
    EXPECT_EQ(logging.GetCategoryOrder(), (std::vector<std::string>{"Idle", "Move", "Wave"}));
    EXPECT_EQ(logging.GetResourceNames(), std::vector<std::string>{"turn"});
    ASSERT_TRUE(rig.animator->JumpToState("Move"));  // no active text yet
    EXPECT_EQ(logging.FindCategory("Move")->count, 0);

    const std::string text = "combat";
    logging.SetActiveText(text.c_str());
    ASSERT_TRUE(rig.animator->JumpToState("Idle"));
    ASSERT_TRUE(rig.animator->ChangeState("Move"));
    EXPECT_EQ(logging.FindCategory("Idle")->count, 1);
    EXPECT_EQ(logging.FindCategory("Move")->count, 1);
    EXPECT_EQ(logging.FindCategory("Move")->clipNames, (std::vector<std::string>{"test", "test"}));
    EXPECT_EQ(logging.GetQueuedCount(), 2u);
    logging.SetActiveText("");
    ASSERT_TRUE(rig.animator->JumpToState("Idle"));
    EXPECT_EQ(logging.FindCategory("Idle")->count, 1);

    logging.OnComponentRemoved(rig.animator);
    logging.SetActiveText(text.c_str());
    ASSERT_TRUE(rig.animator->JumpToState("Move"));  // no longer listening
    EXPECT_EQ(logging.FindCategory("Move")->count, 1);
}

}  // namespace
