#include "engine/core/option/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::fnd::OptionParser;
using rk::fnd::OptionRecord;
using rk::fnd::OptionType;
using rk::fnd::OptionValue;

// Keeps every printed text so that tests can compare the exact messages.
class RecordingParser final : public OptionParser {
public:
    explicit RecordingParser(qel::fnd::IAllocator* allocator) : OptionParser(allocator) {}
    void Print(const char* text) override { printed.emplace_back(text); }
    std::vector<std::string> printed;
};

// A small table shaped like the framework's: flags, typed values with and without
// defaults, and one short form.
void RegisterTable(OptionParser& parser) {
    const OptionValue zero = OptionValue::Int(0);
    const OptionValue half = OptionValue::Float(0.5f);
    ASSERT_TRUE(parser.AddFlag("disable_dialog", 0, "Dont show the VKR dialog."));
    ASSERT_TRUE(parser.AddOption("res_x", 0, "Set the horizontal resolution of window.", false,
                                 OptionType::kInt, &zero));
    ASSERT_TRUE(parser.AddOption("output", 'O', "Outputs in standard output.", false,
                                 OptionType::kString, nullptr));
    ASSERT_TRUE(parser.AddOption("vsync", 0, "Wait for the display.", false, OptionType::kBool,
                                 nullptr));
    ASSERT_TRUE(parser.AddOption("count", 0, "Count.", false, OptionType::kUint, nullptr));
    ASSERT_TRUE(parser.AddOption("scale", 0, "Scale.", false, OptionType::kFloat, &half));
    ASSERT_TRUE(parser.AddOption("ratio", 0, "Ratio.", false, OptionType::kDouble, nullptr));
}

class OptionParserTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTable(parser); }

    bool Parse(std::vector<const char*> args) {
        args_ = std::move(args);
        return parser.Parse(static_cast<int32_t>(args_.size()), args_.data());
    }

    test::CountingAllocator allocator;
    RecordingParser parser{&allocator};

private:
    std::vector<const char*> args_;
};

// --- Values by type -----------------------------------------------------------------------

struct IntCase {
    const char* arg;
    bool ok;
    int32_t value;
};
class IntOptionTest : public OptionParserTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntOptionTest, ParsesOrRejects) {
    const IntCase& c = GetParam();
    EXPECT_EQ(Parse({"prog", c.arg}), c.ok);
    const OptionRecord* option = parser.GetOption("res_x");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->value.kind, static_cast<uint32_t>(OptionType::kInt));
    EXPECT_EQ(option->value.payload.i, c.value);
    if (c.ok) {
        EXPECT_TRUE(parser.printed.empty());
    } else {
        ASSERT_EQ(parser.printed.size(), 1u);
        EXPECT_EQ(parser.printed[0], "error: argument <res_x> should be an integer.\n");
    }
}
INSTANTIATE_TEST_SUITE_P(Table, IntOptionTest, ::testing::Values(
    IntCase{"--res_x=32", true, 32},
    IntCase{"--res_x=0x20", true, 32},
    IntCase{"--res_x=010", true, 8},
    IntCase{"--res_x=-5", true, -5},
    IntCase{"--res_x=", true, 0},            // an empty number is 0 with nothing left over
    IntCase{"--res_x=99999999999", true, 2147483647},
    IntCase{"--res_x=abc", false, 0},
    IntCase{"--res_x=12px", false, 0},
    IntCase{"--res_x=0x", false, 0}));

struct TypedCase {
    const char* arg;
    const char* option;
    bool ok;
    OptionValue expected;
    const char* message;  // null when nothing is printed
};
class TypedOptionTest : public OptionParserTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedOptionTest, StoresByType) {
    const TypedCase& c = GetParam();
    EXPECT_EQ(Parse({"prog", c.arg}), c.ok);
    const OptionRecord* option = parser.GetOption(c.option);
    ASSERT_NE(option, nullptr);
    ASSERT_EQ(option->value.kind, c.expected.kind);
    switch (static_cast<OptionType>(c.expected.kind)) {
        case OptionType::kBool: EXPECT_EQ(option->value.payload.b, c.expected.payload.b); break;
        case OptionType::kInt: EXPECT_EQ(option->value.payload.i, c.expected.payload.i); break;
        case OptionType::kUint: EXPECT_EQ(option->value.payload.u, c.expected.payload.u); break;
        case OptionType::kFloat: EXPECT_EQ(option->value.payload.f, c.expected.payload.f); break;
        case OptionType::kDouble: EXPECT_EQ(option->value.payload.d, c.expected.payload.d); break;
        case OptionType::kString: EXPECT_STREQ(option->value.payload.s, c.expected.payload.s); break;
        default: FAIL();
    }
    if (c.message == nullptr) {
        EXPECT_TRUE(parser.printed.empty());
    } else {
        EXPECT_EQ(parser.printed, std::vector<std::string>{c.message});
    }
}
INSTANTIATE_TEST_SUITE_P(Table, TypedOptionTest, ::testing::Values(
    TypedCase{"--vsync=TRUE", "vsync", true, OptionValue::Bool(true), nullptr},
    TypedCase{"--vsync=False", "vsync", true, OptionValue::Bool(false), nullptr},
    TypedCase{"--vsync=1", "vsync", false, OptionValue::Bool(false),
              "error: argument <vsync> should be an bool.\n"},
    TypedCase{"--count=0xFFFFFFFF", "count", true, OptionValue::Uint(0xFFFFFFFFu), nullptr},
    TypedCase{"--count=-1", "count", true, OptionValue::Uint(0xFFFFFFFFu), nullptr},
    TypedCase{"--count=7z", "count", false, OptionValue::Uint(0),
              "error: argument <count> should be an unsigned integer.\n"},
    TypedCase{"--scale=2.5e1", "scale", true, OptionValue::Float(25.0f), nullptr},
    TypedCase{"--scale=fast", "scale", false, OptionValue::Float(0.0f),
              "error: argument <scale> should be a float.\n"},
    TypedCase{"--ratio=0.125", "ratio", true, OptionValue::Double(0.125), nullptr},
    TypedCase{"--ratio=1/3", "ratio", false, OptionValue::Double(0.0),
              "error: argument <ratio> should be a float.\n"},
    TypedCase{"--output=", "output", true, OptionValue::String(""), nullptr},
    TypedCase{"--output=a=b", "output", true, OptionValue::String("a=b"), nullptr},
    TypedCase{"--disable_dialog=no", "disable_dialog", true, OptionValue::Int(1), nullptr}));

TEST_F(OptionParserTest, StringValuesPointIntoTheArgumentVector) {
    const char* arg = "--output=stdout";
    ASSERT_TRUE(Parse({"prog", arg}));
    EXPECT_EQ(parser.GetOption("output")->value.payload.s, arg + 9);
}

TEST_F(OptionParserTest, ShortFormTakesTheNextArgumentAndIgnoresTheRestOfItsOwn) {
    const char* value = "stdout";
    ASSERT_TRUE(Parse({"prog", "-Oxyz", value, "rest"}));
    EXPECT_EQ(parser.GetOption("output")->value.payload.s, value);
    ASSERT_EQ(parser.GetPositionalArguments().Count(), 1u);
    EXPECT_STREQ(parser.GetPositionalArguments()[0], "rest");
}

TEST_F(OptionParserTest, PositionalArgumentsStayInOrder) {
    ASSERT_TRUE(Parse({"prog", "+connect_lobby", "--res_x=1", "123", "x"}));
    const auto& args = parser.GetPositionalArguments();
    ASSERT_EQ(args.Count(), 3u);
    EXPECT_STREQ(args[0], "+connect_lobby");
    EXPECT_STREQ(args[1], "123");
    EXPECT_STREQ(args[2], "x");
    EXPECT_STREQ(parser.GetProgramName(), "prog");
}

TEST_F(OptionParserTest, ConversionErrorReadsTheRemainingOptionsAndThenFails) {
    EXPECT_FALSE(Parse({"prog", "--res_x=abc", "--output=file", "--disable_dialog"}));
    EXPECT_EQ(parser.printed,
              std::vector<std::string>{"error: argument <res_x> should be an integer.\n"});
    EXPECT_STREQ(parser.GetOption("output")->value.payload.s, "file");
    EXPECT_TRUE(parser.IsSet("disable_dialog"));
    EXPECT_TRUE(parser.HasParsed());
}

// --- Rejected command lines ---------------------------------------------------------------

struct RejectCase {
    std::vector<const char*> args;
    const char* message;
};
class RejectTest : public OptionParserTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(RejectTest, PrintsOneMessageAndStops) {
    const RejectCase& c = GetParam();
    std::vector<const char*> args = c.args;
    args.push_back("--res_x=5");  // never reached: parsing stopped
    EXPECT_FALSE(Parse(args));
    EXPECT_EQ(parser.printed, std::vector<std::string>{c.message});
    EXPECT_EQ(parser.GetOption("res_x")->value.payload.i, 0);
}
INSTANTIATE_TEST_SUITE_P(Table, RejectTest, ::testing::Values(
    RejectCase{{"prog", "--res_x", "800"}, "Value required: --res_x\n\n"},
    RejectCase{{"prog", "-O"}, "Value required: -O\n\n"},
    RejectCase{{"prog", "-O", "-x"}, "Value required: -O\n\n"},
    RejectCase{{"prog", "--nope=1"}, "Unknown option: --nope=1\n\n"},
    RejectCase{{"prog", "--res_X=1"}, "Unknown option: --res_X=1\n\n"},
    RejectCase{{"prog", "--=1"}, "Unknown option: --=1\n\n"},
    RejectCase{{"prog", "-z"}, "Unknown option: -z\n\n"},
    RejectCase{{"prog", "-"}, "Invalid option: -\n\n"},
    RejectCase{{"prog", "--"}, "Invalid option: --\n\n"}));

TEST_F(OptionParserTest, MessagesAreCutToTheirBuffer) {
    const std::string longName = "--" + std::string(400, 'n');
    EXPECT_FALSE(Parse({"prog", longName.c_str()}));
    ASSERT_EQ(parser.printed.size(), 1u);
    EXPECT_EQ(parser.printed[0].size(), OptionParser::kMessageSize - 1);
    EXPECT_EQ(parser.printed[0].rfind("Unknown option: --nnn", 0), 0u);
}

// --- Defaults, set state and required options ---------------------------------------------

TEST_F(OptionParserTest, DefaultCountsAsSetBeforeParsing) {
    EXPECT_TRUE(parser.IsSet("res_x"));
    EXPECT_TRUE(parser.IsSet("scale"));
    EXPECT_FALSE(parser.IsSet("output"));
    EXPECT_FALSE(parser.IsSet("disable_dialog"));
    EXPECT_FALSE(parser.IsSet("not_registered"));
    EXPECT_EQ(parser.FindOption("not_registered"), nullptr);
}

TEST(OptionParserBare, OnlyTheProgramNameSucceeds) {
    RecordingParser parser(nullptr);
    const char* args[] = {"prog"};
    EXPECT_TRUE(parser.Parse(1, args));
    EXPECT_TRUE(parser.printed.empty());
    ASSERT_EQ(parser.GetOptions().Count(), 1u);
    EXPECT_STREQ(parser.GetOptions()[0].name, "help");
}

TEST(OptionParserBare, EmptyArgumentVectorIsHarmless) {
    RecordingParser parser(nullptr);
    EXPECT_TRUE(parser.Parse(0, nullptr));
    EXPECT_STREQ(parser.GetProgramName(), "");
}

TEST(OptionParserRequired, MissingRequiredOptionIsNamed) {
    test::CountingAllocator allocator;
    RecordingParser parser(&allocator);
    ASSERT_TRUE(parser.AddOption("level", 0, "Level.", true, OptionType::kInt, nullptr));
    ASSERT_TRUE(parser.AddFlag("fast", 'f', "Fast."));
    const char* args[] = {"prog", "-f"};
    EXPECT_FALSE(parser.Parse(2, args));
    EXPECT_EQ(parser.printed, std::vector<std::string>{"Option required: --level\n\n"});

    const char* good[] = {"prog", "--level=3"};
    RecordingParser second(&allocator);
    ASSERT_TRUE(second.AddOption("level", 0, "Level.", true, OptionType::kInt, nullptr));
    EXPECT_TRUE(second.Parse(2, good));
}

TEST(OptionParserRequired, UsageListsRequiredOptionsWithTheirTypes) {
    RecordingParser parser(nullptr);
    ASSERT_TRUE(parser.AddOption("level", 0, "Level.", true, OptionType::kInt, nullptr));
    ASSERT_TRUE(parser.AddOption("name", 0, "Name.", true, OptionType::kString, nullptr));
    ASSERT_TRUE(parser.AddOption("go", 0, "Go.", true, OptionType::kFlag, nullptr));
    parser.SetUsageTail("files");
    parser.PrintUsage();
    EXPECT_EQ(parser.printed, std::vector<std::string>{
                                  "usage:  --level=<int> --name=<string> --go [options] ... files\n"});
}

// --- Help -----------------------------------------------------------------------------------

TEST_F(OptionParserTest, HelpPrintsUsageOptionsAndFormatThenFails) {
    const OptionValue port = OptionValue::Int(0x76543210);
    ASSERT_TRUE(parser.AddOption("input_port", 0, "Set controller port mapping.", false,
                                 OptionType::kInt, &port));
    EXPECT_FALSE(Parse({"prog", "--help"}));
    const std::vector<std::string> expected = {
        "usage: prog [options] ... \n",
        "options:",
        "      --help     Display this information\n",
        "      --disable_dialog Dont show the VKR dialog.\n",
        "      --res_x    Set the horizontal resolution of window. (int [=0])\n",
        "  -O, --output   Outputs in standard output. (string)\n",
        "      --vsync    Wait for the display. (bool)\n",
        "      --count    Count. (uint)\n",
        "      --scale    Scale. (float [=0.50])\n",
        "      --ratio    Ratio. (double)\n",
        "      --input_port Set controller port mapping. (int [=1985229328])\n",
        "\nOption format: '--hoge=123' or '-h 123'\n\n",
    };
    EXPECT_EQ(parser.printed, expected);
}

TEST_F(OptionParserTest, AnErrorBeforeHelpWinsOverHelp) {
    EXPECT_FALSE(Parse({"prog", "--help", "--bogus"}));
    EXPECT_EQ(parser.printed, std::vector<std::string>{"Unknown option: --bogus\n\n"});
}

TEST(OptionParserTypes, TypeNames) {
    EXPECT_STREQ(OptionParser::GetTypeName(OptionType::kBool), "bool");
    EXPECT_STREQ(OptionParser::GetTypeName(OptionType::kInt), "int");
    EXPECT_STREQ(OptionParser::GetTypeName(OptionType::kUint), "uint");
    EXPECT_STREQ(OptionParser::GetTypeName(OptionType::kFloat), "float");
    EXPECT_STREQ(OptionParser::GetTypeName(OptionType::kDouble), "double");
    EXPECT_STREQ(OptionParser::GetTypeName(OptionType::kString), "string");
    EXPECT_STREQ(OptionParser::GetTypeName(OptionType::kFlag), "");
}

// --- Table growth -----------------------------------------------------------------------------

TEST(OptionParserGrowth, TableGrowsPastItsInlineRoomThroughTheAllocator) {
    test::CountingAllocator allocator;
    {
        RecordingParser parser(&allocator);
        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i) names.push_back("opt" + std::to_string(i));
        for (const std::string& name : names) {
            ASSERT_TRUE(parser.AddFlag(name.c_str(), 0, "x"));
        }
        EXPECT_GT(allocator.LiveBlocks(), 0u);
        const char* args[] = {"prog", "--opt0", "--opt39"};
        EXPECT_TRUE(parser.Parse(3, args));
        EXPECT_TRUE(parser.IsSet("opt0"));
        EXPECT_TRUE(parser.IsSet("opt39"));
        EXPECT_FALSE(parser.IsSet("opt20"));
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(OptionParserGrowth, WithoutAnAllocatorTheTableStopsAtItsInlineRoom) {
    RecordingParser parser(nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back("opt" + std::to_string(i));
    int added = 0;
    for (const std::string& name : names) added += parser.AddFlag(name.c_str(), 0, "x") ? 1 : 0;
    EXPECT_EQ(added, static_cast<int>(OptionParser::kInlineOptions) - 1);
}

}  // namespace
