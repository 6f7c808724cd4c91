#include "engine/core/config/lua_config_state.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::fnd::LuaConfigState;

// Section -> key -> text, as the walk of "configurations" sees it. Keys that are not text
// are counted under "<non-text>".
using Tree = std::map<std::string, std::map<std::string, std::string>>;

struct WalkContext {
    Tree tree;
    std::string section;
    int nonTextKeys = 0;
};

void CollectEntry(const char* key, LuaConfigState& state, void* context) {
    auto* walk = static_cast<WalkContext*>(context);
    if (key == nullptr) {
        ++walk->nonTextKeys;
        return;
    }
    const char* text = nullptr;
    walk->tree[walk->section][key] = state.ValueToText(&text) ? text : "<no text>";
}

void CollectSection(const char* key, LuaConfigState& state, void* context) {
    auto* walk = static_cast<WalkContext*>(context);
    if (key == nullptr) {
        ++walk->nonTextKeys;
        return;
    }
    walk->section = key;
    walk->tree[key];
    state.ForEachEntry(&CollectEntry, walk);
}

bool RunText(LuaConfigState& state, const std::string& text) {
    return state.Run(text.data(), text.size());
}

TEST(LuaConfigStateTest, WalksSectionsAndEntriesOfConfigurations) {
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator);
    ASSERT_TRUE(RunText(state,
                        "local w = 640 * 2\n"
                        "configurations = { tarvenol = { resolution_width = w, jobqueue_enable = true },\n"
                        "                   app = { lang = 'fr' } }\n"));
    WalkContext walk;
    EXPECT_TRUE(state.ForEachField("configurations", &CollectSection, &walk));
    const Tree expected = {{"app", {{"lang", "fr"}}},
                           {"tarvenol", {{"jobqueue_enable", "true"}, {"resolution_width", "1280"}}}};
    EXPECT_EQ(walk.tree, expected);
    EXPECT_EQ(allocator.LastAlignment(), 16);
}

struct TextCase {
    const char* expression;
    bool hasText;
    const char* text;
};
class ValueToTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueToTextTest, GivesTheTextFormOfTheValue) {
    const TextCase& c = GetParam();
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator);
    ASSERT_TRUE(RunText(state, std::string("configurations = { s = { v = ") + c.expression + " } }"))
        << state.GetError();
    WalkContext walk;
    ASSERT_TRUE(state.ForEachField("configurations", &CollectSection, &walk));
    EXPECT_EQ(walk.tree["s"]["v"], c.hasText ? c.text : "<no text>");
}
INSTANTIATE_TEST_SUITE_P(Table, ValueToTextTest, ::testing::Values(
    TextCase{"1280", true, "1280"},
    TextCase{"0.5", true, "0.5"},
    TextCase{"1e20", true, "1e+20"},
    TextCase{"-0.000001", true, "-1e-06"},
    TextCase{"1/3", true, "0.333333"},
    TextCase{"true", true, "true"},
    TextCase{"false", true, "false"},
    TextCase{"'TRUE'", true, "TRUE"},
    TextCase{"''", true, ""},
    TextCase{"{}", false, nullptr},
    TextCase{"function() end", false, nullptr}));

TEST(LuaConfigStateTest, KeysThatAreNotTextReachTheCallbackAsNull) {
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator);
    ASSERT_TRUE(RunText(state, "configurations = { s = { 10, 20, [3.5] = 1, x = 'y' }, [7] = {} }"));
    WalkContext walk;
    ASSERT_TRUE(state.ForEachField("configurations", &CollectSection, &walk));
    EXPECT_EQ(walk.nonTextKeys, 4);  // 10, 20, [3.5] and the section [7]
    EXPECT_EQ(walk.tree["s"], (std::map<std::string, std::string>{{"x", "y"}}));
}

TEST(LuaConfigStateTest, NestedFieldIsReadFromTheTableBeingWalked) {
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator);
    ASSERT_TRUE(RunText(state, "outer = { a = { inner = { k = 5 } } }"));
    WalkContext walk;
    auto visit = [](const char*, LuaConfigState& s, void* context) {
        auto* w = static_cast<WalkContext*>(context);
        w->section = "inner";
        EXPECT_TRUE(s.ForEachField("inner", &CollectEntry, w));
        EXPECT_FALSE(s.ForEachField("missing", &CollectEntry, w));
    };
    ASSERT_TRUE(state.ForEachField("outer", visit, &walk));
    EXPECT_EQ(walk.tree["inner"]["k"], "5");
}

TEST(LuaConfigStateTest, WalkOfAMissingOrPlainGlobalFails) {
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator);
    ASSERT_TRUE(RunText(state, "configurations = 5"));
    WalkContext walk;
    EXPECT_FALSE(state.ForEachField("configurations", &CollectSection, &walk));
    EXPECT_FALSE(state.ForEachField("nothing_here", &CollectSection, &walk));
    EXPECT_TRUE(walk.tree.empty());
}

// --- Failures of the file itself -------------------------------------------------------------

struct FailCase {
    const char* source;
    const char* errorPart;
};
class RunFailureTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(RunFailureTest, FailsWithTheLanguageError) {
    const FailCase& c = GetParam();
    test::CountingAllocator allocator;
    {
        LuaConfigState state(&allocator);
        EXPECT_FALSE(RunText(state, c.source));
        EXPECT_NE(std::string(state.GetError()).find(c.errorPart), std::string::npos)
            << state.GetError();
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Table, RunFailureTest, ::testing::Values(
    FailCase{"configurations = { s = { x = } }", "unexpected symbol"},
    FailCase{"configurations = {} local t = nil t.x = 1", "attempt to index local 't'"},
    FailCase{"configurations = { s = { k = 1 + {} } }", "attempt to perform arithmetic"},
    // No standard library is opened: a file cannot print, reach the OS, load code or even
    // raise its own errors.
    FailCase{"error('x')", "attempt to call global 'error'"},
    FailCase{"print('x')", "attempt to call global 'print'"},
    FailCase{"os.exit(1)", "attempt to index global 'os'"},
    FailCase{"io.open('/etc/passwd')", "attempt to index global 'io'"},
    FailCase{"require('x')", "attempt to call global 'require'"},
    FailCase{"loadstring('return 1')", "attempt to call global 'loadstring'"},
    FailCase{"dofile('x.lua')", "attempt to call global 'dofile'"},
    // Deep recursion and deep nesting end in errors, not in a blown stack.
    FailCase{"local function f() return 1 + f() end f()", "stack overflow"},
    FailCase{"local function f() return f() end f()", "instruction limit"}));

TEST(LuaConfigStateLimits, DeeplyNestedSourceIsRefusedByTheParser) {
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator);
    const std::string source = "configurations = " + std::string(100000, '{') + std::string(100000, '}');
    EXPECT_FALSE(RunText(state, source));
    EXPECT_NE(std::string(state.GetError()).find("too many syntax levels"), std::string::npos)
        << state.GetError();
}

// A real precompiled chunk, made by a separate ordinary state.
std::string CompileToBytecode(const char* source) {
    lua_State* compiler = luaL_newstate();
    std::string bytes;
    EXPECT_EQ(luaL_loadstring(compiler, source), 0);
    lua_dump(
        compiler,
        [](lua_State*, const void* p, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &bytes);
    lua_close(compiler);
    return bytes;
}

TEST(LuaConfigStateLimits, PrecompiledChunksAreRefused) {
    const std::string bytecode = CompileToBytecode("configurations = { s = { k = 1 } }");
    ASSERT_EQ(bytecode.rfind("\033Lua", 0), 0u);
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator);
    EXPECT_FALSE(RunText(state, bytecode));
    EXPECT_STREQ(state.GetError(), "precompiled chunk refused");
    WalkContext walk;
    EXPECT_FALSE(state.ForEachField("configurations", &CollectSection, &walk));

    // Anything that starts with the signature's escape would be taken as precompiled.
    EXPECT_FALSE(RunText(state, std::string("\033not lua")));
    EXPECT_STREQ(state.GetError(), "precompiled chunk refused");
}

TEST(LuaConfigStateLimits, EndlessLoopStopsAtTheInstructionLimit) {
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator, LuaConfigState::Limits{1u << 20, 100'000});
    EXPECT_FALSE(RunText(state, "configurations = {} while true do end"));
    EXPECT_NE(std::string(state.GetError()).find("instruction limit"), std::string::npos);
}

TEST(LuaConfigStateLimits, EndlessLoopStopsUnderTheDefaultLimits) {
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator);
    EXPECT_FALSE(RunText(state, "local n = 0 while true do n = n + 1 end"));
    EXPECT_NE(std::string(state.GetError()).find("instruction limit"), std::string::npos);
}

TEST(LuaConfigStateLimits, AnOrdinaryFileRunsFarBelowTheLimits) {
    test::CountingAllocator allocator;
    LuaConfigState state(&allocator, LuaConfigState::Limits{256u << 10, 20'000});
    std::string source = "configurations = { tarvenol = {";
    for (int i = 0; i < 100; ++i) source += " key" + std::to_string(i) + " = " + std::to_string(i) + ",";
    source += " } }";
    EXPECT_TRUE(RunText(state, source)) << state.GetError();
}

TEST(LuaConfigStateLimits, GrowingMemoryStopsAtTheMemoryLimit) {
    test::CountingAllocator allocator;
    constexpr uint64_t kLimit = 1u << 20;
    {
        LuaConfigState state(&allocator, LuaConfigState::Limits{kLimit, 10'000'000});
        EXPECT_FALSE(RunText(state, "local s = 'x' while true do s = s .. s end"));
        EXPECT_NE(std::string(state.GetError()).find("not enough memory"), std::string::npos)
            << state.GetError();
        EXPECT_LE(allocator.PeakBytes(), kLimit);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(LuaConfigStateLimits, GrowingTableStopsUnderTheDefaultLimits) {
    test::CountingAllocator allocator;
    {
        LuaConfigState state(&allocator);
        EXPECT_FALSE(RunText(state, "t = {} for i = 1, 1e9 do t[i] = i end"));
        EXPECT_LE(allocator.PeakBytes(), LuaConfigState::kDefaultLimits.memoryBytes);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

// Files whose every instruction touches a long string: few instructions, much work. Each
// must be refused by one of the bounds instead of running for minutes.
struct CostlyFile {
    const char* source;
    const char* stoppedBy;
};

class LuaConfigStateWorkTest : public ::testing::TestWithParam<CostlyFile> {};

TEST_P(LuaConfigStateWorkTest, IsRefusedByItsWorkNotLeftRunning) {
    test::CountingAllocator allocator;
    {
        // The time bound is the backstop for work that allocates nothing; where another bound
        // is meant to stop the file, the time is widened so a loaded machine cannot win first.
        LuaConfigState::Limits limits = LuaConfigState::kDefaultLimits;
        if (std::string(GetParam().stoppedBy) != "time limit") limits.milliseconds = 600'000;
        LuaConfigState state(&allocator, limits);
        EXPECT_FALSE(RunText(state, GetParam().source));
        EXPECT_NE(std::string(state.GetError()).find(GetParam().stoppedBy), std::string::npos)
            << state.GetError();
        EXPECT_LE(allocator.PeakBytes(), LuaConfigState::kDefaultLimits.memoryBytes);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, LuaConfigStateWorkTest, ::testing::Values(
    // Each step copies the whole string: quadratic work in few instructions.
    CostlyFile{"local s = 'x' while true do s = s .. 'x' end", "allocation limit"},
    CostlyFile{"local s = 'x' local t = {} while true do t[#t % 4] = s s = s .. 'xy' end", "allocation limit"},
    // Doubling reaches the memory bound first.
    CostlyFile{"local s = 'x' while true do s = s .. s .. s end", "not enough memory"},
    // One comparison of two long strings reads every byte and allocates nothing.
    CostlyFile{"local s = 'x' for i = 1, 20 do s = s .. s end "
               "local n = 0 while true do if s < s then n = n + 1 end end",
               "time limit"}));

TEST(LuaConfigStateLimits, TheAllocationBoundStartsAgainWithEveryRun) {
    test::CountingAllocator allocator;
    const std::string source = "local s = '' for i = 1, 200 do s = s .. 'xxxxxxxxxx' end";
    uint64_t perRun = 0;
    {
        LuaConfigState probe(&allocator);
        ASSERT_TRUE(RunText(probe, source)) << probe.GetError();
        perRun = probe.GetAllocatedInRun();
    }
    ASSERT_GT(perRun, 200u * 1000u) << "the strings' bytes are counted";
    // Room for one run and a half: a count carried over from the run before would refuse.
    LuaConfigState state(&allocator, LuaConfigState::Limits{8u << 20, 1'000'000, perRun * 3 / 2});
    for (int run = 0; run < 3; ++run) EXPECT_TRUE(RunText(state, source)) << run << state.GetError();
}

TEST(LuaConfigStateLimits, AFailingAllocatorGivesAnUnusableStateNotACrash) {
    test::CountingAllocator allocator;
    allocator.SetRefuseAll(true);
    LuaConfigState state(&allocator);
    EXPECT_FALSE(state.IsValid());
    EXPECT_FALSE(RunText(state, "configurations = {}"));
    WalkContext walk;
    EXPECT_FALSE(state.ForEachField("configurations", &CollectSection, &walk));
}

}  // namespace
