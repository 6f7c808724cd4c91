// The program refuses a command line it does not understand, before it starts anything: the
// message and the usage on standard error, nothing on standard output, exit status 2.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_directory.h"

namespace {

TEST(ProgramCommandLineTest, TyposAreRefusedWithTheUsageAndStatusTwo) {
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    const char* cases[][2] = {
        {"--level=0,0", "unknown option \"--level=0,0\""},
        {"--bogus", "unknown option \"--bogus\""},
        {"-x", "unknown option \"-x\""},
        {"versus", "unexpected argument \"versus\""},
        {"+connect_lobby", "no lobby id follows it"},
        {"+connect_lobby 18446744073709551616", "does not fit in 64 bits"},
        {"--tour=", "--tour needs a folder for its pictures, as in --tour=tour"},
    };
    for (const auto& [arg, message] : cases) {
        SCOPED_TRACE(arg);
        const std::string command = "cd '" + folder.Path() + "' && FALLBLOCK_HEADLESS=1 '" APP_PROGRAM_PATH "' '" +
                                    arg + "' > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string err = folder.Read("err.txt");
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_NE(err.find("--levels"), std::string::npos) << "the usage follows: " << err;
        EXPECT_EQ(folder.Read("out.txt"), "");
    }
}

}  // namespace
