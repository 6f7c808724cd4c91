// Every story script shipped under data/script runs to its end through the interpreter, and
// every line it shows has its text in both languages' tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/src/script/script_test_support.h"

namespace {

constexpr int kFramesAtMost = 5000;

std::string ReadShippedFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The keys of a text table: the words before ':' on the lines of its texts map.
std::set<std::string> ReadTextKeys(const std::filesystem::path& path) {
    std::set<std::string> keys;
    std::istringstream lines(ReadShippedFile(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon != std::string::npos) keys.insert(line.substr(2, colon - 2));
    }
    return keys;
}

class ShippedScriptsTest : public ScriptFixture {};

TEST_F(ShippedScriptsTest, EveryScriptRunsToItsEndAndItsLinesHaveTexts) {
    const std::filesystem::path data(FALLBLOCK_DATA_DIR);
    const std::set<std::string> english = ReadTextKeys(data / "text/text_common/text_common_en.text.yaml");
    const std::set<std::string> japanese = ReadTextKeys(data / "text/text_common/text_common_ja.text.yaml");
    std::vector<std::filesystem::path> scripts;
    // The lessons' scripts beside them drive a lesson's match, not a story's dialogue.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "script/adventure")) {
        if (entry.path().extension() == ".pss") scripts.push_back(entry.path());
    }
    ASSERT_GE(scripts.size(), 66u);  // the opening, the ending and two parts of 32 stages
    for (const std::filesystem::path& path : scripts) {
        SCOPED_TRACE(path.string());
        target_.log.clear();
        Load(ReadShippedFile(path));
        manager_->RunPhaseFrom(0, 0);
        manager_->RunPhaseFrom(12, 0);
        manager_->RunPhase(13, 0);
        for (int frame = 0; frame < kFramesAtMost && !manager_->IsStopped(); ++frame) Frame();
        EXPECT_TRUE(manager_->IsStopped());
        EXPECT_TRUE(manager_->Script()->Error().empty()) << manager_->Script()->Error();
        int lines = 0;
        for (const std::string& call : target_.log) {
            if (call.rfind("MzSetText ", 0) != 0) continue;
            const std::string key = call.substr(call.rfind(' ') + 1);
            EXPECT_TRUE(english.count(key) == 1 && japanese.count(key) == 1) << key;
            ++lines;
        }
        EXPECT_GT(lines, 0);
    }
}

}  // namespace

namespace {

// A try problem's script as the lesson match drives it: its goal shown at the start with the
// verdict at failed, and the match's events it judges.
class ShippedTryScriptsTest : public ScriptFixture {
protected:
    // The calls the script makes when the phase runs with the command's answer.
    std::vector<std::string> RunWith(int32_t phase, const char* command, int32_t answer) {
        target_.log.clear();
        target_.outcomes[command] = ScriptCommandOutcome{ScriptFlow::Continue, answer};
        manager_->RunPhaseFrom(phase, 0);
        for (int frame = 0; frame < 4; ++frame) Frame();
        std::vector<std::string> verdicts;
        for (const std::string& call : target_.log) {
            if (call == "SetClearIf" || call == "SetFailIf" || call == "ExitTutorial") verdicts.push_back(call);
        }
        return verdicts;
    }
    // The least answer of the command that clears the problem; 0 when none up to the limit.
    int32_t GoalOf(int32_t phase, const char* command) {
        for (int32_t value = 0; value <= 40; ++value) {
            const std::vector<std::string> verdicts = RunWith(phase, command, value);
            if (verdicts.empty()) continue;
            EXPECT_EQ(verdicts, (std::vector<std::string>{"SetClearIf", "ExitTutorial"})) << value;
            return value;
        }
        return 0;
    }
};

constexpr int32_t kPhaseMain = 2;
constexpr int32_t kPhaseFallStart = 3;
constexpr int32_t kPhaseChainEnd = 6;

TEST_F(ShippedTryScriptsTest, EveryProblemShowsItsGoalAndClearsOnlyOnceItIsMet) {
    const std::filesystem::path data(FALLBLOCK_DATA_DIR);
    const std::set<std::string> english = ReadTextKeys(data / "text/text_common/text_common_en.text.yaml");
    const std::set<std::string> japanese = ReadTextKeys(data / "text/text_common/text_common_ja.text.yaml");
    const struct {
        const char* folder;
        const char* label;
        const char* goalCommand;
        int32_t leastGoal;
        bool limitsPieces;
    } families[] = {{"gumo_try_script", "gumo_try", "GetChainCount", 2, true},
                    {"klotan_try_script", "klotan_try", "GetEraseNum", 2, true}};
    for (const auto& family : families) {
        for (int number = 0; number < 100; ++number) {
            char name[32];
            std::snprintf(name, sizeof(name), "%s%03d.pss", family.label, number);
            const std::filesystem::path path = data / "script/lesson/lesson" / family.folder / name;
            SCOPED_TRACE(path.string());
            ASSERT_TRUE(std::filesystem::exists(path));
            Load(ReadShippedFile(path));
            manager_->RunPhaseFrom(0, 0);
            target_.log.clear();
            manager_->RunPhaseFrom(kPhaseMain, 0);
            ASSERT_FALSE(target_.log.empty());
            EXPECT_EQ(target_.log.front(), "SetFailIf") << "the verdict starts at failed";
            int texts = 0;
            for (const std::string& call : target_.log) {
                if (call.rfind("SetText ", 0) != 0) continue;
                const std::string key = call.substr(call.rfind(' ') + 1);
                EXPECT_TRUE(english.count(key) == 1 && japanese.count(key) == 1) << key;
                ++texts;
            }
            EXPECT_EQ(texts, 1) << "the goal is shown";
            // A problem with a guide frame also asks that the framed blobs popped: here they did.
            target_.outcomes["CheckFrameSames"] = ScriptCommandOutcome{ScriptFlow::Continue, 1};
            EXPECT_GE(GoalOf(kPhaseChainEnd, family.goalCommand), family.leastGoal);
            EXPECT_TRUE(manager_->Script()->Error().empty()) << manager_->Script()->Error();
            if (!family.limitsPieces) continue;
            EXPECT_TRUE(RunWith(kPhaseFallStart, "GetUsedGumoSet", 1).empty()) << "the first piece plays";
            EXPECT_EQ(RunWith(kPhaseFallStart, "GetUsedGumoSet", 99), (std::vector<std::string>{"SetFailIf", "ExitTutorial"}))
                << "past the pieces it allows the problem is failed";
        }
    }
}

}  // namespace
