#include "src/app/my_file_name_resolver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct ResolveCase {
    const char* name;
    const char* resolved;
    bool changed;
};

class MyFileNameResolverTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(MyFileNameResolverTest, LanguageSuffixedNamesResolveToPlainOnes) {
    const ResolveCase& c = GetParam();
    app::MyFileNameResolver resolver(nullptr, 7);
    char buffer[64] = "untouched";
    const char* result = resolver.ResolveName(c.name, buffer, sizeof(buffer));
    EXPECT_STREQ(result, c.resolved);
    EXPECT_EQ(result == buffer, c.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MyFileNameResolverTest,
    ::testing::Values(ResolveCase{"title_lang.pac", "title.pac", true},
                      ResolveCase{"title_lang", "title", true},
                      ResolveCase{"title.pac", "title.pac", false},
                      ResolveCase{"a_lang.b.c", "a.b.c", true},
                      ResolveCase{"ui/menu_lang.pac", "ui/menu.pac", true},
                      ResolveCase{"dir_lang/file.pac", "dir_lang/file.pac", false},
                      ResolveCase{"native:x\\y_lang.bin", "native:x\\y.bin", true},
                      ResolveCase{"_lang", "", true},
                      ResolveCase{"lang.pac", "lang.pac", false}));

TEST(MyFileNameResolverBoundsTest, ASmallBufferCutsTheExtensionAndNeverOverflows) {
    app::MyFileNameResolver resolver(nullptr, 7);
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    const char* result = resolver.ResolveName("title_lang.pac", buffer, 8);
    EXPECT_STREQ(result, "title.p");
    // A stem that does not fit leaves the name as it is.
    char tiny[4];
    EXPECT_STREQ(resolver.ResolveName("title_lang.pac", tiny, 4), "title_lang.pac");
}

}  // namespace
