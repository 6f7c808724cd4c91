#include "src/app/framework_option_check.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(FrameworkOptionCheckTest, PassesTheFrameworksOwnOptions) {
    std::string error;
    EXPECT_TRUE(CheckFrameworkArguments({}, &error));
    EXPECT_TRUE(CheckFrameworkArguments({"--res_x=640", "--disable_vkr", "-O", "stdout", "--region=eu"}, &error))
        << error;
}

TEST(FrameworkOptionCheckTest, TakesTheValuesTheProgramCanUse) {
    const std::vector<std::string> accepted[] = {
        {"--res_x=1", "--res_y=16384"},
        {"--renderres_x=0x280", "--renderres_y=0550"},  // hexadecimal and octal, as the parser reads them
        {"--input_port=0x76543210"},
        {"--input_port=0"},
        {"--output=stdout"},
        {"--viewer_mode"},  // the boot's own flag
        {"--user_info=alice", "--setenv=A=1"},
    };
    for (const std::vector<std::string>& args : accepted) {
        std::string error;
        EXPECT_TRUE(CheckFrameworkArguments(args, &error)) << args.front() << ": " << error;
    }
}

// The framework's parser takes "abc" and an empty number as 0, a size of 0 as the configured
// one, and cuts a port map past 31 bits: the program refuses each before it starts.
TEST(FrameworkOptionCheckTest, RefusesValuesTheProgramCannotUse) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--res_y=abc"}, "--res_y needs a size from 1 to 16384 pixels"},
        {{"--res_x=0"}, "--res_x needs a size from 1 to 16384 pixels"},
        {{"--res_x="}, "--res_x needs a size"},
        {{"--res_x=-640"}, "--res_x needs a size"},
        {{"--res_x=+640"}, "--res_x needs a size"},
        {{"--res_x= 640"}, "--res_x needs a size"},
        {{"--res_x=640px"}, "--res_x needs a size"},
        {{"--res_x=16385"}, "--res_x needs a size"},
        {{"--res_x=0x"}, "--res_x needs a size"},
        {{"--res_x=099"}, "--res_x needs a size"},  // 9 is no octal digit
        {{"--res_x=640", "--renderres_x=0"}, "--renderres_x needs a size"},
        {{"--renderres_y=99999999999999999999"}, "--renderres_y needs a size"},
        {{"--input_port=-1"}, "--input_port needs a port map"},
        {{"--input_port=0x80000000"}, "--input_port needs a port map"},
        {{"--input_port=ports"}, "--input_port needs a port map"},
        {{"--output=std"}, "--output (-O) takes stdout"},
        {{"-O", "file.txt"}, "--output (-O) takes stdout"},
        {{"--region="}, "--region needs a value"},
        {{"--host_ip="}, "--host_ip needs a value"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CheckFrameworkArguments(c.args, &error)) << c.args.back();
        EXPECT_NE(error.find(c.named), std::string::npos) << c.args.back() << ": " << error;
    }
}

TEST(FrameworkOptionCheckTest, RefusesTyposAndBareWords) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--level=0,0"}, "unknown option \"--level=0,0\""},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"versus"}, "unexpected argument \"versus\""},
        {{"--res_x"}, "unknown option \"--res_x\""},               // a typed option without its value
        {{"--disable_vkr=1"}, "unknown option \"--disable_vkr=1\""},  // a flag given a value
        {{"-O"}, "unknown option \"-O\""},                         // the value is missing
        {{"--res_x=640", "-"}, "unknown option \"-\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CheckFrameworkArguments(c.args, &error)) << c.named;
        EXPECT_EQ(error, c.named);
    }
}

}  // namespace
}  // namespace app
