#include "tools/game_data/adventure_source.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tools/game_data/record_bytes.h"

namespace game_data {
namespace {

constexpr uint64_t kCommonSize = 21840;
constexpr uint64_t kChapterCount = 10;
constexpr uint64_t kStagesPerChapter = 15;
constexpr uint64_t kChapters = 9000;
constexpr uint64_t kChapterSize = 1204;
constexpr uint64_t kChapterStages = 4;
constexpr uint64_t kStageSize = 80;
constexpr uint64_t kMissionRate = 21040;
constexpr uint64_t kEarnExpRate = 21824;
constexpr uint64_t kAreaIntroTime = 21828;
constexpr uint64_t kStageOpenWait = 21832;

// Offsets of one stage record.
constexpr uint64_t kStageNo = 0, kStageType = 4, kRule = 8, kSymbol = 9, kSymbolVisible = 10, kDialogueBg = 18,
                   kIngameBg = 20, kBossBgm = 24, kPlayerChara = 26, kPlayerDark = 27, kComChara = 28, kComDark = 29,
                   kPlayerMode = 30, kComMode = 31, kPlayerHp = 32, kComHp = 36, kPlayerSpeed = 40, kComSpeed = 42,
                   kComThink = 44, kClearLimit = 48, kClearLimitInit = 52, kTimeType = 56, kNorma = 60, kRankType = 76;

constexpr uint64_t kManzaiSize = 2260;
constexpr uint64_t kManzaiRows = 94;
constexpr uint64_t kManzaiRowSize = 24;

// The defaults of the computer-level adjustment: its scale and steps, and limits per chapter
// that let the levels move over their whole range.
void WriteAdjustDefaults(RecordBytes& out) {
    constexpr double kScalars[] = {100.0, 3.0, 0.5, 0.5, 300.0, 3.5, 1.0};
    for (uint64_t i = 0; i < std::size(kScalars); ++i) out.Float(4 * i, kScalars[i]);
    constexpr int8_t kAdd[16] = {5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    constexpr int8_t kSub[11] = {-5, -4, -3, -3, -2, -2, -1, -1, 0, 0, 0};
    for (uint64_t i = 0; i < 16; ++i) out.Byte(28 + i, kAdd[i]);
    for (uint64_t i = 0; i < 11; ++i) out.Byte(44 + i, kSub[i]);
    for (uint64_t c = 0; c < kChapterCount; ++c) {
        out.Short(56 + 8 * c + 2, 9);
        out.Short(56 + 8 * c + 6, 99);
        out.Short(136 + 8 * c + 2, 4);
        out.Short(136 + 8 * c + 6, 15);
    }
    out.Float(kMissionRate, 0.3);
    out.Float(kEarnExpRate, 0.5);
    out.Float(kAreaIntroTime, 3.0);
    out.Float(kStageOpenWait, 2.0);
}

// A pair [a, b] of whole numbers within low..high, or the fallback when the key is missing.
std::pair<int64_t, int64_t> ReadPair(SourceReader& reader, const YAML::Node& map, const char* key, int64_t low,
                                     int64_t high, std::pair<int64_t, int64_t> fallback) {
    if (!map[key].IsDefined()) return fallback;
    const std::vector<double> values = reader.Numbers(map, key, 2);
    if (reader.Failed()) return fallback;
    for (double v : values) {
        if (v < static_cast<double>(low) || v > static_cast<double>(high) || v != static_cast<double>(static_cast<int64_t>(v))) {
            reader.Fail(map[key], std::string("\"") + key + "\" holds two whole numbers from " + std::to_string(low) +
                                      " to " + std::to_string(high));
            return fallback;
        }
    }
    return {static_cast<int64_t>(values[0]), static_cast<int64_t>(values[1])};
}

void ReadStage(SourceReader& reader, const YAML::Node& stage, uint64_t at, RecordBytes& out) {
    reader.OnlyKeys(stage, {"stage", "type", "rule", "symbol", "dialogue_bg", "ingame_bg", "boss_bgm", "player", "com",
                            "player_dark", "com_dark", "player_mode", "com_mode", "player_big_bang_hp",
                            "com_big_bang_hp", "player_speed", "com_speed", "com_think", "clear_limit",
                            "clear_limit_init", "time_type", "norma", "rank_type"});
    out.Byte(at + kStageNo, reader.Integer(stage, "stage", 1, 255));
    out.Int(at + kStageType, reader.IntegerOr(stage, "type", 0, 6, 0));
    out.Byte(at + kRule, reader.Integer(stage, "rule", 0, 11));
    const int64_t symbol = reader.IntegerOr(stage, "symbol", 0, 6, 0);
    out.Byte(at + kSymbol, symbol);
    out.Byte(at + kSymbolVisible + static_cast<uint64_t>(symbol), 1);
    out.Short(at + kDialogueBg, reader.IntegerOr(stage, "dialogue_bg", 0, 20, 0));
    const auto ingame = ReadPair(reader, stage, "ingame_bg", 0, 37, {0, 0});
    out.Short(at + kIngameBg, ingame.first);
    out.Short(at + kIngameBg + 2, ingame.second);
    const auto boss = ReadPair(reader, stage, "boss_bgm", 0, 5, {0, 0});
    out.Byte(at + kBossBgm, boss.first);
    out.Byte(at + kBossBgm + 1, boss.second);
    out.Byte(at + kPlayerChara, reader.Integer(stage, "player", 0, 41));
    out.Byte(at + kPlayerDark, reader.BoolOr(stage, "player_dark", false) ? 1 : 0);
    out.Byte(at + kComChara, reader.Integer(stage, "com", 0, 41));
    out.Byte(at + kComDark, reader.BoolOr(stage, "com_dark", false) ? 1 : 0);
    out.Byte(at + kPlayerMode, reader.IntegerOr(stage, "player_mode", 0, 1, 0));
    out.Byte(at + kComMode, reader.IntegerOr(stage, "com_mode", 0, 1, 0));
    out.Int(at + kPlayerHp, reader.IntegerOr(stage, "player_big_bang_hp", 0, INT32_MAX, 0));
    out.Int(at + kComHp, reader.IntegerOr(stage, "com_big_bang_hp", 0, INT32_MAX, 0));
    // Blob speeds run 0 to 99, four-block speeds 0 to 15; thinking levels 0 to 9 and 0 to 4.
    const auto playerSpeed = ReadPair(reader, stage, "player_speed", 0, 99, {0, 0});
    const auto comSpeed = ReadPair(reader, stage, "com_speed", 0, 99, {0, 0});
    const auto comThink = ReadPair(reader, stage, "com_think", 0, 9, {0, 0});
    if (!reader.Failed() && (playerSpeed.second > 15 || comSpeed.second > 15 || comThink.second > 4)) {
        reader.Fail(stage, "a four-block speed lies from 0 to 15 and a four-block thinking level from 0 to 4");
    }
    out.Byte(at + kPlayerSpeed, playerSpeed.first);
    out.Byte(at + kPlayerSpeed + 1, playerSpeed.second);
    out.Byte(at + kComSpeed, comSpeed.first);
    out.Byte(at + kComSpeed + 1, comSpeed.second);
    out.Byte(at + kComThink, comThink.first);
    out.Byte(at + kComThink + 1, comThink.second);
    out.Int(at + kClearLimit, reader.IntegerOr(stage, "clear_limit", 0, INT32_MAX, 0));
    out.Int(at + kClearLimitInit, reader.IntegerOr(stage, "clear_limit_init", 0, INT32_MAX, 0));
    out.Byte(at + kTimeType, reader.IntegerOr(stage, "time_type", 0, 2, 1));
    const std::vector<double> norma = reader.NumbersOr(stage, "norma", {0, 0, 0, 0});
    if (!reader.Failed() && norma.size() != 4) reader.Fail(stage["norma"], "\"norma\" lists four thresholds");
    for (uint64_t i = 0; i < 4 && i < norma.size(); ++i) out.Int(at + kNorma + 4 * i, static_cast<int64_t>(norma[i]));
    out.Byte(at + kRankType, reader.IntegerOr(stage, "rank_type", 0, 3, 0));
}

void ReadChapter(SourceReader& reader, const YAML::Node& chapter, std::set<int64_t>& seen, RecordBytes& out) {
    reader.OnlyKeys(chapter, {"chapter", "area", "stages"});
    const int64_t number = reader.Integer(chapter, "chapter", 1, static_cast<int64_t>(kChapterCount));
    if (reader.Failed()) return;
    if (!seen.insert(number).second) {
        reader.Fail(chapter, "chapter " + std::to_string(number) + " is given twice");
        return;
    }
    const uint64_t at = kChapters + kChapterSize * static_cast<uint64_t>(number - 1);
    out.Byte(at, reader.IntegerOr(chapter, "area", 0, 3, 0));
    const YAML::Node stages = reader.SequenceOr(chapter, "stages");
    if (reader.Failed()) return;
    if (stages.size() > kStagesPerChapter) {
        reader.Fail(stages, "a chapter holds at most 15 stages");
        return;
    }
    std::set<std::pair<int64_t, int64_t>> names;
    for (size_t i = 0; i < stages.size() && !reader.Failed(); ++i) {
        ReadStage(reader, stages[i], at + kChapterStages + kStageSize * i, out);
        const std::pair<int64_t, int64_t> name{reader.IntegerOr(stages[i], "stage", 1, 255, 0),
                                               reader.IntegerOr(stages[i], "type", 0, 6, 0)};
        if (!reader.Failed() && !names.insert(name).second) reader.Fail(stages[i], "the stage and type are given twice");
    }
}

// The map's record: stage points (72 bytes each), joints (88), the area change rows (16) and
// the stage-open conditions (16).
constexpr uint64_t kMapSize = 11120;
constexpr uint64_t kLinkRows = 100, kLinkSize = 72;
constexpr uint64_t kJoints = 7200, kJointCount = 5, kJointSize = 88;
constexpr uint64_t kAreaChanges = 9000, kAreaCount = 6, kAreaChangeSize = 16;
constexpr uint64_t kOpenRows = 9516, kOpenRowCount = 100, kOpenRowSize = 16;
constexpr uint64_t kLinkArea = 0, kLinkChapter = 4, kLinkStageNo = 8, kLinkStageType = 12, kLinkSpot = 16,
                   kLinkStages = 20, kLinkJoints = 36, kLinkCamera = 56, kLinkOpen = 60;
constexpr uint64_t kJointArea = 0, kJointSpot = 4, kJointStages = 24, kJointJoints = 40, kJointCamera = 60,
                   kJointOpen = 64, kJointStop = 68, kJointPass = 72, kJointPassOther = 80;
constexpr int64_t kNoIndex = -1;
constexpr uint64_t kOpenConditionsPerLink = 3;

// Rows the source does not give keep the record's defaults: no area, no neighbours and no
// condition, so an empty joint links no stage.
void WriteMapDefaults(RecordBytes& out) {
    for (uint64_t row = 0; row < kLinkRows; ++row) {
        const uint64_t at = kLinkSize * row;
        out.Byte(at + kLinkArea, kNoIndex);
        out.Int(at + kLinkSpot, kNoIndex);
        for (uint64_t i = 0; i < 4; ++i) {
            out.Int(at + kLinkStages + 4 * i, kNoIndex);
            out.Int(at + kLinkJoints + 4 * i, kNoIndex);
        }
        out.Float(at + kLinkCamera, 0.5);
        for (uint64_t i = 0; i < kOpenConditionsPerLink; ++i) out.Int(at + kLinkOpen + 4 * i, kNoIndex);
    }
    for (uint64_t joint = 0; joint < kJointCount; ++joint) {
        const uint64_t at = kJoints + kJointSize * joint;
        out.Byte(at + kJointArea, kNoIndex);
        out.Int(at + kJointSpot, kNoIndex);
        for (uint64_t i = 0; i < 4; ++i) {
            out.Int(at + kJointStages + 4 * i, kNoIndex);
            out.Int(at + kJointJoints + 4 * i, kNoIndex);
        }
        out.Float(at + kJointCamera, 0.5);
        out.Int(at + kJointOpen, kNoIndex);
        out.Int(at + kJointStop, kNoIndex);
        out.Int(at + kJointPass, kNoIndex);
        out.Int(at + kJointPass + 4, kNoIndex);
        out.Int(at + kJointPassOther, kNoIndex);
    }
    for (uint64_t area = 0; area < kAreaCount; ++area) {
        out.Int(kAreaChanges + kAreaChangeSize * area, kNoIndex);
        out.Int(kAreaChanges + kAreaChangeSize * area + 8, kNoIndex);
    }
}

// A stage-open condition: a stage that must be cleared and an item that must be unlocked,
// each optional.
void ReadOpenCondition(SourceReader& reader, const YAML::Node& row, uint64_t at, RecordBytes& out) {
    reader.OnlyKeys(row, {"chapter", "stage", "type", "item"});
    out.Int(at, reader.IntegerOr(row, "chapter", 0, static_cast<int64_t>(kChapterCount), 0));
    out.Int(at + 4, reader.IntegerOr(row, "stage", 0, 255, 0));
    out.Byte(at + 8, reader.IntegerOr(row, "type", 0, 6, 0));
    out.Int(at + 12, reader.IntegerOr(row, "item", 0, 71, 0));
}

// A stage point of the map and the conditions (rows of the list above) that all must hold
// for its stage to open.
void ReadLink(SourceReader& reader, const YAML::Node& link, uint64_t openRows, uint64_t at, RecordBytes& out) {
    reader.OnlyKeys(link, {"area", "chapter", "stage", "type", "open"});
    out.Byte(at + kLinkArea, reader.IntegerOr(link, "area", 0, 5, 0));
    out.Int(at + kLinkChapter, reader.Integer(link, "chapter", 1, static_cast<int64_t>(kChapterCount)));
    out.Int(at + kLinkStageNo, reader.Integer(link, "stage", 1, 255));
    out.Byte(at + kLinkStageType, reader.IntegerOr(link, "type", 0, 6, 0));
    const YAML::Node open = reader.SequenceOr(link, "open");
    if (reader.Failed()) return;
    if (open.size() > kOpenConditionsPerLink) {
        reader.Fail(link["open"], "\"open\" lists at most three conditions");
        return;
    }
    for (uint64_t i = 0; i < open.size(); ++i) {
        const double index = reader.AsNumber(open[i]);
        if (reader.Failed()) return;
        if (index < 0 || index >= static_cast<double>(openRows) || index != static_cast<double>(static_cast<int64_t>(index))) {
            reader.Fail(link["open"], "\"open\" names rows of \"open_conditions\", from 0 to " +
                                          std::to_string(static_cast<int64_t>(openRows) - 1));
            return;
        }
        out.Int(at + kLinkOpen + 4 * i, static_cast<int64_t>(index));
    }
}

}  // namespace

bool ConvertAdventureMap(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"open_conditions", "links"});
    RecordBytes out(kMapSize);
    WriteMapDefaults(out);
    const YAML::Node rows = reader.SequenceOr(root, "open_conditions");
    if (!reader.Failed() && rows.size() > kOpenRowCount) reader.Fail(rows, "\"open_conditions\" lists at most 100 rows");
    for (size_t i = 0; !reader.Failed() && i < rows.size(); ++i) {
        ReadOpenCondition(reader, rows[i], kOpenRows + kOpenRowSize * i, out);
    }
    const YAML::Node links = reader.Member(root, "links");
    if (!reader.Failed() && (!links.IsSequence() || links.size() > kLinkRows)) {
        reader.Fail(links, "\"links\" lists at most 100 stage points");
    }
    for (size_t i = 0; !reader.Failed() && i < links.size(); ++i) ReadLink(reader, links[i], rows.size(), kLinkSize * i, out);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    // The area spots hold 16-byte vectors, so the whole record must start on 16 bytes.
    pactool::BinaOptions options;
    options.version = 1;
    *record = out.Finish(options);
    return true;
}

bool ConvertAdventureStages(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"chapters"});
    RecordBytes out(kCommonSize);
    WriteAdjustDefaults(out);
    const YAML::Node chapters = reader.Member(root, "chapters");
    if (!reader.Failed() && !chapters.IsSequence()) reader.Fail(chapters, "\"chapters\" is a list");
    std::set<int64_t> seen;
    for (size_t i = 0; !reader.Failed() && i < chapters.size(); ++i) ReadChapter(reader, chapters[i], seen, out);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

bool ConvertAdventureManzai(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"text_feed_speed", "dialogues"});
    RecordBytes out(kManzaiSize);
    const double speed = reader.NumberOr(root, "text_feed_speed", 10.0);
    if (!reader.Failed() && !(speed > 0.0)) reader.Fail(root["text_feed_speed"], "\"text_feed_speed\" is above 0");
    out.Float(0, speed);
    const YAML::Node rows = reader.Member(root, "dialogues");
    if (!reader.Failed() && (!rows.IsSequence() || rows.size() > kManzaiRows)) {
        reader.Fail(rows, "\"dialogues\" lists at most 94 rows");
    }
    for (size_t i = 0; !reader.Failed() && i < rows.size(); ++i) {
        const YAML::Node row = rows[i];
        reader.OnlyKeys(row, {"kind", "chapter", "stage", "type", "parts", "display_index"});
        const uint64_t at = 4 + kManzaiRowSize * i;
        out.Byte(at, reader.IntegerOr(row, "kind", 0, 3, 0));
        out.Int(at + 4, reader.IntegerOr(row, "chapter", 0, 10, 0));
        out.Int(at + 8, reader.IntegerOr(row, "stage", 0, 255, 0));
        out.Int(at + 12, reader.IntegerOr(row, "type", -1, 6, 0));
        out.Byte(at + 16, reader.IntegerOr(row, "parts", 0, 2, 2));
        out.Int(at + 20, reader.IntegerOr(row, "display_index", 0, INT32_MAX, 0));
    }
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

}  // namespace game_data
