// The story's stage and dialogue parameters: a source becomes the records the program reads,
// and a source with a fault names its line instead of writing a record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/container/bina_file.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/adventure_manzai_param.h"
#include "src/game/param/adventure_map_param.h"
#include "tools/game_data/adventure_source.h"

namespace game_data {
namespace {

// The converted record relocated in place as the program's loader relocates it.
class RecordImage {
public:
    explicit RecordImage(const pactool::Bytes& bytes) : words_((bytes.size() + 15) / 16), size_(bytes.size()) {
        std::memcpy(words_.data(), bytes.data(), bytes.size());
    }
    template <typename T>
    const T* As() {
        const rk::fnd::BinaFile bina(words_.data(), size_);
        if (!bina.IsValid()) return nullptr;
        return static_cast<const T*>(bina.GetDataBlock(-1));
    }

private:
    // The pack places each entry on 16 bytes.
    struct alignas(16) Words {
        uint8_t bytes[16];
    };
    std::vector<Words> words_;
    size_t size_;
};

bool ConvertStages(const std::string& text, pactool::Bytes* record, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/rfl/adventure/bad.adventure_stages.yaml", text, error)) return false;
    return ConvertAdventureStages(file, record, error);
}

bool ConvertMap(const std::string& text, pactool::Bytes* record, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/rfl/adventure/bad.adventure_map.yaml", text, error)) return false;
    return ConvertAdventureMap(file, record, error);
}

bool ConvertDialogues(const std::string& text, pactool::Bytes* record, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/rfl/adventure/bad.adventure_manzai.yaml", text, error)) return false;
    return ConvertAdventureManzai(file, record, error);
}

TEST(AdventureStagesSourceTest, EachStageLandsInItsChapterAndSlot) {
    const std::string text =
        "chapters:\n"
        "  - chapter: 2\n"
        "    area: 1\n"
        "    stages:\n"
        "      - {stage: 1, rule: 0, player: 0, com: 7}\n"
        "      - {stage: 3, type: 5, rule: 3, symbol: 2, dialogue_bg: 4, ingame_bg: [6, 7], boss_bgm: [0, 5],\n"
        "         player: 25, player_dark: true, com: 9, com_mode: 1, com_speed: [40, 12], com_think: [6, 3],\n"
        "         clear_limit: 70000, norma: [1, 2, 3, 4], rank_type: 1, time_type: 2}\n";
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(ConvertStages(text, &bytes, &error)) << error.ToString();
    RecordImage image(bytes);
    const auto* record = image.As<app::rfl::AdventureCommonParam>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->chapterParam[0].stageParam[0].stageNo, 0);  // chapters not given stay empty
    const app::rfl::AdventureChapterParam& chapter = record->chapterParam[1];
    EXPECT_EQ(chapter.areaId, 1);
    EXPECT_EQ(chapter.stageParam[0].stageNo, 1);
    EXPECT_EQ(chapter.stageParam[0].comCharaId, 7);
    EXPECT_EQ(chapter.stageParam[0].timeType, 1);  // the default duration
    const app::rfl::AdventureStageParam& s = chapter.stageParam[1];
    EXPECT_EQ(s.stageNo, 3);
    EXPECT_EQ(s.stageType, 5);
    EXPECT_EQ(s.ruleType, 3);
    EXPECT_EQ(s.symbolType, 2);
    EXPECT_TRUE(s.symbolVisible[2]);
    EXPECT_FALSE(s.symbolVisible[0]);
    EXPECT_EQ(s.stageBgType, 4);
    EXPECT_EQ(s.ingameChangeBgType[1], 7);
    EXPECT_EQ(s.bossBgmType[1], 5);
    EXPECT_EQ(s.playerCharaId, 25);
    EXPECT_TRUE(s.isPlayerDarkChr25);
    EXPECT_EQ(s.comBattleMode, 1);
    EXPECT_EQ(s.comGumoFallSpeedLevel, 40);
    EXPECT_EQ(s.comKlotanFallSpeedLevel, 12);
    EXPECT_EQ(s.comGumoThinkLevel, 6);
    EXPECT_EQ(s.comKlotanThinkLevel, 3);
    EXPECT_EQ(s.clearLimitValue, 70000);
    EXPECT_EQ(s.clearNorma[3], 4);
    EXPECT_EQ(s.rankType, 1);
    EXPECT_EQ(s.timeType, 2);
    // The computer-level adjustment keeps its defaults, with limits over the whole range.
    EXPECT_FLOAT_EQ(record->comAdjustParam.adjustValueLimit, 100.0f);
    EXPECT_EQ(record->comAdjustParam.clampGumo[9].thinkMax, 9);
    EXPECT_EQ(record->comAdjustParam.clampKlotan[0].speedMax, 15);
    EXPECT_FLOAT_EQ(record->areaIntroTime, 3.0f);
}

TEST(AdventureStagesSourceTest, AFaultNamesItsLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"chapters:\n  - {chapter: 11, stages: []}\n", 2},
        {"chapters:\n  - {chapter: 1}\n  - {chapter: 1}\n", 3},
        {"chapters:\n  - chapter: 1\n    stages:\n      - {stage: 1, rule: 12, player: 0, com: 1}\n", 4},
        {"chapters:\n  - chapter: 1\n    stages:\n      - {stage: 1, rule: 0, player: 0, com: 1, com_think: [3, 7]}\n", 4},
        {"chapters:\n  - chapter: 1\n    stages:\n      - {stage: 1, rule: 0, player: 0, com: 1}\n      - {stage: 1, rule: 0, player: 0, com: 2}\n", 5},
        {"chapters:\n  - chapter: 1\n    stages:\n      - {stage: 1, rule: 0, player: 0, com: 1, colour: red}\n", 4},
        {"chapters:\n  - chapter: 1\n    stages:\n      - {stage: 1, rule: 0, player: 0, com: 1, norma: [1, 2]}\n", 4},
    };
    for (const Case& c : cases) {
        pactool::Bytes bytes;
        SourceError error;
        EXPECT_FALSE(ConvertStages(c.text, &bytes, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << error.ToString();
        EXPECT_TRUE(bytes.empty());
    }
    std::string sixteen = "chapters:\n  - chapter: 1\n    stages:\n";
    for (int i = 1; i <= 16; ++i) sixteen += "      - {stage: " + std::to_string(i) + ", rule: 0, player: 0, com: 1}\n";
    pactool::Bytes bytes;
    SourceError error;
    EXPECT_FALSE(ConvertStages(sixteen, &bytes, &error));
}

TEST(AdventureManzaiSourceTest, TheRowsAndTheFeedSpeedAreWrittenInOrder) {
    const std::string text =
        "text_feed_speed: 24\n"
        "dialogues:\n"
        "  - {kind: 1, type: -1, parts: 0}\n"
        "  - {chapter: 3, stage: 2, type: 4, parts: 1, display_index: 5}\n";
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(ConvertDialogues(text, &bytes, &error)) << error.ToString();
    RecordImage image(bytes);
    const auto* record = image.As<app::rfl::AdventureManzaiParam>();
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->textFeedSpeed, 24.0f);
    EXPECT_EQ(record->manzaiDemoData[0].manzaiId, 1);
    EXPECT_EQ(record->manzaiDemoData[0].stageType, -1);
    EXPECT_EQ(record->manzaiDemoData[1].capterNo, 3);
    EXPECT_EQ(record->manzaiDemoData[1].stageNo, 2);
    EXPECT_EQ(record->manzaiDemoData[1].stageType, 4);
    EXPECT_EQ(record->manzaiDemoData[1].hasPartType, 1);
    EXPECT_EQ(record->manzaiDemoData[1].displayIndex, 5);
    EXPECT_EQ(record->manzaiDemoData[2].capterNo, 0);  // rows not given stay empty

    for (const char* bad : {"text_feed_speed: 0\ndialogues: []\n", "dialogues:\n  - {kind: 4}\n",
                            "dialogues:\n  - {parts: 3}\n", "text_feed_speed: 10\n"}) {
        pactool::Bytes none;
        EXPECT_FALSE(ConvertDialogues(bad, &none, &error)) << bad;
        EXPECT_NE(error.line, 0) << bad;
    }
}

// Points and conditions land in their rows; what the source leaves out links nothing and
// waits for nothing, joints included, so that no empty row opens or leads to a stage.
TEST(AdventureMapSourceTest, PointsCarryTheirConditionsAndTheRestKeepsTheDefaults) {
    const std::string text =
        "open_conditions:\n"
        "  - {chapter: 1, stage: 1}\n"
        "  - {chapter: 3, stage: 2, type: 4, item: 23}\n"
        "links:\n"
        "  - {area: 0, chapter: 1, stage: 1}\n"
        "  - {area: 5, chapter: 3, stage: 2, type: 5, open: [1, 0]}\n";
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(ConvertMap(text, &bytes, &error)) << error.ToString();
    RecordImage image(bytes);
    const auto* record = image.As<app::rfl::AdventureMapParam>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(record) % alignof(app::rfl::AdventureMapParam), 0u)
        << "the record starts on its alignment within an entry of the pack";
    const app::rfl::AllStageDataParam& data = record->allStageData;
    EXPECT_EQ(data.stageOpenParam[1].chapterNo, 3u);
    EXPECT_EQ(data.stageOpenParam[1].stageNo, 2u);
    EXPECT_EQ(data.stageOpenParam[1].stageType, 4);
    EXPECT_EQ(data.stageOpenParam[1].unlockItemType, 23);
    EXPECT_EQ(data.stageOpenParam[2].chapterNo, 0u);
    const app::rfl::StageLinkParam& first = data.linkParam[0];
    EXPECT_EQ(first.chapterNo, 1u);
    for (int32_t index : first.openParamIndex) EXPECT_EQ(index, -1);
    const app::rfl::StageLinkParam& second = data.linkParam[1];
    EXPECT_EQ(second.areaType, 5);
    EXPECT_EQ(second.stageNo, 2u);
    EXPECT_EQ(second.stageType, 5);
    EXPECT_EQ(second.openParamIndex[0], 1);
    EXPECT_EQ(second.openParamIndex[1], 0);
    EXPECT_EQ(second.openParamIndex[2], -1);
    EXPECT_EQ(second.linkStageIndex[3], -1);
    EXPECT_EQ(data.linkParam[2].chapterNo, 0u);
    EXPECT_EQ(data.linkParam[2].areaType, -1);
    for (const app::rfl::StageJointParam& joint : data.jointParam) {
        for (int32_t index : joint.linkStageIndex) EXPECT_EQ(index, -1);
        EXPECT_EQ(joint.openParamIndex, -1);
    }
    EXPECT_EQ(data.areaOpenParam[3].chapterNo, 0) << "every area open from the start";
    EXPECT_EQ(data.areaChangeParam[2].forwardRflParamIndex, -1);
}

TEST(AdventureMapSourceTest, AFaultNamesItsLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"links:\n  - {chapter: 1, stage: 1, open: [0]}\n", 2},  // no condition rows to name
        {"open_conditions:\n  - {chapter: 1}\nlinks:\n  - {chapter: 1, stage: 2, open: [1]}\n", 4},
        {"open_conditions:\n  - {}\nlinks:\n  - {chapter: 1, stage: 2, open: [0, 0, 0, 0]}\n", 4},
        {"open_conditions:\n  - {}\nlinks:\n  - {chapter: 1, stage: 2, open: [-1]}\n", 4},
        {"links:\n  - {stage: 2}\n", 2},
        {"links:\n  - {chapter: 11, stage: 2}\n", 2},
        {"links:\n  - {chapter: 1, stage: 2, area: 6}\n", 2},
        {"open_conditions:\n  - {chapter: 1, item: 72}\nlinks: []\n", 2},
        {"open_conditions:\n  - {chapter: 1, colour: red}\nlinks: []\n", 2},
    };
    for (const Case& c : cases) {
        pactool::Bytes bytes;
        SourceError error;
        EXPECT_FALSE(ConvertMap(c.text, &bytes, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << error.ToString();
        EXPECT_TRUE(bytes.empty());
    }
    pactool::Bytes bytes;
    SourceError error;
    EXPECT_FALSE(ConvertMap("open_conditions: []\n", &bytes, &error)) << "the points are required";
}

}  // namespace
}  // namespace game_data
