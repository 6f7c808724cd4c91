// Every story script shipped under data/script runs to its end through the interpreter, and
// every line it shows has its text in both languages' tables.
#include <gtest/gtest.h>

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
    ASSERT_GE(scripts.size(), 26u);  // the opening, the ending and two parts of twelve stages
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
