#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/sdl_library.h"

namespace platform::sdl {
namespace {

// How many of the table's entry points are set.
int BoundEntryCount(const SdlLibrary& library) {
    int bound = 0;
#define SDL_LIBRARY_TEST_COUNT(name) bound += library.name != nullptr ? 1 : 0;
    PLATFORM_SDL_FUNCTIONS(SDL_LIBRARY_TEST_COUNT)
#undef SDL_LIBRARY_TEST_COUNT
    return bound + (library.GetWindowWMInfo != nullptr ? 1 : 0);
}

int EntryCount() {
    int count = 0;
#define SDL_LIBRARY_TEST_ONE(name) ++count;
    PLATFORM_SDL_FUNCTIONS(SDL_LIBRARY_TEST_ONE)
#undef SDL_LIBRARY_TEST_ONE
    return count + 1;  // GetWindowWMInfo
}

TEST(SdlLibraryTest, AnUnusableLibraryLeavesEveryEntryUnsetAndSaysWhy) {
    struct Case {
        const char* name;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"libfallblock-missing-display.so.0", "libfallblock-missing-display.so.0"},
        {"libc.so.6", "SDL_InitSubSystem"},  // present, without the display system's functions
    };
    for (const Case& c : cases) {
        SdlLibrary library;
        std::string error;
        EXPECT_FALSE(library.Load(c.name, error)) << c.name;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(BoundEntryCount(library), 0) << c.name;
    }
}

TEST(SdlLibraryTest, TheRuntimeLibraryBindsEveryEntryAndItsCallsReachIt) {
    SdlLibrary library;
    std::string error;
    ASSERT_TRUE(library.Load(SdlLibrary::kRuntimeName, error)) << error;
    EXPECT_EQ(BoundEntryCount(library), EntryCount());
    // The same library as the one this test links: a subsystem started here shows there.
    const bool wasStarted = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    ASSERT_EQ(library.InitSubSystem(SDL_INIT_EVENTS), 0) << library.GetError();
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    library.QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS) != 0, wasStarted);
}

TEST(SdlLibraryTest, LoadingIfMappedNeverMapsALibrary) {
    SdlLibrary absent;
    std::string error;
    EXPECT_FALSE(absent.LoadIfMapped("libfallblock-missing-display.so.0", error));
    EXPECT_EQ(BoundEntryCount(absent), 0);
    // This test program links the runtime library, so it is mapped.
    SdlLibrary mapped;
    ASSERT_TRUE(mapped.LoadIfMapped(SdlLibrary::kRuntimeName, error)) << error;
    EXPECT_EQ(BoundEntryCount(mapped), EntryCount());
    EXPECT_NE(LoadedSdl(), nullptr);
}

}  // namespace
}  // namespace platform::sdl
