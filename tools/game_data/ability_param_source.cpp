#include "tools/game_data/ability_param_source.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/game_data/record_bytes.h"

namespace game_data {
namespace {

constexpr uint64_t kRecordSize = 37552;
constexpr uint64_t kSkillCount = 38;
constexpr uint64_t kCharacterCount = 40;
constexpr uint64_t kSpecialSlots = 3;

// The record's parts.
constexpr uint64_t kBaseSkill = 0;
constexpr uint64_t kCharaAbility = 2300;
constexpr uint64_t kCharaStatus = 3284;
constexpr uint64_t kLevelUpTable = 4924;
constexpr uint64_t kBattleBase = 5328;
constexpr uint64_t kSkillParamOne = 5912;
constexpr uint64_t kOldBaseSkill = 35248;

// A base skill table: a default row and three strength levels of each skill, 20 bytes a row.
constexpr uint64_t kBaseSkillRows = 115;
constexpr uint64_t kBaseSkillRowSize = 20;
// A character's skills (24 bytes) and status ranges (40 bytes); row 0 stands for no character.
constexpr uint64_t kSkillTypeSize = 24;
constexpr uint64_t kStatusSize = 40;
constexpr uint64_t kCharacterRows = kCharacterCount + 1;
constexpr uint64_t kStatusRanges = 5;
// One skill's own values (772 bytes): the style it suits first.
constexpr uint64_t kSkillParamOneSize = 772;
constexpr uint64_t kComThinkCheckTiming = 8;
// The experience that reaches each of the 100 character levels.
constexpr uint64_t kLevelUpEntries = 100;
constexpr int64_t kMostExperience = 99999999;

// A base skill's three levels and the ranges the record gives their values.
constexpr uint64_t kSkillLevels = 3;
constexpr int64_t kMostSkillAmount = 1000;
constexpr int64_t kMostCostMp = 9999;
constexpr double kMostCoolTime = 100.0;
constexpr int64_t kLastSkill = static_cast<int64_t>(kSkillCount) - 1;
// The table keeps the 20-row ordering skill, the last skill id, in the twentieth member, so the
// members from there on hold the skill one id lower.
constexpr int64_t kLateOrderingSkill = 37;
constexpr int64_t kLateOrderingMember = 19;
// The highest value a status range may reach.
constexpr int64_t kMostStatus = 9999;

// Defaults of the rows the record is made of.
constexpr int64_t kNoSkill = -1;
constexpr int64_t kDefaultCostMp = 10;
constexpr double kDefaultCoolTime = 3.0;
constexpr int64_t kFirstSkillVoice = 41;
constexpr int64_t kLowestStatus = 1;
constexpr int64_t kHighestStatus = 999;
constexpr int64_t kCheckOnGround = 1;

// The automatic skill: a type (the order of the names is the type's number) and its raise in
// percent at each of its three levels. The team setting shows at most two digits.
constexpr uint64_t kAutoSkill = 8;
constexpr std::array<const char*, 5> kAutoSkillTypes = {"hp_up", "mp_up", "atk_up", "def_up", "rec_up"};
constexpr int64_t kMostAutoRaise = 99;

// How a computer decides to use a skill (a skill's own values from byte 8 on): when it checks
// (a set of moments), for each computer level 0 to 9 the chance of each of up to six conditions
// being tested and a level value, then eight values that do not depend on the level, and
// whether the computer thinks again at once after using the skill.
constexpr uint64_t kComThinkLevels = 10;
constexpr uint64_t kComThinkLevelSize = 72;
constexpr uint64_t kComThinkConditions = 6;
constexpr uint64_t kComThinkConditionSize = 12;
constexpr uint64_t kComThinkLevelParams = 12;
constexpr uint64_t kComThinkFixedValues = 732;
constexpr uint64_t kComThinkFixedValueCount = 8;
constexpr uint64_t kComThinkRestart = 764;
constexpr int64_t kMostComThinkValue = 9999;
struct CheckMoment {
    const char* name;
    int64_t bit;
};
constexpr std::array<CheckMoment, 5> kCheckMoments = {{
    {"on_ground", 1}, {"moving", 2}, {"moving_many_times", 4}, {"garbage_announced", 8}, {"garbage_falling", 16}}};

void WriteBaseSkillDefaults(uint64_t table, RecordBytes& out) {
    for (uint64_t row = 0; row < kBaseSkillRows; ++row) {
        const uint64_t at = table + kBaseSkillRowSize * row;
        out.Byte(at, kNoSkill);
        out.Int(at + 12, kDefaultCostMp);
        out.Float(at + 16, kDefaultCoolTime);
    }
}

void WriteCharacterDefaults(RecordBytes& out) {
    for (uint64_t row = 0; row < kCharacterRows; ++row) {
        const uint64_t skills = kCharaAbility + kSkillTypeSize * row;
        for (uint64_t slot = 0; slot < kSpecialSlots; ++slot) {
            out.Byte(skills + slot, kNoSkill);
            out.Byte(skills + kSpecialSlots + slot, kFirstSkillVoice + static_cast<int64_t>(slot));
        }
        // The automatic skill raises HP, by nothing at any level.
        const uint64_t status = kCharaStatus + kStatusSize * row;
        for (uint64_t range = 0; range < kStatusRanges; ++range) {
            out.Int(status + 8 * range, kLowestStatus);
            out.Int(status + 8 * range + 4, kHighestStatus);
        }
    }
}

// The battle's base values as the record holds them when it is made without a file.
void WriteBattleDefaults(RecordBytes& out) {
    constexpr uint64_t at = kBattleBase;
    out.Float(at + 0, 1.0);
    out.Float(at + 4, 600.0);
    out.Float(at + 8, 300.0);
    out.Int(at + 12, 1);
    out.Float(at + 16, 3000.0);
    out.Float(at + 20, 600.0);
    out.Float(at + 24, 1.0);
    out.Float(at + 28, 1.25);
    constexpr uint64_t kHandicaps = 5;
    for (uint64_t handicap = 0; handicap < kHandicaps; ++handicap) {
        out.Float(at + 32 + 12 * handicap, 0.25);
        out.Float(at + 36 + 12 * handicap, 1.0);
    }
    constexpr int64_t kAttackLines[] = {2, 3, 4, 4};
    for (uint64_t i = 0; i < std::size(kAttackLines); ++i) out.Byte(at + 160 + i, kAttackLines[i]);
    out.Int(at + 488, 15);
    // Both death-penalty corrections: no step adds anything, at most half the HP.
    out.Float(at + 532, 0.5);
    out.Float(at + 576, 0.5);
}

void WriteSkillDefaults(RecordBytes& out) {
    for (uint64_t skill = 0; skill < kSkillCount; ++skill) {
        out.Int(kSkillParamOne + kSkillParamOneSize * skill + kComThinkCheckTiming, kCheckOnGround);
    }
}

// "blob" (the blob style only), "four_block" (the four-block style only) or "both".
void ReadSkillStyles(SourceReader& reader, const YAML::Node& root, RecordBytes& out) {
    const YAML::Node styles = reader.Member(root, "skill_styles");
    if (reader.Failed()) return;
    if (!styles.IsSequence() || styles.size() != kSkillCount) {
        reader.Fail(styles, "\"skill_styles\" lists the styles of the 38 skills, by skill id");
        return;
    }
    for (uint64_t skill = 0; skill < kSkillCount && !reader.Failed(); ++skill) {
        const std::string style = reader.AsString(styles[skill]);
        const int64_t value = style == "blob" ? 0 : style == "four_block" ? 1 : style == "both" ? 2 : -1;
        if (reader.Failed()) return;
        if (value < 0) {
            reader.Fail(styles[skill], "a skill's style is blob, four_block or both");
            return;
        }
        out.Byte(kSkillParamOne + kSkillParamOneSize * skill, value);
    }
}

uint64_t BaseSkillMember(int64_t skill) {
    if (skill == kLateOrderingSkill) return kLateOrderingMember;
    return static_cast<uint64_t>(skill < kLateOrderingMember ? skill : skill + 1);
}

// Whole numbers from low to high, or a failure at the list.
bool WholeNumbersIn(SourceReader& reader, const YAML::Node& list, const std::vector<double>& values, double low,
                    double high, const std::string& what) {
    for (const double value : values) {
        if (value < low || value > high || value != std::floor(value)) {
            reader.Fail(list, what);
            return false;
        }
    }
    return true;
}

struct BaseSkillLevels {
    std::vector<double> value1;
    std::vector<double> value2;
    std::vector<double> costMp;
    std::vector<double> coolTime;
};

// Three numbers, one per level; value2 may be left out (no second amount).
bool ReadBaseSkillLevels(SourceReader& reader, const YAML::Node& skill, BaseSkillLevels& levels) {
    levels.value1 = reader.Numbers(skill, "value1", kSkillLevels);
    levels.value2 = reader.NumbersOr(skill, "value2", std::vector<double>(kSkillLevels, 0.0));
    levels.costMp = reader.Numbers(skill, "mp", kSkillLevels);
    levels.coolTime = reader.Numbers(skill, "time", kSkillLevels);
    if (reader.Failed()) return false;
    const std::string amount = "an effect amount is a whole number from 0 to 1000";
    return WholeNumbersIn(reader, skill["value1"], levels.value1, 0, kMostSkillAmount, amount) &&
           WholeNumbersIn(reader, skill["value2"], levels.value2, 0, kMostSkillAmount, amount) &&
           WholeNumbersIn(reader, skill["mp"], levels.costMp, 0, kMostCostMp, "an MP cost is a whole number from 0 to 9999");
}

// One skill's three levels, written to the table and to its copy for older replays alike: the
// data has no older version of its own.
void ReadBaseSkill(SourceReader& reader, const YAML::Node& skill, std::set<int64_t>& seen, RecordBytes& out) {
    reader.OnlyKeys(skill, {"skill", "value1", "value2", "mp", "time"});
    const int64_t id = reader.Integer(skill, "skill", 0, kLastSkill);
    if (reader.Failed()) return;
    if (!seen.insert(id).second) {
        reader.Fail(skill, "skill " + std::to_string(id) + " is given twice");
        return;
    }
    BaseSkillLevels levels;
    if (!ReadBaseSkillLevels(reader, skill, levels)) return;
    for (const double time : levels.coolTime) {
        if (time < 0.0 || time > kMostCoolTime) {
            reader.Fail(skill["time"], "a cool-down is from 0 to 100 seconds");
            return;
        }
    }
    for (const uint64_t table : {kBaseSkill, kOldBaseSkill}) {
        for (uint64_t level = 0; level < kSkillLevels; ++level) {
            const uint64_t at = table + kBaseSkillRowSize * (1 + kSkillLevels * BaseSkillMember(id) + level);
            out.Byte(at, id);
            out.Int(at + 4, static_cast<int64_t>(levels.value1[level]));
            out.Int(at + 8, static_cast<int64_t>(levels.value2[level]));
            out.Int(at + 12, static_cast<int64_t>(levels.costMp[level]));
            out.Float(at + 16, levels.coolTime[level]);
        }
    }
}

// Every character's five status ranges, [lowest level, highest level]; the invalid entry keeps
// the default.
void ReadCharacterStatus(SourceReader& reader, const YAML::Node& root, RecordBytes& out) {
    const YAML::Node status = root["character_status"];
    if (!status) return;
    constexpr std::array<const char*, kStatusRanges> kRanges = {"hp", "mp", "atk", "def", "rec"};
    reader.OnlyKeys(status, {kRanges[0], kRanges[1], kRanges[2], kRanges[3], kRanges[4]});
    for (uint64_t range = 0; range < kStatusRanges && !reader.Failed(); ++range) {
        const std::vector<double> values = reader.Numbers(status, kRanges[range], 2);
        if (reader.Failed()) return;
        const YAML::Node list = status[kRanges[range]];
        if (!WholeNumbersIn(reader, list, {values[0]}, kLowestStatus, kHighestStatus,
                            "a status range starts at a whole number from 1 to 999") ||
            !WholeNumbersIn(reader, list, {values[1]}, values[0], kMostStatus,
                            "a status range ends at a whole number from its start to 9999")) {
            return;
        }
        for (uint64_t row = 1; row < kCharacterRows; ++row) {
            const uint64_t at = kCharaStatus + kStatusSize * row + 8 * range;
            out.Int(at, static_cast<int64_t>(values[0]));
            out.Int(at + 4, static_cast<int64_t>(values[1]));
        }
    }
}

// The experience that reaches each level: none for the first, then rising, so that every level
// can be gained.
void ReadLevelUpTable(SourceReader& reader, const YAML::Node& root, RecordBytes& out) {
    if (!root["level_up_experience"]) return;
    const std::vector<double> table = reader.Numbers(root, "level_up_experience", kLevelUpEntries);
    if (reader.Failed()) return;
    const YAML::Node list = root["level_up_experience"];
    if (!WholeNumbersIn(reader, list, table, 0, kMostExperience, "experience is a whole number from 0 to 99999999")) return;
    if (table[0] != 0) {
        reader.Fail(list, "the first level needs no experience");
        return;
    }
    for (uint64_t level = 1; level < kLevelUpEntries; ++level) {
        if (table[level] <= table[level - 1]) {
            reader.Fail(list, "each level needs more experience than the one before");
            return;
        }
    }
    for (uint64_t level = 0; level < kLevelUpEntries; ++level) {
        out.Int(kLevelUpTable + 4 * level, static_cast<int64_t>(table[level]));
    }
}

// `{type: NAME, raise: [LEVEL1, LEVEL2, LEVEL3]}`; a character without one keeps the default.
void ReadAutoSkill(SourceReader& reader, const YAML::Node& character, uint64_t at, RecordBytes& out) {
    const YAML::Node skill = character["auto_skill"];
    if (!skill) return;
    if (!skill.IsMap()) {
        reader.Fail(skill, "an automatic skill is {type: NAME, raise: [3 percentages]}");
        return;
    }
    reader.OnlyKeys(skill, {"type", "raise"});
    const std::string type = reader.String(skill, "type");
    const std::vector<double> raise = reader.Numbers(skill, "raise", kSkillLevels);
    if (reader.Failed()) return;
    const auto* found = std::find(kAutoSkillTypes.begin(), kAutoSkillTypes.end(), type);
    if (found == kAutoSkillTypes.end()) {
        reader.Fail(skill, "an automatic skill's type is hp_up, mp_up, atk_up, def_up or rec_up");
        return;
    }
    if (!WholeNumbersIn(reader, skill["raise"], raise, 0, kMostAutoRaise,
                        "an automatic skill's raise is a whole percentage from 0 to 99")) {
        return;
    }
    out.Int(at + kAutoSkill, found - kAutoSkillTypes.begin());
    for (uint64_t level = 0; level < kSkillLevels; ++level) {
        out.Int(at + kAutoSkill + 4 + 4 * level, static_cast<int64_t>(raise[level]));
    }
}

void ReadCharacter(SourceReader& reader, const YAML::Node& character, std::set<int64_t>& seen, RecordBytes& out) {
    reader.OnlyKeys(character, {"id", "special_skills", "auto_skill"});
    const int64_t id = reader.Integer(character, "id", 0, static_cast<int64_t>(kCharacterCount) - 1);
    const std::vector<double> skills = reader.Numbers(character, "special_skills", kSpecialSlots);
    if (reader.Failed()) return;
    if (!seen.insert(id).second) {
        reader.Fail(character, "character " + std::to_string(id) + " is given twice");
        return;
    }
    const uint64_t at = kCharaAbility + kSkillTypeSize * static_cast<uint64_t>(id + 1);
    for (uint64_t slot = 0; slot < kSpecialSlots; ++slot) {
        const double skill = skills[slot];
        if (skill < kNoSkill || skill >= static_cast<double>(kSkillCount) || skill != static_cast<double>(static_cast<int64_t>(skill))) {
            reader.Fail(character["special_skills"], "a special skill is a skill id from 0 to 37, or -1 for none");
            return;
        }
        out.Byte(at + slot, static_cast<int64_t>(skill));
    }
    ReadAutoSkill(reader, character, at, out);
}

// The moments a computer checks the skill at, by name; at least one.
bool ReadCheckMoments(SourceReader& reader, const YAML::Node& use, int64_t* bits) {
    const YAML::Node moments = reader.SequenceOr(use, "timing");
    if (reader.Failed()) return false;
    if (moments.size() == 0) {
        reader.Fail(use, "a computer's skill use names the moments it checks the skill at (\"timing\")");
        return false;
    }
    *bits = 0;
    for (size_t i = 0; i < moments.size(); ++i) {
        const std::string name = reader.AsString(moments[i]);
        if (reader.Failed()) return false;
        const auto* found = std::find_if(kCheckMoments.begin(), kCheckMoments.end(),
                                         [&](const CheckMoment& moment) { return name == moment.name; });
        if (found == kCheckMoments.end()) {
            reader.Fail(moments[i], "a moment is on_ground, moving, moving_many_times, garbage_announced or garbage_falling");
            return false;
        }
        *bits |= found->bit;
    }
    return true;
}

// A value at the weakest and at the strongest computer level; the levels between step evenly.
double AtLevel(const std::vector<double>& ends, uint64_t level) {
    const double share = static_cast<double>(level) / static_cast<double>(kComThinkLevels - 1);
    return ends[0] + (ends[1] - ends[0]) * share;
}

// Each condition's chance, [weakest, strongest], from 0 to 1; conditions not given are never
// tested.
bool ReadConditionRates(SourceReader& reader, const YAML::Node& use, uint64_t at, RecordBytes& out) {
    const YAML::Node rates = reader.SequenceOr(use, "rates");
    if (reader.Failed()) return false;
    if (rates.size() > kComThinkConditions) {
        reader.Fail(use["rates"], "a skill has at most six conditions");
        return false;
    }
    for (size_t k = 0; k < rates.size(); ++k) {
        const YAML::Node pair = rates[k];
        if (!pair.IsSequence() || pair.size() != 2) {
            reader.Fail(pair, "a condition's chance is [weakest, strongest]");
            return false;
        }
        const std::vector<double> ends = {reader.AsNumber(pair[0]), reader.AsNumber(pair[1])};
        if (reader.Failed()) return false;
        for (const double rate : ends) {
            if (rate < 0.0 || rate > 1.0) {
                reader.Fail(pair, "a condition's chance is from 0 to 1");
                return false;
            }
        }
        for (uint64_t level = 0; level < kComThinkLevels; ++level) {
            out.Float(at + kComThinkLevelParams + kComThinkLevelSize * level + kComThinkConditionSize * k,
                      AtLevel(ends, level));
        }
    }
    return true;
}

// The level value, [weakest, strongest], whole, read by the first condition at each level.
bool ReadLevelValue(SourceReader& reader, const YAML::Node& use, uint64_t at, RecordBytes& out) {
    if (!use["level_value"]) return true;
    const std::vector<double> ends = reader.Numbers(use, "level_value", 2);
    if (reader.Failed()) return false;
    const std::string what = "a level value is a whole number from -9999 to 9999";
    if (!WholeNumbersIn(reader, use["level_value"], ends, -kMostComThinkValue, kMostComThinkValue, what)) return false;
    for (uint64_t level = 0; level < kComThinkLevels; ++level) {
        out.Int(at + kComThinkLevelParams + kComThinkLevelSize * level + 4, std::llround(AtLevel(ends, level)));
    }
    return true;
}

bool ReadFixedValues(SourceReader& reader, const YAML::Node& use, uint64_t at, RecordBytes& out) {
    const YAML::Node values = reader.SequenceOr(use, "values");
    if (reader.Failed()) return false;
    if (values.size() > kComThinkFixedValueCount) {
        reader.Fail(use["values"], "a skill has at most eight values");
        return false;
    }
    std::vector<double> numbers;
    for (size_t i = 0; i < values.size(); ++i) numbers.push_back(reader.AsNumber(values[i]));
    if (reader.Failed()) return false;
    if (!WholeNumbersIn(reader, use["values"], numbers, -kMostComThinkValue, kMostComThinkValue,
                        "a value is a whole number from -9999 to 9999")) {
        return false;
    }
    for (size_t i = 0; i < numbers.size(); ++i) out.Int(at + kComThinkFixedValues + 4 * i, static_cast<int64_t>(numbers[i]));
    return true;
}

// `{skill: ID, timing: [MOMENT...], rates: [[WEAKEST, STRONGEST]...], level_value: [W, S],
// values: [...], restart: BOOL}`; a skill not given keeps the record's defaults (checked on the
// ground, never used).
void ReadComputerSkillUse(SourceReader& reader, const YAML::Node& use, std::set<int64_t>& seen, RecordBytes& out) {
    reader.OnlyKeys(use, {"skill", "timing", "rates", "level_value", "values", "restart"});
    const int64_t id = reader.Integer(use, "skill", 0, kLastSkill);
    if (reader.Failed()) return;
    if (!seen.insert(id).second) {
        reader.Fail(use, "skill " + std::to_string(id) + " is given twice");
        return;
    }
    const uint64_t at = kSkillParamOne + kSkillParamOneSize * static_cast<uint64_t>(id);
    int64_t moments = 0;
    if (!ReadCheckMoments(reader, use, &moments)) return;
    out.Int(at + kComThinkCheckTiming, moments);
    if (!ReadConditionRates(reader, use, at, out) || !ReadLevelValue(reader, use, at, out) ||
        !ReadFixedValues(reader, use, at, out)) {
        return;
    }
    const bool restart = reader.BoolOr(use, "restart", false);
    if (!reader.Failed()) out.Byte(at + kComThinkRestart, restart ? 1 : 0);
}

}  // namespace

bool ConvertAbilityParam(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"skill_styles", "characters", "base_skills", "character_status", "level_up_experience",
                           "computer_skill_use"});
    RecordBytes out(kRecordSize);
    WriteBaseSkillDefaults(kBaseSkill, out);
    WriteBaseSkillDefaults(kOldBaseSkill, out);
    WriteCharacterDefaults(out);
    WriteBattleDefaults(out);
    WriteSkillDefaults(out);
    ReadSkillStyles(reader, root, out);
    const YAML::Node characters = reader.SequenceOr(root, "characters");
    std::set<int64_t> seen;
    for (size_t i = 0; !reader.Failed() && i < characters.size(); ++i) ReadCharacter(reader, characters[i], seen, out);
    const YAML::Node skills = reader.SequenceOr(root, "base_skills");
    std::set<int64_t> seenSkills;
    for (size_t i = 0; !reader.Failed() && i < skills.size(); ++i) ReadBaseSkill(reader, skills[i], seenSkills, out);
    if (!reader.Failed()) ReadCharacterStatus(reader, root, out);
    if (!reader.Failed()) ReadLevelUpTable(reader, root, out);
    const YAML::Node uses = reader.SequenceOr(root, "computer_skill_use");
    std::set<int64_t> seenUses;
    for (size_t i = 0; !reader.Failed() && i < uses.size(); ++i) ReadComputerSkillUse(reader, uses[i], seenUses, out);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

}  // namespace game_data
