#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/input/scripted_operation.h"
#include "src/system/task_base.h"
#include "src/system/task_manager.h"

namespace {

using Gumo::Input::OperationScript;
using Gumo::Input::ParseOperationScript;
using Gumo::Input::ScriptedOperation;

struct ParseCase {
    const char* text;
    bool ok;
    const char* error;  // start of the message
};

class ScriptParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ScriptParseTest, AcceptsOrNamesTheBadLine) {
    const ParseCase& c = GetParam();
    OperationScript script;
    std::string error;
    EXPECT_EQ(ParseOperationScript(c.text, &script, &error), c.ok) << error;
    if (!c.ok) {
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParseTest,
    ::testing::Values(ParseCase{"# empty\n\n", true, ""}, ParseCase{"10 0x20\n12-14 1 # slide\n", true, ""},
                      ParseCase{"stream\n0*300 0x20 1*5\n2\n", true, ""},
                      ParseCase{"10 256\n", false, "line 1: \"256\" is not a byte"},
                      ParseCase{"\n10 240\n", false, "line 2: 240 is the relay's"},
                      ParseCase{"10 1\n9-11 2\n", false, "frame 10 is given twice"},
                      ParseCase{"12-10 1\n", false, "line 1: the range ends"},
                      ParseCase{"10\n", false, "line 1: expected"}, ParseCase{"10 1 2\n", false, "line 1: expected"},
                      ParseCase{"x 1\n", false, "line 1: \"x\" is not a frame"},
                      ParseCase{"stream\n1*0\n", false, "line 2: \"1*0\" has no repeat count"},
                      ParseCase{"stream\n1*99999999999\n", false, "line 2:"},
                      ParseCase{"frames\nstream\n", false, "line 2:"}));

TEST(ScriptedOperationTest, StreamHandsOutOneBytePerCallThenZero) {
    OperationScript script;
    ASSERT_TRUE(ParseOperationScript("stream\n0*2 0x20 1*2\n", &script, nullptr));
    ScriptedOperation source(std::move(script));
    std::vector<uint8_t> got;
    for (int i = 0; i < 7; ++i) got.push_back(source.GetOperation());
    EXPECT_EQ(got, (std::vector<uint8_t>{0, 0, 0x20, 1, 1, 0, 0}));
    source.Rewind();
    EXPECT_EQ(source.GetOperation(), 0);
    EXPECT_EQ(source.GetOperation(), 0);
    EXPECT_EQ(source.GetOperation(), 0x20);
}

TEST(ScriptedOperationTest, StreamFromReplayBytesRoundTrips) {
    const std::vector<uint8_t> bytes = {0, 0, 0, 8, 8, 0x10, 0};
    ScriptedOperation source(OperationScript::FromStream(bytes));
    std::vector<uint8_t> got;
    for (size_t i = 0; i < bytes.size(); ++i) got.push_back(source.GetOperation());
    EXPECT_EQ(got, bytes);
}

TEST(ScriptedOperationTest, FramesFollowThePlayersFrameCounter) {
    GameState::Reset();
    TaskBase* root = new TaskBase(2, nullptr);
    auto* player = new Gumo::Player::GumoPlayer(root, 0, 0, 0);
    OperationScript script;
    ASSERT_TRUE(ParseOperationScript("5 0x10\n7-8 0x02\n", &script, nullptr));
    ScriptedOperation source(std::move(script));
    source.Attach(player);
    std::vector<uint8_t> got;
    for (uint32_t frame = 4; frame <= 9; ++frame) {
        player->SetFrameCount(frame);
        got.push_back(source.GetOperation());
    }
    EXPECT_EQ(got, (std::vector<uint8_t>{0, 0x10, 0, 0x02, 0x02, 0}));
    EXPECT_TRUE(source.HasDecided());
    EXPECT_FALSE(source.IsThinking());
    TaskBase::Kill(root);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

}  // namespace
