#include "engine/resource/uri/uri.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/string/temp_string.h"
#include "tests/engine/resource/resource_test_support.h"

namespace {

using rk::fnd::TempUri;

struct SchemeCase {
    const char* text;
    const char* scheme;
    const char* path;
};
class UriSchemeTest : public test::EngineMemoryTest,
                      public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(UriSchemeTest, SplitsAtAFirstColonFromIndexTwo) {
    const SchemeCase& c = GetParam();
    TempUri uri(c.text);
    rk::ut::TempString scheme("stale");
    rk::ut::TempString path("stale");
    ASSERT_TRUE(uri.GetScheme(&scheme));
    ASSERT_TRUE(uri.GetPath(&path));
    EXPECT_STREQ(scheme.GetCString(), c.scheme);
    EXPECT_STREQ(path.GetCString(), c.path);
    EXPECT_EQ(uri.HasScheme(), c.scheme[0] != '\0');
    EXPECT_EQ(rk::fnd::IsUri(c.text), c.scheme[0] != '\0');
}
INSTANTIATE_TEST_SUITE_P(Table, UriSchemeTest, ::testing::Values(
    SchemeCase{"native:data/a.bin", "native:", "data/a.bin"},
    SchemeCase{"ab:x", "ab:", "x"},
    SchemeCase{"C:\\save\\a.dat", "", "C:\\save\\a.dat"},
    SchemeCase{"C:\\dir:stream", "", "C:\\dir:stream"},
    SchemeCase{":rest", "", ":rest"},
    SchemeCase{"data/a.bin", "", "data/a.bin"},
    SchemeCase{"cri:", "cri:", ""},
    SchemeCase{"", "", ""}));

class UriTest : public test::EngineMemoryTest {};

TEST(UriSchemeRuleTest, NullTextIsNoUri) { EXPECT_FALSE(rk::fnd::IsUri(nullptr)); }

struct RebuildCase {
    const char* text;
    const char* scheme;  // null: SetPath instead
    const char* path;
    const char* expected;
};
class UriRebuildTest : public test::EngineMemoryTest,
                       public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(UriRebuildTest, KeepsTheOtherHalf) {
    const RebuildCase& c = GetParam();
    TempUri uri(c.text);
    if (c.scheme != nullptr) {
        ASSERT_TRUE(uri.SetScheme(c.scheme));
    } else {
        ASSERT_TRUE(uri.SetPath(c.path));
    }
    EXPECT_STREQ(uri.GetText(), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Table, UriRebuildTest, ::testing::Values(
    RebuildCase{"native:data/a.bin", "host:", nullptr, "host:data/a.bin"},
    RebuildCase{"C:\\save\\a.dat", "host:", nullptr, "host:C:\\save\\a.dat"},
    RebuildCase{"cri:sound/a.snd", nullptr, "movie/b.mov", "cri:movie/b.mov"},
    RebuildCase{"plain/a.bin", nullptr, "other/b.bin", "other/b.bin"},
    RebuildCase{"", "native:", nullptr, "native:"}));

TEST_F(UriTest, NullSchemeOrPathChangesNothing) {
    TempUri uri("native:a");
    EXPECT_TRUE(uri.SetScheme(nullptr));
    EXPECT_TRUE(uri.SetPath(nullptr));
    EXPECT_STREQ(uri.GetText(), "native:a");
}

TEST_F(UriTest, LongTextMovesToTheTemporaryAllocatorUnchanged) {
    const std::string path = "data/" + std::string(300, 'x') + ".bin";
    TempUri uri(("native:" + path).c_str());
    EXPECT_TRUE(uri.GetString().OwnsBuffer());
    EXPECT_EQ(uri.GetText(), "native:" + path);

    ASSERT_TRUE(uri.SetScheme("host:"));
    EXPECT_EQ(uri.GetText(), "host:" + path);
    ASSERT_TRUE(uri.SetPath((path + "2").c_str()));
    EXPECT_EQ(uri.GetText(), "host:" + path + "2");

    rk::ut::TempString out;
    ASSERT_TRUE(uri.GetPath(&out));
    EXPECT_EQ(std::string(out.GetCString()), path + "2");
}

TEST(UriWithoutTemporaryAllocatorTest, LongTextIsRefusedNotCut) {
    // A thread without a temporary allocator cannot hold a long URI: it must come out empty,
    // never as a shortened path that would name another file.
    const std::string text = "native:" + std::string(200, 'y');
    TempUri uri(text.c_str());
    EXPECT_EQ(uri.GetLength(), 0u);
    TempUri shortUri("native:a");
    EXPECT_FALSE(shortUri.SetPath(text.c_str()));
    EXPECT_STREQ(shortUri.GetText(), "native:a");
}

}  // namespace
