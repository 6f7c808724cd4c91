#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "platform/os/shared_library.h"

namespace platform::os {
namespace {

// Present on every machine the program runs on, and never linked by name into a test.
constexpr const char* kPresentLibrary = "libc.so.6";

TEST(SharedLibraryTest, ANameThatCannotBeOpenedFailsWithAReasonAndLeavesNothingOpen) {
    struct Case {
        const char* name;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"libfallblock-never-installed.so.0", "libfallblock-never-installed.so.0"},
        {"/nonexistent-folder/libc.so.6", "/nonexistent-folder/libc.so.6"},
        {"", "no library name"},
    };
    for (const Case& c : cases) {
        SharedLibrary library;
        std::string error;
        EXPECT_FALSE(library.Open(c.name, error)) << c.name;
        EXPECT_FALSE(library.IsOpen()) << c.name;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.name << ": " << error;
        size_t (*length)(const char*) = nullptr;
        error.clear();
        EXPECT_FALSE(library.Bind(length, "strlen", error));
        EXPECT_EQ(length, nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(SharedLibraryTest, BindsPresentSymbolsAndReportsMissingOnes) {
    SharedLibrary library;
    std::string error;
    ASSERT_TRUE(library.Open(kPresentLibrary, error)) << error;
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(library.Bind(length, "strlen", error)) << error;
    EXPECT_EQ(length("four"), 4u);

    void (*missing)() = reinterpret_cast<void (*)()>(1);
    EXPECT_FALSE(library.Bind(missing, "fallblock_no_such_function", error));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(error.find("fallblock_no_such_function"), std::string::npos) << error;
}

TEST(SharedLibraryTest, OpeningIfMappedFindsOnlyWhatTheProcessHasMapped) {
    SharedLibrary mapped;
    std::string error;
    ASSERT_TRUE(mapped.OpenIfMapped(kPresentLibrary, error)) << error;
    EXPECT_NE(mapped.Find("strlen", error), nullptr);

    SharedLibrary absent;
    error.clear();
    EXPECT_FALSE(absent.OpenIfMapped("libfallblock-never-installed.so.0", error));
    EXPECT_FALSE(absent.IsOpen());
    EXPECT_FALSE(error.empty());
}

TEST(SharedLibraryTest, AMovedLibraryIsOpenOnlyInItsNewOwner) {
    SharedLibrary first;
    std::string error;
    ASSERT_TRUE(first.Open(kPresentLibrary, error)) << error;
    SharedLibrary second(std::move(first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    SharedLibrary third;
    third = std::move(second);
    EXPECT_FALSE(second.IsOpen());
    ASSERT_TRUE(third.IsOpen());
    EXPECT_NE(third.Find("strlen", error), nullptr);
    third.Close();
    EXPECT_FALSE(third.IsOpen());
    EXPECT_EQ(third.Find("strlen", error), nullptr);
}

}  // namespace
}  // namespace platform::os
