#include "src/system/file/file_language.h"
#include "src/system/file/file_input_stream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace {

constexpr uint32_t kFrench = 4;
constexpr uint32_t kEnglish = 1;

class FileLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.IsValid()); }
    void TearDown() override { File::SetLanguage(0); }

    std::string Localize(const std::string& relative) {
        const std::string path = folder_ / relative;
        char buffer[261];
        const std::string result = File::LocalizePath(path.c_str(), buffer, sizeof(buffer), File::kPathAsGiven);
        return result.substr(folder_.Path().size() + 1);
    }

    test_support::TempDirectory folder_;
};

// French first, then English, then the path itself.
TEST_F(FileLanguageTest, VariantsAreTriedInLanguageOrder) {
    const struct {
        std::vector<std::string> present;
        std::string expected;
    } cases[] = {
        {{"a/b_fr.narc", "a/b_en.narc", "a/b.narc"}, "a/b_fr.narc"},
        {{"a/b_en.narc", "a/b.narc"}, "a/b_en.narc"},
        {{"a/b.narc"}, "a/b.narc"},
        {{}, "a/b.narc"},
    };
    for (const auto& c : cases) {
        test_support::TempDirectory folder;
        for (const std::string& name : c.present) folder.Write(name, "x");
        File::SetLanguage(kFrench);
        File::SetLanguageFallback(1, kEnglish);
        char buffer[261];
        const std::string path = folder / "a/b.narc";
        const std::string result = File::LocalizePath(path.c_str(), buffer, sizeof(buffer), File::kPathAsGiven);
        EXPECT_EQ(result.substr(folder.Path().size() + 1), c.expected);
    }
}

TEST_F(FileLanguageTest, OnlyTheFileNameCarriesTheSuffix) {
    folder_.Write("a.dir/b_en.c.d", "x");
    folder_.Write("noext_en", "x");
    File::SetLanguage(kEnglish);
    EXPECT_EQ(Localize("a.dir/b.c.d"), "a.dir/b_en.c.d");
    EXPECT_EQ(Localize("noext"), "noext_en");
}

TEST_F(FileLanguageTest, TextAndNeutralPathsAreNeverLocalised) {
    folder_.Write("menu/text/msg_en.mtx", "x");
    File::SetLanguage(kEnglish);
    EXPECT_EQ(Localize("menu/text/msg.mtx"), "menu/text/msg.mtx");
    // Neutral prefixes are matched at the start of the path as the data names it.
    folder_.Write("logo/logo_en.narc", "x");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(folder_.Path().c_str()), 0);
    char buffer[261];
    const std::string neutral = File::LocalizePath("logo/logo.narc", buffer, sizeof(buffer), File::kPathAsGiven);
    const std::string other = File::LocalizePath("menu/text/../../logo/logo.narc", buffer, sizeof(buffer), File::kPathAsGiven);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(neutral, "logo/logo.narc");
    EXPECT_EQ(other, "menu/text/../../logo/logo.narc");
}

TEST_F(FileLanguageTest, LanguageNamesReplaceTheNativeWord) {
    folder_.Write("voice/voiceEnglish.pac", "x");
    File::SetLanguage(kEnglish);
    char buffer[261];
    const std::string path = folder_ / "voice/voiceJapanese.pac";
    const std::string result = File::LocalizeLanguageName(path.c_str(), buffer, sizeof(buffer), File::kPathAsGiven);
    EXPECT_EQ(result, folder_ / "voice/voiceEnglish.pac");
    const std::string plain = folder_ / "voice/voice.pac";
    EXPECT_EQ(File::LocalizeLanguageName(plain.c_str(), buffer, sizeof(buffer), File::kPathAsGiven), plain);
}

}  // namespace
