#include "src/app/computer_match_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    bool klotan1;
    int32_t level0;
    int32_t level1;
    uint32_t seed;
    std::vector<std::string> rest;
};

class ComputerMatchOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ComputerMatchOptionsTest, TakesTheMatchOptionsAndLeavesTheRest) {
    const OptionCase& c = GetParam();
    app::ComputerMatchOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_EQ(app::ExtractComputerMatchOptions(c.args, &options, &rest, &error), c.ok) << error;
    if (!c.ok) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_FALSE(options.klotan[0]);
    EXPECT_EQ(options.klotan[1], c.klotan1);
    EXPECT_EQ(options.levels[0], c.level0);
    EXPECT_EQ(options.levels[1], c.level1);
    EXPECT_EQ(options.seed, c.seed);
    EXPECT_EQ(rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerMatchOptionsTest,
    ::testing::Values(OptionCase{{}, true, false, 9, 0, 1, {}},
                      OptionCase{{"--players=blob,four-block", "--levels=3,7", "--seed=42", "--res_x=640"},
                                 true, true, 3, 7, 42, {"--res_x=640"}},
                      OptionCase{{"--output=stdout", "--seed=0"}, true, false, 9, 0, 0, {"--output=stdout"}},
                      OptionCase{{"--levels=10,0"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--levels=5"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--levels=1,2,3"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--players=blob,tetra"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--seed=-1"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--seed=2147483648"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--seed"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--levels=9,0,"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--levels=,9"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--players=blob,blob,"}, false, false, 0, 0, 0, {}},
                      OptionCase{{"--help=yes"}, false, false, 0, 0, 0, {}}));

TEST(ComputerMatchOptionsGameTest, TheGameOptionChoosesTheMixedGameAndRefusesOthers) {
    app::ComputerMatchOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(app::ExtractComputerMatchOptions({"--game=mixed", "--levels=9,2"}, &options, &rest, &error)) << error;
    EXPECT_TRUE(options.mixed);
    EXPECT_EQ(options.levels[1], 2);
    ASSERT_TRUE(app::ExtractComputerMatchOptions({"--game=versus"}, &options, &rest, &error)) << error;
    EXPECT_FALSE(options.mixed);
    EXPECT_FALSE(app::ExtractComputerMatchOptions({"--game=mix"}, &options, &rest, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(app::ExtractComputerMatchOptions({"--game"}, &options, &rest, &error));
}

TEST(ComputerMatchUsageTest, HelpIsTakenAndTheUsageShowsAWorkingExample) {
    app::ComputerMatchOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(app::ExtractComputerMatchOptions({"--help"}, &options, &rest, &error));
    EXPECT_TRUE(options.help);
    const std::string usage = app::GetComputerMatchUsage();
    const size_t example = usage.find("example: ");
    ASSERT_NE(example, std::string::npos);
    // The example's own options parse.
    std::vector<std::string> exampleArgs;
    size_t at = usage.find("--", example);
    while (at != std::string::npos) {
        const size_t end = usage.find_first_of(" \n", at);
        exampleArgs.push_back(usage.substr(at, end - at));
        at = usage.find("--", end);
    }
    ASSERT_FALSE(exampleArgs.empty());
    EXPECT_TRUE(app::ExtractComputerMatchOptions(exampleArgs, &options, &rest, &error)) << error;
    EXPECT_TRUE(rest.empty());
}

}  // namespace

namespace {

TEST(ComputerMatchOptionsReplayTest, TheReplayAndCaptureOptionsTakeTheirValuesAndRefuseBadOnes) {
    app::ComputerMatchOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(app::ExtractComputerMatchOptions({"--replay=runs/data.bin"}, &options, &rest, &error)) << error;
    EXPECT_EQ(options.replayFile, "runs/data.bin");
    EXPECT_EQ(options.replaySlot, -1) << "no slot given: the first that holds a replay";
    ASSERT_TRUE(app::ExtractComputerMatchOptions({"--replay=data.bin", "--replay_slot=100"}, &options, &rest, &error));
    EXPECT_EQ(options.replaySlot, 100);
    ASSERT_TRUE(app::ExtractComputerMatchOptions({"--capture=shots", "--capture_every=1"}, &options, &rest, &error));
    EXPECT_EQ(options.captureFolder, "shots");
    EXPECT_EQ(options.captureEvery, 1u);
    ASSERT_TRUE(app::ExtractComputerMatchOptions({"--capture=shots"}, &options, &rest, &error));
    EXPECT_EQ(options.captureEvery, 60u);
    const struct {
        const char* arg;
        const char* named;
    } refused[] = {
        {"--replay", "--replay"},           {"--replay=", "--replay"},          {"--replay_slot=101", "--replay_slot"},
        {"--replay_slot=-1", "--replay_slot"}, {"--replay_slot", "--replay_slot"}, {"--capture", "--capture"},
        {"--capture_every=0", "--capture_every"}, {"--capture_every=3601", "--capture_every"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arg);
        error.clear();
        EXPECT_FALSE(app::ExtractComputerMatchOptions({c.arg}, &options, &rest, &error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// With a display, an option of the match plays that match; the others (capture, the
// framework's own) leave the title to show.
TEST(ComputerMatchOptionsAskedTest, OnlyTheMatchsOwnOptionsAskForTheMatch) {
    const struct {
        std::vector<std::string> args;
        bool asked;
    } cases[] = {
        {{}, false},
        {{"--capture=shots", "--capture_every=5", "--res_x=640"}, false},
        {{"--help"}, false},
        {{"--game=mixed"}, true},
        {{"--res_x=640", "--players=blob,blob"}, true},
        {{"--levels=1,2"}, true},
        {{"--seed=3"}, true},
        {{"--replay=data.bin"}, true},
        {{"--replay=data.bin", "--replay_slot=2"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("no options") : c.args.back());
        app::ComputerMatchOptions options;
        std::vector<std::string> rest;
        std::string error;
        ASSERT_TRUE(app::ExtractComputerMatchOptions(c.args, &options, &rest, &error)) << error;
        EXPECT_EQ(options.matchAsked, c.asked);
    }
}

}  // namespace
