#include "tools/game_data/ability_param_source.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/pactool/bina_writer.h"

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

// Defaults of the rows the record is made of.
constexpr int64_t kNoSkill = -1;
constexpr int64_t kDefaultCostMp = 10;
constexpr double kDefaultCoolTime = 3.0;
constexpr int64_t kFirstSkillVoice = 41;
constexpr int64_t kLowestStatus = 1;
constexpr int64_t kHighestStatus = 999;
constexpr int64_t kCheckOnGround = 1;

class RecordBytes {
public:
    RecordBytes() : sink_(false) { sink_.Reserve(kRecordSize); }
    void Float(uint64_t at, double value) { sink_.Put32(at, std::bit_cast<uint32_t>(static_cast<float>(value))); }
    void Int(uint64_t at, int64_t value) { sink_.Put32(at, static_cast<uint32_t>(value)); }
    void Byte(uint64_t at, int64_t value) { sink_.Put8(at, static_cast<uint8_t>(value)); }

    // The record has no texts, and its two bonus tables stay empty: one block without offsets.
    pactool::Bytes Finish() {
        sink_.Align(8);
        pactool::BinaBlock block;
        block.data = sink_.Data();
        pactool::Bytes out;
        std::string failure;
        pactool::WriteBina({block}, pactool::BinaOptions{}, &out, &failure);
        return out;
    }

private:
    pactool::ByteSink sink_;
};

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

void ReadCharacter(SourceReader& reader, const YAML::Node& character, std::set<int64_t>& seen, RecordBytes& out) {
    reader.OnlyKeys(character, {"id", "special_skills"});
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
}

}  // namespace

bool ConvertAbilityParam(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"skill_styles", "characters"});
    RecordBytes out;
    WriteBaseSkillDefaults(kBaseSkill, out);
    WriteBaseSkillDefaults(kOldBaseSkill, out);
    WriteCharacterDefaults(out);
    WriteBattleDefaults(out);
    WriteSkillDefaults(out);
    ReadSkillStyles(reader, root, out);
    const YAML::Node characters = reader.SequenceOr(root, "characters");
    std::set<int64_t> seen;
    for (size_t i = 0; !reader.Failed() && i < characters.size(); ++i) ReadCharacter(reader, characters[i], seen, out);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

}  // namespace game_data
