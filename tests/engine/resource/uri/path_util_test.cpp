#include "engine/resource/uri/path_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/string/temp_string.h"
#include "engine/resource/uri/environment_variable_cache.h"
#include "platform/os/environment.h"
#include "tests/engine/resource/resource_test_support.h"

namespace {

using rk::ut::TempString;

class PathUtilTest : public test::EngineMemoryTest {};

// Sets a variable for the length of a test.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::string& value) : name_(std::move(name)) {
        platform::os::SetEnvironmentVariable(name_.c_str(), value.c_str());
    }
    ~ScopedVariable() { platform::os::SetEnvironmentVariable(name_.c_str(), nullptr); }
    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] std::string Ref() const { return "%" + name_ + "%"; }

private:
    std::string name_;
};

std::string Expand(const std::string& text) {
    TempString out;
    const char* result = rk::fnd::ExpandEnvironmentVariables(text.c_str(), &out);
    return result != nullptr ? result : "<null>";
}

// --- Splitting -------------------------------------------------------------------------------

struct SplitCase {
    const char* path;
    const char* fileName;
    const char* extension;
    const char* stem;
    const char* directory;
};
class PathSplitTest : public test::EngineMemoryTest,
                      public ::testing::WithParamInterface<SplitCase> {};

TEST_P(PathSplitTest, FindsNameExtensionStemAndFolder) {
    const SplitCase& c = GetParam();
    EXPECT_STREQ(rk::fnd::GetFileName(c.path), c.fileName);
    EXPECT_STREQ(rk::fnd::GetFileExtension(c.path), c.extension);
    TempString stem("stale");
    TempString directory("stale");
    ASSERT_TRUE(rk::fnd::GetFileStem(c.path, &stem));
    ASSERT_TRUE(rk::fnd::GetDirectory(c.path, &directory));
    EXPECT_STREQ(stem.GetCString(), c.stem);
    EXPECT_STREQ(directory.GetCString(), c.directory);
}
INSTANTIATE_TEST_SUITE_P(Table, PathSplitTest, ::testing::Values(
    SplitCase{"data/ui/title.pac", "title.pac", "pac", "title", "data/ui"},
    SplitCase{"data\\chr\\body.anm.pxd", "body.anm.pxd", "anm.pxd", "body", "data\\chr"},
    SplitCase{"native:a.bin", "a.bin", "bin", "a", "native"},
    SplitCase{"dir.v2/readme", "readme", "", "readme", "dir.v2"},
    SplitCase{"plain", "plain", "", "plain", ""},
    SplitCase{"data/name.", "name.", "", "name.", "data"},
    SplitCase{"data/", "", "", "", "data"},
    SplitCase{"", "", "", "", ""}));

// --- Joining and separators ------------------------------------------------------------------

struct CombineCase {
    const char* directory;
    const char* name;
    const char* expected;
};
class PathCombineTest : public test::EngineMemoryTest,
                        public ::testing::WithParamInterface<CombineCase> {};

TEST_P(PathCombineTest, JoinsWithOneSeparator) {
    const CombineCase& c = GetParam();
    TempString out;
    ASSERT_TRUE(rk::fnd::PathCombine(c.directory, c.name, &out));
    EXPECT_STREQ(out.GetCString(), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Table, PathCombineTest, ::testing::Values(
    CombineCase{"image", "a.bin", "image\\a.bin"},
    CombineCase{"image/", "a.bin", "image/a.bin"},
    CombineCase{"image\\", "a.bin", "image\\a.bin"},
    CombineCase{"", "a.bin", "\\a.bin"},
    CombineCase{"image", nullptr, "image\\"}));

TEST_F(PathUtilTest, AppendPathSeparatorKeepsAnExistingOne) {
    TempString empty;
    ASSERT_TRUE(rk::fnd::AppendPathSeparator(&empty));
    EXPECT_STREQ(empty.GetCString(), "\\");
    TempString slash("data/");
    ASSERT_TRUE(rk::fnd::AppendPathSeparator(&slash));
    EXPECT_STREQ(slash.GetCString(), "data/");
}

TEST_F(PathUtilTest, OutputMayBeTheInputItself) {
    TempString text("a/b/c");
    ASSERT_TRUE(rk::fnd::ConvertToBackslashes(text.GetCString(), &text));
    EXPECT_STREQ(text.GetCString(), "a\\b\\c");
    ASSERT_TRUE(rk::fnd::PathCombine(text.GetCString(), "d", &text));
    EXPECT_STREQ(text.GetCString(), "a\\b\\c\\d");
    ASSERT_TRUE(rk::fnd::GetDirectory(text.GetCString(), &text));
    EXPECT_STREQ(text.GetCString(), "a\\b\\c");
}

TEST_F(PathUtilTest, LongPathsAreJoinedWhole) {
    const std::string directory(200, 'd');
    const std::string name(150, 'n');
    TempString out;
    ASSERT_TRUE(rk::fnd::PathCombine(directory.c_str(), name.c_str(), &out));
    EXPECT_EQ(std::string(out.GetCString()), directory + "\\" + name);
}

struct AbsoluteCase {
    const char* path;
    bool absolute;
};
class AbsolutePathTest : public test::EngineMemoryTest,
                         public ::testing::WithParamInterface<AbsoluteCase> {};

TEST_P(AbsolutePathTest, ColonAnywhereOrLeadingSlash) {
    EXPECT_EQ(rk::fnd::IsAbsolutePath(GetParam().path), GetParam().absolute);
}
INSTANTIATE_TEST_SUITE_P(Table, AbsolutePathTest, ::testing::Values(
    AbsoluteCase{"/data/a.bin", true},
    AbsoluteCase{"\\data\\a.bin", false},
    AbsoluteCase{"C:\\save", true},
    AbsoluteCase{"native:a", true},
    AbsoluteCase{"data/a.bin", false},
    AbsoluteCase{nullptr, false}));

TEST_F(PathUtilTest, AbsolutePathLooksAtTheExpandedText) {
    ScopedVariable root(test::UniqueVariableName("ROOT"), "/srv/data");
    ScopedVariable rel(test::UniqueVariableName("REL"), "data");
    EXPECT_TRUE(rk::fnd::IsAbsolutePath((root.Ref() + "/a.bin").c_str()));
    EXPECT_FALSE(rk::fnd::IsAbsolutePath((rel.Ref() + "/a.bin").c_str()));
}

// --- Variables -------------------------------------------------------------------------------

TEST_F(PathUtilTest, TextWithoutPercentComesBackAsTheSamePointer) {
    const char* text = "data/a.bin";
    TempString out("untouched");
    EXPECT_EQ(rk::fnd::ExpandEnvironmentVariables(text, &out), text);
    EXPECT_STREQ(out.GetCString(), "untouched");
}

TEST_F(PathUtilTest, ReferencesAreReplacedAndUnsetOnesVanish) {
    ScopedVariable home(test::UniqueVariableName("HOME"), "/home/player");
    const std::string unset = "%" + test::UniqueVariableName("UNSET") + "%";
    EXPECT_EQ(Expand(home.Ref() + "/save/a.dat"), "/home/player/save/a.dat");
    EXPECT_EQ(Expand("a" + unset + "b"), "ab");
    EXPECT_EQ(Expand(home.Ref() + unset + home.Ref()), "/home/player/home/player");
    EXPECT_EQ(Expand(unset), "");
}

TEST_F(PathUtilTest, UnmatchedPercentKeepsTheRestAndReadsNoFurther) {
    ScopedVariable v(test::UniqueVariableName("V"), "value");
    // Exactly sized heap copies, so that a read past the terminator is caught.
    for (const std::string& text : {std::string("abc%def"), std::string("%"),
                                    v.Ref() + "/x%y", std::string("50%")}) {
        std::unique_ptr<char[]> exact(new char[text.size() + 1]);
        std::memcpy(exact.get(), text.c_str(), text.size() + 1);
        TempString out;
        const char* result = rk::fnd::ExpandEnvironmentVariables(exact.get(), &out);
        ASSERT_NE(result, nullptr) << text;
        const std::string expected =
            text == v.Ref() + "/x%y" ? std::string("value/x%y") : text;
        EXPECT_EQ(std::string(result), expected);
    }
}

TEST_F(PathUtilTest, FirstExpansionGivesTheFullValueLaterOnesTheCachedValue) {
    const std::string value(250, 'v');
    ScopedVariable v(test::UniqueVariableName("LONG"), value);
    EXPECT_EQ(Expand(v.Ref()), value);
    EXPECT_EQ(Expand(v.Ref()), value.substr(0, 191));
}

TEST_F(PathUtilTest, CachedValueOutlivesAChangeOfTheEnvironment) {
    ScopedVariable v(test::UniqueVariableName("CACHED"), "first");
    EXPECT_EQ(Expand(v.Ref()), "first");
    platform::os::SetEnvironmentVariable(v.Name().c_str(), "second");
    EXPECT_EQ(Expand(v.Ref()), "first");
}

TEST_F(PathUtilTest, ValuesOf256CharactersOrMoreAreNotRead) {
    ScopedVariable v(test::UniqueVariableName("HUGE"), std::string(256, 'h'));
    TempString out("untouched");
    EXPECT_FALSE(rk::fnd::GetEnvironmentVariable(v.Name().c_str(), &out));
    EXPECT_STREQ(out.GetCString(), "untouched");
    EXPECT_EQ(Expand("a" + v.Ref() + "b"), "ab");
}

TEST_F(PathUtilTest, NormalizeExpandsThenTurnsSlashes) {
    ScopedVariable v(test::UniqueVariableName("DIR"), "a/b");
    TempString out;
    ASSERT_TRUE(rk::fnd::NormalizeNativePath((v.Ref() + "/c").c_str(), &out));
    EXPECT_STREQ(out.GetCString(), "a\\b\\c");
    TempString untouched("keep");
    EXPECT_TRUE(rk::fnd::NormalizeNativePath(nullptr, &untouched));
    EXPECT_STREQ(untouched.GetCString(), "keep");
}

// Loader threads expand paths while the main thread does: each thread's variables must come
// back whole while the shared cache grows under all of them.
TEST(EnvironmentVariableCacheTest, ConcurrentExpansionsSeeTheirOwnValues) {
    constexpr int kThreads = 8;
    constexpr int kVariables = 40;
    std::vector<std::vector<std::string>> names(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kVariables; ++i) {
            names[t].push_back(test::UniqueVariableName("MT"));
            const std::string value = "t" + std::to_string(t) + "v" + std::to_string(i);
            platform::os::SetEnvironmentVariable(names[t].back().c_str(), value.c_str());
        }
    }
    const uint64_t recordsBefore = rk::fnd::EnvironmentVariableCache::GetRecordCount();
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < kVariables; ++i) {
                    char buffer[128];
                    qel::ut::BasicString out(buffer, sizeof(buffer), nullptr, 0, nullptr);
                    const std::string text = "<%" + names[t][i] + "%>";
                    const char* result = rk::fnd::ExpandEnvironmentVariables(text.c_str(), &out);
                    const std::string expected =
                        "<t" + std::to_string(t) + "v" + std::to_string(i) + ">";
                    if (result == nullptr || expected != result) ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(rk::fnd::EnvironmentVariableCache::GetRecordCount() - recordsBefore,
              static_cast<uint64_t>(kThreads * kVariables));
    for (const auto& list : names) {
        for (const std::string& name : list) platform::os::SetEnvironmentVariable(name.c_str(), nullptr);
    }
}

}  // namespace
