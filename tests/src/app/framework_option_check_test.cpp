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
