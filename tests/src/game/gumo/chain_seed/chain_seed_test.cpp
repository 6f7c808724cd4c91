#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/chain_seed/gumo_chain_seed_base.h"
#include "src/game/gumo/color_buf/color_buf_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/think_interface.h"
#include "tests/src/game/gumo/support/test_match.h"
#include "tests/support/temp_directory.h"

namespace {

using Gumo::ChainSeed::GumoChainSeedBase;
using Gumo::ChainSeed::Manager;
using GumoTest::Match;

struct Pattern {
    uint8_t anchorColumn;
    uint8_t anchorRow;
    std::vector<uint8_t> codes;  // width x height, row by row from the top
};

// A pattern file with one group per key from first to last.
std::vector<uint8_t> MakeFile(uint8_t first, uint8_t width, uint8_t height, const std::vector<std::vector<Pattern>>& groups) {
    const size_t keys = groups.size();
    const uint8_t size = static_cast<uint8_t>(2 + (width * height + 1) / 2);
    std::vector<uint8_t> file = {first, static_cast<uint8_t>(first + keys - 1), width, height};
    file.resize(4 + 4 * keys);
    for (size_t k = 0; k < keys; ++k) {
        const uint32_t offset = static_cast<uint32_t>(file.size());
        for (int b = 0; b < 4; ++b) file[4 + 4 * k + b] = static_cast<uint8_t>(offset >> (8 * b));
        file.push_back(static_cast<uint8_t>(groups[k].size()));
        file.push_back(size);
        file.push_back(0);
        file.push_back(0);
        for (const Pattern& p : groups[k]) {
            std::vector<uint8_t> bytes(size, 0);
            bytes[0] = p.anchorColumn;
            bytes[1] = p.anchorRow;
            for (size_t i = 0; i < p.codes.size(); ++i) {
                bytes[2 + i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? p.codes[i] << 4 : p.codes[i]);
            }
            file.insert(file.end(), bytes.begin(), bytes.end());
        }
    }
    return file;
}

std::map<std::string, std::vector<uint8_t>>& Files() {
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

bool LoadFromMemory(const char* name, std::vector<uint8_t>* out) {
    auto it = Files().find(name);
    if (it == Files().end()) return false;
    *out = it->second;
    return true;
}

class ChainSeedTest : public ::testing::Test {
protected:
    ChainSeedTest() {
        Manager::SetFileLoader(&LoadFromMemory);
        GetGameState()->gameKind = 8;
    }
    ~ChainSeedTest() override {
        Manager::SetFileLoader(nullptr);
        Files().clear();
    }
    // One file for every colour count.
    void UseFile(const std::vector<uint8_t>& bytes) {
        for (int i = 0; i < 3; ++i) Files()[Manager::GetFileName(0, i)] = bytes;
    }
    std::vector<uint32_t> DroppedKinds(Gumo::Field::GumoFieldBase* field) {
        std::vector<uint32_t> kinds;
        for (int32_t column = 1; column <= static_cast<int32_t>(field->GetColumnCount()) - 2; ++column) {
            const Gumo::Obj::GumoObjBase* obj = field->GetColumnHead(column);
            kinds.push_back(obj ? obj->GetKind() : 0);
        }
        return kinds;
    }
};

TEST_F(ChainSeedTest, RelativeColoursTurnRoundFromTheAnchorColour) {
    UseFile(MakeFile(4, 4, 1, {{Pattern{0, 0, {1, 2, 3, 4}}}}));
    Match match;
    Manager manager(nullptr, 0);
    GumoChainSeedBase seed(match[0].player, &manager);
    seed.SelectSeed(4, 0);
    ASSERT_TRUE(seed.IsArmed());
    seed.SetAnchorColour(3);  // the anchor's code 1 becomes colour 3: an offset of 2
    ASSERT_TRUE(seed.DropSeed());
    EXPECT_EQ(DroppedKinds(match[0].field), (std::vector<uint32_t>{3, 4, 1, 2, 0, 0}));
    EXPECT_FALSE(seed.IsArmed());
    EXPECT_FALSE(seed.DropSeed());
    EXPECT_EQ(seed.GetDropCount(), 1u);
}

TEST_F(ChainSeedTest, InTheVersusKindColoursGoThroughThePalette) {
    UseFile(MakeFile(4, 4, 1, {{Pattern{0, 0, {1, 2, 3, 4}}}}));
    Match match;
    GetGameState()->gameKind = 1;
    Gumo::ColorBuf::Base buffer(nullptr, 3);
    match.manager.colorBufs[0] = &buffer;
    Manager manager(nullptr, 0);
    GumoChainSeedBase seed(match[0].player, &manager);
    seed.SelectSeed(4, 0);
    seed.SetAnchorColour(1);
    ASSERT_TRUE(seed.DropSeed());
    EXPECT_EQ(DroppedKinds(match[0].field), (std::vector<uint32_t>{1, 2, 3, 4, 0, 0}));
    match.manager.colorBufs[0] = nullptr;
}

TEST_F(ChainSeedTest, RowsStartFallingFourFramesApartFromTheBottomAndStopAtTheFieldsHeight) {
    std::vector<uint8_t> column(14, 1);
    column[13] = 2;
    UseFile(MakeFile(4, 1, 14, {{Pattern{0, 0, column}}}));
    Match match;
    Manager manager(nullptr, 0);
    GumoChainSeedBase seed(match[0].player, &manager);
    seed.SelectSeed(4, 0);
    ASSERT_TRUE(seed.DropSeed());
    std::vector<float> delays;
    for (const Gumo::Obj::GumoObjBase* obj = match[0].field->GetColumnHead(1); obj; obj = obj->GetNextInColumn()) {
        delays.push_back(obj->GetDelay());
    }
    // Twelve pattern rows fit a field of 16 rows; the bottom one falls first.
    ASSERT_EQ(delays.size(), 12u);
    std::sort(delays.begin(), delays.end());
    for (size_t y = 0; y < delays.size(); ++y) EXPECT_FLOAT_EQ(delays[y], 4.0f * static_cast<float>(y));
}

TEST_F(ChainSeedTest, ASixWidePatternFillsASixColumnField) {
    UseFile(MakeFile(4, 6, 1, {{Pattern{0, 0, {1, 2, 3, 1, 2, 3}}}}));
    Match wide;
    Manager manager(nullptr, 0);
    GumoChainSeedBase seed(wide[0].player, &manager);
    seed.SelectSeed(4, 0);
    seed.SetAnchorColour(1);
    ASSERT_TRUE(seed.DropSeed());
    EXPECT_EQ(DroppedKinds(wide[0].field), (std::vector<uint32_t>{1, 2, 3, 1, 2, 3}));
}

TEST_F(ChainSeedTest, ColumnsBeyondANarrowFieldAreLeftOut) {
    UseFile(MakeFile(4, 6, 1, {{Pattern{0, 0, {1, 2, 3, 1, 2, 3}}}}));
    Match narrow(1, 4, 12);
    Manager manager(nullptr, 0);
    GumoChainSeedBase seed(narrow[0].player, &manager);
    seed.SelectSeed(4, 0);
    seed.SetAnchorColour(1);
    ASSERT_TRUE(seed.DropSeed());
    EXPECT_EQ(DroppedKinds(narrow[0].field), (std::vector<uint32_t>{1, 2, 3, 1}));
}

TEST_F(ChainSeedTest, SelectionTakesTheLastPatternForAnIndexBeyondTheGroup) {
    std::vector<Pattern> five;
    for (uint8_t i = 0; i < 5; ++i) five.push_back(Pattern{i, 0, {1, 1, 1, 1, 1}});
    UseFile(MakeFile(3, 5, 1, {five, {Pattern{0, 0, {2, 2, 2, 2, 2}}}}));
    Match match;
    Manager manager(nullptr, 0);
    GumoChainSeedBase seed(match[0].player, &manager);
    seed.SelectSeed(3, 7);
    EXPECT_EQ(seed.GetPatternIndex(), 4u);
    EXPECT_EQ(seed.GetAnchor()[0], 4u);
    EXPECT_EQ(seed.GetPatternCount(3), 5u);
    // A key beyond the file's range takes the nearest group.
    EXPECT_EQ(seed.GetPatternCount(9), 1u);
    EXPECT_EQ(seed.GetPatternCount(0), 5u);
    seed.SelectSeed(3, -1);
    EXPECT_LT(seed.GetPatternIndex(), 5u);
}

TEST_F(ChainSeedTest, PlacingPutsThePatternIntoTheCellsAtOnce) {
    UseFile(MakeFile(4, 2, 14, {{Pattern{0, 0, std::vector<uint8_t>(28, 3)}}}));
    Match match;
    Manager manager(nullptr, 0);
    GumoChainSeedBase seed(match[0].player, &manager);
    seed.SelectSeed(4, 0);
    ASSERT_TRUE(seed.PlaceSeed());
    Gumo::Field::GumoFieldBase* field = match[0].field;
    const int32_t bottom = static_cast<int32_t>(field->GetRowCount()) - 2;
    EXPECT_EQ(field->GetCell(1, bottom)->kind, 3u);
    EXPECT_EQ(field->GetCell(2, 2)->kind, 3u);
    // The two highest rows are never written.
    EXPECT_EQ(field->GetCell(1, 1)->kind, 0u);
    EXPECT_EQ(field->GetCell(1, 0)->kind, 0u);
    EXPECT_EQ(field->GetCell(3, bottom)->kind, 0u);
}

struct TargetThink : Gumo::Think::IBase {
    void Update(uint32_t) override {}
    void Start(uint32_t, Gumo::Operate::IOperate*) override {}
    void ResetCounters() override {}
    void StepFrame() override {}
    bool IsDone() override { return true; }
    bool IsDecisionReady() override { return true; }
    bool IsThinking() override { return false; }
    bool HasDecided() override { return true; }
    void TakeDecision() override {}
    bool KeepsPlan() override { return false; }
    void AddWaitFrames(uint8_t) override {}
    void SetTarget(uint8_t column, uint8_t row, uint8_t key) override { target = {column, row, key}; }
    std::vector<uint8_t> target;
};

TEST_F(ChainSeedTest, TheBrainIsGivenTheAnchorAsItsTarget) {
    UseFile(MakeFile(4, 3, 2, {{Pattern{2, 1, {1, 2, 3, 1, 2, 3}}}}));
    Match match;
    TargetThink think;
    match[0].player->SetThink(&think, 0);
    Manager manager(nullptr, 0);
    GumoChainSeedBase seed(match[0].player, &manager);
    seed.SelectSeed(4, 0);
    ASSERT_TRUE(seed.DropSeed());
    EXPECT_EQ(think.target, (std::vector<uint8_t>{3, 4, 4}));
    match[0].player->SetThink(nullptr, 0);
}

TEST_F(ChainSeedTest, TheFirstManagerIsCurrentUntilItGoes) {
    UseFile(MakeFile(4, 1, 1, {{Pattern{0, 0, {1}}}}));
    {
        Manager first(nullptr, 0);
        Manager second(nullptr, 0);
        EXPECT_EQ(Manager::GetCurrent(), &first);
        Match match;
        GumoChainSeedBase seed(match[0].player, nullptr);
        seed.SelectSeed(4, 0);
        EXPECT_TRUE(seed.IsArmed());
    }
    EXPECT_EQ(Manager::GetCurrent(), nullptr);
}

TEST_F(ChainSeedTest, AMissingFileIsReportedAsUnreadable) {
    Manager manager(nullptr, 0);  // no file given
    EXPECT_FALSE(manager.LoadSet(0));
    EXPECT_EQ(manager.GetPatternFile(0), nullptr);
    Gumo::ChainSeed::PatternFile file;
    EXPECT_FALSE(file.MarkUnreadable("chain_seed/drop3.dat"));
    EXPECT_EQ(file.GetError(), "chain seed file \"chain_seed/drop3.dat\": could not be read");
}

struct BadFileCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
};
class ChainSeedBadFileTest : public ChainSeedTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(ChainSeedBadFileTest, IsRefusedWithAnErrorThatNamesTheFile) {
    const BadFileCase& c = GetParam();
    UseFile(c.bytes);
    Manager manager(nullptr, 0);
    EXPECT_FALSE(manager.LoadSet(0));
    EXPECT_EQ(manager.GetPatternFile(1), nullptr);
    Gumo::ChainSeed::PatternFile file;
    EXPECT_FALSE(file.Load("chain_seed/drop4.dat", c.bytes));
    EXPECT_NE(file.GetError().find("chain_seed/drop4.dat"), std::string::npos);
    EXPECT_NE(file.GetError().find(c.error), std::string::npos) << file.GetError();
    Match match;
    GumoChainSeedBase seed(match[0].player, &manager);
    seed.SelectSeed(4, 0);
    EXPECT_FALSE(seed.IsArmed());
    EXPECT_FALSE(seed.DropSeed());
    EXPECT_FALSE(seed.PlaceSeed());
}

std::vector<uint8_t> Patch(std::vector<uint8_t> bytes, size_t offset, uint8_t value) {
    bytes[offset] = value;
    return bytes;
}
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}
const std::vector<uint8_t> kGood = MakeFile(4, 2, 2, {{Pattern{0, 0, {1, 2, 3, 4}}, Pattern{1, 1, {4, 3, 2, 1}}}});

INSTANTIATE_TEST_SUITE_P(
    Files, ChainSeedBadFileTest,
    ::testing::Values(BadFileCase{"Empty", {}, "header"},
                      BadFileCase{"KeysReversed", Patch(kGood, 1, 3), "first key"},
                      BadFileCase{"NoWidth", Patch(kGood, 2, 0), "width"},
                      BadFileCase{"TableCut", Cut(kGood, 6), "offset table"},
                      BadFileCase{"GroupOffsetPastTheEnd", Patch(kGood, 5, 0x10), "group starts"},
                      BadFileCase{"PatternSizeTooSmall", Patch(kGood, 9, 2), "pattern size"},
                      BadFileCase{"TooManyPatterns", Patch(kGood, 8, 9), "runs past"},
                      BadFileCase{"GroupCut", Cut(kGood, kGood.size() - 1), "runs past"},
                      BadFileCase{"AnchorOutside", Patch(kGood, 12, 2), "anchor"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(ChainSeedTest, AMissingFileArmsNothing) {
    Manager manager(nullptr, 0);
    EXPECT_EQ(manager.GetPatternFile(0), nullptr);
    Match match;
    GumoChainSeedBase seed(match[0].player, &manager);
    seed.SelectSeed(4, -1);
    EXPECT_FALSE(seed.DropSeed());
}

// Puts the working folder and the image-folder setting back as the test found them.
class WorkingFolderAndSetting {
public:
    static constexpr const char* kVariable = "FALLBLOCK_IMAGE_FOLDER";
    explicit WorkingFolderAndSetting(const std::string& folder) : previousFolder_(std::filesystem::current_path()) {
        if (const char* value = std::getenv(kVariable)) previousSetting_ = value;
        std::filesystem::current_path(folder);
    }
    ~WorkingFolderAndSetting() {
        std::filesystem::current_path(previousFolder_);
        Set(previousSetting_ ? previousSetting_->c_str() : nullptr);
    }
    static void Set(const char* value) {
        if (value) setenv(kVariable, value, 1);
        else unsetenv(kVariable);
    }

private:
    std::filesystem::path previousFolder_;
    std::optional<std::string> previousSetting_;
};

// Started from a folder with no image folder below it, the default loader reads the files
// below the folder the setting names, and from nowhere else.
TEST_F(ChainSeedTest, TheDefaultLoaderFallsBackToTheFolderTheSettingNames) {
    Manager::SetFileLoader(nullptr);
    const test_support::TempDirectory work;
    const test_support::TempDirectory image;
    ASSERT_TRUE(work.IsValid() && image.IsValid());
    for (int i = 0; i < Manager::kFilesPerSet; ++i) image.Write(Manager::GetFileName(0, i), std::string(kGood.begin(), kGood.end()));
    const WorkingFolderAndSetting restore(work.Path());
    struct Case {
        const char* setting;
        bool found;
    };
    const Case cases[] = {{image.Path().c_str(), true}, {work.Path().c_str(), false}, {"", false}, {nullptr, false}};
    for (const Case& c : cases) {
        WorkingFolderAndSetting::Set(c.setting);
        Manager manager(nullptr, 0);
        EXPECT_EQ(manager.GetPatternFile(1) != nullptr, c.found) << (c.setting ? c.setting : "(unset)");
    }
}

TEST_F(ChainSeedTest, ASingleFileServesEveryColourCount) {
    Files()["chain_seed/simulator/normal3.dat"] = MakeFile(1, 1, 1, {{Pattern{0, 0, {2}}}});
    Manager manager(nullptr, 3);
    EXPECT_TRUE(manager.LoadSingleFile("chain_seed/simulator/normal3.dat"));
    EXPECT_TRUE(manager.IsSingle());
    EXPECT_NE(manager.GetPatternFile(2), nullptr);
    EXPECT_STREQ(Manager::GetFileName(5, 2), "chain_seed/simulator/deka4.dat");
}

}  // namespace
