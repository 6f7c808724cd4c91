#include "tools/game_data/ability_boss_source.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/game_data/record_bytes.h"

namespace game_data {
namespace {

constexpr uint64_t kRecordSize = 14260;

// The record's parts: the bosses (the test boss, then 72 by id), the battle's base values, the
// four difficulties and the 15 result entries.
constexpr uint64_t kTestBoss = 168;
constexpr uint64_t kBosses = 320;
constexpr uint64_t kBossCount = 72;
constexpr uint64_t kBossSize = 152;
constexpr uint64_t kBattleBase = 11264;
constexpr uint64_t kDifficulties = 11316;
constexpr uint64_t kDifficultyCount = 4;
constexpr uint64_t kDifficultySize = 616;
constexpr uint64_t kResults = 13780;
constexpr uint64_t kResultCount = 15;
constexpr uint64_t kResultSize = 32;

// A boss: who it is, its status, a weak and a strong attack (16 bytes each) and its skills.
constexpr uint64_t kBossStyle = 2;
constexpr uint64_t kBossDifficulty = 3;
constexpr uint64_t kBossLevel = 4;
constexpr uint64_t kBossStatus = 8;
constexpr uint64_t kStatusCount = 5;
constexpr uint64_t kWeakAttack = 28;
constexpr uint64_t kStrongAttack = 44;
constexpr uint64_t kSkill = 60;
constexpr uint64_t kSkillValue = 4;
constexpr uint64_t kSkillTime = 8;
constexpr uint64_t kBossSkills = 12;
constexpr uint64_t kBossSkillCount = 4;
constexpr uint64_t kBossSkillSize = 8;
constexpr uint64_t kBaseSkills = 44;
constexpr uint64_t kBaseSkillCount = 3;
constexpr uint64_t kBaseSkillSize = 12;
constexpr uint64_t kDecideTime = 140;
constexpr uint64_t kDamageTime = 144;
constexpr uint64_t kResultId = 148;

// A difficulty's series: ten battles, each the result ids a boss of that battle may carry.
constexpr uint64_t kSeriesBattles = 10;
constexpr uint64_t kSeriesBattleSize = 60;
constexpr uint64_t kSeriesChoices = 15;
constexpr uint64_t kDropSlots = 3;

constexpr int64_t kNoCharacter = -1;
constexpr int64_t kLastCharacter = 39;
constexpr int64_t kNoSkill = -1;
constexpr int64_t kLastSkill = 37;
constexpr int64_t kLastSkillLevel = 2;
constexpr int64_t kFirstSkillVoice = 41;
constexpr int64_t kReviveVoice = 34;
constexpr int64_t kLowestComputerLevel = 1;
constexpr int64_t kHighestComputerLevel = 9;
constexpr int64_t kMostStatus = 65535;
constexpr int64_t kMostPower = 999;
constexpr double kMostSeconds = 60.0;
constexpr int64_t kMostConditionValue = 65535;
constexpr int64_t kMostNeedLevel = 100;
constexpr int64_t kMostExperience = 99999999;
constexpr int64_t kLastItemLevel = 15;

constexpr std::array<const char*, 2> kStyles = {"blob", "four_block"};
// The order of the names is the condition's number (0 never casts).
constexpr std::array<const char*, 3> kConditions = {"none", "action_count", "hp"};

void WriteBossDefaults(uint64_t at, RecordBytes& out) {
    out.Byte(at, kNoCharacter);
    out.Short(at + kBossLevel, kLowestComputerLevel);
    for (uint64_t k = 0; k < kBossSkillCount; ++k) {
        out.Byte(at + kSkill + kBossSkills + kBossSkillSize * k + 4, kFirstSkillVoice);
    }
    for (uint64_t k = 0; k < kBaseSkillCount; ++k) {
        out.Byte(at + kSkill + kBaseSkills + kBaseSkillSize * k, kNoSkill);
        out.Byte(at + kSkill + kBaseSkills + kBaseSkillSize * k + 8, kFirstSkillVoice);
    }
}

// The revival and recovery rules as the record holds them when it is made without a file.
void WriteBattleDefaults(RecordBytes& out) {
    constexpr double kRevivalSeconds[] = {30.0, 60.0, 90.0, 120.0, 150.0};
    for (uint64_t i = 0; i < std::size(kRevivalSeconds); ++i) out.Float(kBattleBase + 4 + 4 * i, kRevivalSeconds[i]);
    out.Float(kBattleBase + 24, 0.5);
    out.Float(kBattleBase + 28, 0.5);
    out.Byte(kBattleBase + 32, kReviveVoice);
    out.Float(kBattleBase + 36, 0.333333);
    out.Float(kBattleBase + 40, 2.5);
    out.Float(kBattleBase + 44, 3.5);
    out.Float(kBattleBase + 48, 4.0);
}

void WriteDifficultyDefaults(RecordBytes& out) {
    for (uint64_t d = 0; d < kDifficultyCount; ++d) {
        const uint64_t at = kDifficulties + kDifficultySize * d;
        out.Int(at, 1);
        out.Int(at + 4, 1);
        out.Float(at + 12, 1.0);
        for (uint64_t i = 0; i < kSeriesBattles * kSeriesChoices; ++i) out.Int(at + 16 + 4 * i, -1);
    }
}

bool IsWhole(double value) { return value == std::floor(value); }

// A number of a list: in range (and whole when asked), or a failure at the list.
bool CheckAll(SourceReader& reader, const YAML::Node& list, const std::vector<double>& values, double low, double high,
              bool whole, const std::string& what) {
    for (const double value : values) {
        if (value < low || value > high || (whole && !IsWhole(value))) {
            reader.Fail(list, what);
            return false;
        }
    }
    return true;
}

int64_t NameIndex(SourceReader& reader, const YAML::Node& map, const char* key, const auto& names,
                  const std::string& what) {
    const std::string text = reader.String(map, key);
    if (reader.Failed()) return 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) return static_cast<int64_t>(i);
    }
    reader.Fail(map[key], what);
    return 0;
}

double Seconds(SourceReader& reader, const YAML::Node& map, const char* key) {
    const double seconds = reader.Number(map, key);
    if (!reader.Failed() && (seconds < 0.0 || seconds > kMostSeconds)) {
        reader.Fail(map[key], std::string("\"") + key + "\" is a time in seconds from 0 to 60");
    }
    return seconds;
}

double Rate(SourceReader& reader, const YAML::Node& map, const char* key) {
    const double rate = reader.Number(map, key);
    if (!reader.Failed() && (rate < 0.0 || rate > 1.0)) {
        reader.Fail(map[key], std::string("\"") + key + "\" is a chance from 0 to 1");
    }
    return rate;
}

// `{rate: R, blob: N, four_block: N, time: S}`: how likely the attack is, the garbage it sends
// a blob and a four-block player and how long it winds up.
void ReadAttack(SourceReader& reader, const YAML::Node& boss, const char* key, uint64_t at, RecordBytes& out) {
    const YAML::Node attack = reader.Member(boss, key);
    if (reader.Failed()) return;
    reader.OnlyKeys(attack, {"rate", "blob", "four_block", "time"});
    const double rate = Rate(reader, attack, "rate");
    const int64_t blob = reader.Integer(attack, "blob", 0, kMostPower);
    const int64_t fourBlock = reader.Integer(attack, "four_block", 0, kMostPower);
    const double time = Seconds(reader, attack, "time");
    if (reader.Failed()) return;
    out.Float(at, rate);
    out.Int(at + 4, blob);
    out.Int(at + 8, fourBlock);
    out.Float(at + 12, time);
}

// `[[SKILL, LEVEL] x3]`: the base skills the boss's team carries (skill -1 for none).
void ReadBaseSkills(SourceReader& reader, const YAML::Node& skill, uint64_t at, RecordBytes& out) {
    const YAML::Node list = reader.Member(skill, "base_skills");
    if (reader.Failed()) return;
    if (!list.IsSequence() || list.size() != kBaseSkillCount) {
        reader.Fail(list, "a boss has three base skills, each [skill, level]");
        return;
    }
    for (uint64_t k = 0; k < kBaseSkillCount; ++k) {
        const YAML::Node pair = list[k];
        if (!pair.IsSequence() || pair.size() != 2) {
            reader.Fail(pair, "a base skill is [skill, level]");
            return;
        }
        const std::vector<double> values = {reader.AsNumber(pair[0]), reader.AsNumber(pair[1])};
        if (reader.Failed()) return;
        if (!CheckAll(reader, pair, {values[0]}, kNoSkill, kLastSkill, true, "a base skill id is from -1 to 37") ||
            !CheckAll(reader, pair, {values[1]}, 0, kLastSkillLevel, true, "a base skill's level is 0, 1 or 2")) {
            return;
        }
        const uint64_t entry = at + kBaseSkills + kBaseSkillSize * k;
        out.Byte(entry, static_cast<int64_t>(values[0]));
        out.Int(entry + 4, static_cast<int64_t>(values[1]));
    }
}

// `{condition: none|action_count|hp, value: N, time: S, rates: [four chances], base_skills: ...}`.
void ReadSkill(SourceReader& reader, const YAML::Node& boss, uint64_t at, RecordBytes& out) {
    const YAML::Node skill = reader.Member(boss, "skill");
    if (reader.Failed()) return;
    reader.OnlyKeys(skill, {"condition", "value", "time", "rates", "base_skills"});
    const int64_t condition =
        NameIndex(reader, skill, "condition", kConditions, "a skill's condition is none, action_count or hp");
    const int64_t value = reader.IntegerOr(skill, "value", 0, kMostConditionValue, 0);
    const double time = Seconds(reader, skill, "time");
    const std::vector<double> rates = reader.Numbers(skill, "rates", kBossSkillCount);
    if (reader.Failed()) return;
    if (!CheckAll(reader, skill["rates"], rates, 0.0, 1.0, false, "a boss skill's chance is from 0 to 1")) return;
    out.Byte(at + kSkill, condition);
    out.Int(at + kSkill + kSkillValue, value);
    out.Float(at + kSkill + kSkillTime, time);
    for (uint64_t k = 0; k < kBossSkillCount; ++k) out.Float(at + kSkill + kBossSkills + kBossSkillSize * k, rates[k]);
    ReadBaseSkills(reader, skill, at + kSkill, out);
}

void ReadBoss(SourceReader& reader, const YAML::Node& boss, std::set<int64_t>& seen, RecordBytes& out) {
    reader.OnlyKeys(boss, {"id", "character", "voice_changed", "style", "difficulty", "level", "status", "weak_attack",
                           "strong_attack", "skill", "decide_time", "damage_time", "result"});
    const int64_t id = reader.Integer(boss, "id", 0, static_cast<int64_t>(kBossCount) - 1);
    if (reader.Failed()) return;
    if (!seen.insert(id).second) {
        reader.Fail(boss, "boss " + std::to_string(id) + " is given twice");
        return;
    }
    const uint64_t at = kBosses + kBossSize * static_cast<uint64_t>(id);
    const int64_t character = reader.Integer(boss, "character", 0, kLastCharacter);
    const bool voiceChanged = reader.BoolOr(boss, "voice_changed", false);
    const int64_t style = NameIndex(reader, boss, "style", kStyles, "a boss's style is blob or four_block");
    const int64_t difficulty = reader.Integer(boss, "difficulty", 0, static_cast<int64_t>(kDifficultyCount) - 1);
    const int64_t level = reader.Integer(boss, "level", kLowestComputerLevel, kHighestComputerLevel);
    const std::vector<double> status = reader.Numbers(boss, "status", kStatusCount);
    if (reader.Failed()) return;
    if (!CheckAll(reader, boss["status"], status, 1, kMostStatus, true,
                  "a boss's status (hp, mp, attack, defence, heal) is whole numbers from 1 to 65535")) {
        return;
    }
    out.Byte(at, character);
    out.Byte(at + 1, voiceChanged ? 1 : 0);
    out.Byte(at + kBossStyle, style);
    out.Byte(at + kBossDifficulty, difficulty);
    out.Short(at + kBossLevel, level);
    for (uint64_t s = 0; s < kStatusCount; ++s) out.Int(at + kBossStatus + 4 * s, static_cast<int64_t>(status[s]));
    ReadAttack(reader, boss, "weak_attack", at + kWeakAttack, out);
    if (!reader.Failed()) ReadAttack(reader, boss, "strong_attack", at + kStrongAttack, out);
    if (!reader.Failed()) ReadSkill(reader, boss, at, out);
    const double decide = reader.Failed() ? 0.0 : Seconds(reader, boss, "decide_time");
    const double damage = reader.Failed() ? 0.0 : Seconds(reader, boss, "damage_time");
    const int64_t result = reader.Integer(boss, "result", 0, static_cast<int64_t>(kResultCount) - 1);
    if (reader.Failed()) return;
    out.Float(at + kDecideTime, decide);
    out.Float(at + kDamageTime, damage);
    out.Int(at + kResultId, result);
}

// `[[RESULT...]...]`: per battle of the series, the result ids its boss may carry.
void ReadSeries(SourceReader& reader, const YAML::Node& difficulty, uint64_t at, int64_t games, RecordBytes& out) {
    const YAML::Node series = reader.Member(difficulty, "series");
    if (reader.Failed()) return;
    if (!series.IsSequence() || series.size() != static_cast<size_t>(games)) {
        reader.Fail(series, "a series lists, for each of its games, the result ids its boss may carry");
        return;
    }
    for (uint64_t battle = 0; battle < series.size(); ++battle) {
        const YAML::Node choices = series[battle];
        if (!choices.IsSequence() || choices.size() == 0 || choices.size() > kSeriesChoices) {
            reader.Fail(choices, "a battle of a series names one to fifteen result ids");
            return;
        }
        std::vector<double> ids;
        for (size_t i = 0; i < choices.size(); ++i) ids.push_back(reader.AsNumber(choices[i]));
        if (reader.Failed()) return;
        if (!CheckAll(reader, choices, ids, 0, static_cast<double>(kResultCount) - 1, true,
                      "a result id is from 0 to 14")) {
            return;
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            out.Int(at + 16 + kSeriesBattleSize * battle + 4 * i, static_cast<int64_t>(ids[i]));
        }
    }
}

// `{need_level: N, games: N, computer_level: [blob, four_block], series: ...}`, four of them,
// normal to the hardest.
void ReadDifficulty(SourceReader& reader, const YAML::Node& difficulty, uint64_t at, RecordBytes& out) {
    reader.OnlyKeys(difficulty, {"need_level", "games", "computer_level", "series"});
    const int64_t needLevel = reader.Integer(difficulty, "need_level", 1, kMostNeedLevel);
    const int64_t games = reader.Integer(difficulty, "games", 1, static_cast<int64_t>(kSeriesBattles));
    const std::vector<double> levels = reader.Numbers(difficulty, "computer_level", kStyles.size());
    if (reader.Failed()) return;
    if (!CheckAll(reader, difficulty["computer_level"], levels, 0, kHighestComputerLevel, true,
                  "a computer level is a whole number from 0 to 9")) {
        return;
    }
    out.Int(at, needLevel);
    out.Int(at + 4, games);
    out.Short(at + 8, static_cast<int64_t>(levels[0]));
    out.Short(at + 10, static_cast<int64_t>(levels[1]));
    ReadSeries(reader, difficulty, at, games, out);
}

// `{id: N, win_exp: N, lose_exp: N, drops: [[CHANCE, ITEM_LEVEL] x3]}`.
void ReadResult(SourceReader& reader, const YAML::Node& result, std::set<int64_t>& seen, RecordBytes& out) {
    reader.OnlyKeys(result, {"id", "win_exp", "lose_exp", "drops"});
    const int64_t id = reader.Integer(result, "id", 0, static_cast<int64_t>(kResultCount) - 1);
    if (reader.Failed()) return;
    if (!seen.insert(id).second) {
        reader.Fail(result, "result " + std::to_string(id) + " is given twice");
        return;
    }
    const uint64_t at = kResults + kResultSize * static_cast<uint64_t>(id);
    const int64_t win = reader.Integer(result, "win_exp", 0, kMostExperience);
    const int64_t lose = reader.Integer(result, "lose_exp", 0, kMostExperience);
    const YAML::Node drops = reader.Member(result, "drops");
    if (reader.Failed()) return;
    if (!drops.IsSequence() || drops.size() != kDropSlots) {
        reader.Fail(drops, "a result has three drops, each [chance, item level]");
        return;
    }
    out.Int(at, win);
    out.Int(at + 4, lose);
    for (uint64_t slot = 0; slot < kDropSlots; ++slot) {
        const YAML::Node pair = drops[slot];
        if (!pair.IsSequence() || pair.size() != 2) {
            reader.Fail(pair, "a drop is [chance, item level]");
            return;
        }
        const double chance = reader.AsNumber(pair[0]);
        const double itemLevel = reader.AsNumber(pair[1]);
        if (reader.Failed()) return;
        if (!CheckAll(reader, pair, {chance}, 0.0, 1.0, false, "a drop's chance is from 0 to 1") ||
            !CheckAll(reader, pair, {itemLevel}, 0, kLastItemLevel, true, "an item level is from 0 to 15")) {
            return;
        }
        out.Float(at + 8 + 8 * slot, chance);
        out.Int(at + 12 + 8 * slot, static_cast<int64_t>(itemLevel));
    }
}

}  // namespace

bool ConvertAbilityBossParam(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"difficulties", "results", "bosses"});
    RecordBytes out(kRecordSize);
    WriteBossDefaults(kTestBoss, out);
    for (uint64_t id = 0; id < kBossCount; ++id) WriteBossDefaults(kBosses + kBossSize * id, out);
    WriteBattleDefaults(out);
    WriteDifficultyDefaults(out);
    const YAML::Node difficulties = reader.Member(root, "difficulties");
    if (!reader.Failed() && (!difficulties.IsSequence() || difficulties.size() != kDifficultyCount)) {
        reader.Fail(difficulties, "\"difficulties\" lists the four difficulties, normal to the hardest");
    }
    for (uint64_t d = 0; d < kDifficultyCount && !reader.Failed(); ++d) {
        ReadDifficulty(reader, difficulties[d], kDifficulties + kDifficultySize * d, out);
    }
    const YAML::Node results = reader.SequenceOr(root, "results");
    std::set<int64_t> seenResults;
    for (size_t i = 0; !reader.Failed() && i < results.size(); ++i) ReadResult(reader, results[i], seenResults, out);
    const YAML::Node bosses = reader.SequenceOr(root, "bosses");
    std::set<int64_t> seenBosses;
    for (size_t i = 0; !reader.Failed() && i < bosses.size(); ++i) ReadBoss(reader, bosses[i], seenBosses, out);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

}  // namespace game_data
