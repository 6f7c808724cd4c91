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
        {"+connect_lobby abc", "+connect_lobby needs the lobby id as a decimal number"},
        {"--res_y=abc", "--res_y needs a size from 1 to 16384 pixels"},
        {"--res_x=0", "--res_x needs a size from 1 to 16384 pixels"},
        {"--input_port=-1", "--input_port needs a port map"},
        {"--host_ip=hub", "--host_ip needs the hub as A.B.C.D or A.B.C.D:PORT"},
        {"--levels=9,0,", "--levels needs two levels"},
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

// The frame limit of a headless run is refused as a bad option is, before the run starts.
TEST(ProgramCommandLineTest, AHeadlessFrameLimitThatIsNoFrameCountIsRefusedWithStatusTwo) {
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    for (const char* frames : {"-5", "abc", "99999999999", "2147483648"}) {
        SCOPED_TRACE(frames);
        const std::string command = "cd '" + folder.Path() + "' && FALLBLOCK_HEADLESS=1 FALLBLOCK_HEADLESS_FRAMES='" +
                                    frames + "' '" APP_PROGRAM_PATH "' > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string err = folder.Read("err.txt");
        EXPECT_NE(err.find(std::string("FALLBLOCK_HEADLESS_FRAMES: \"") + frames + "\" is not a frame count"),
                  std::string::npos)
            << err;
        EXPECT_EQ(folder.Read("out.txt"), "");
    }
}

}  // namespace
