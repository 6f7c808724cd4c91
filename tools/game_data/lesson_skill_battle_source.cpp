#include "tools/game_data/lesson_skill_battle_source.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tools/game_data/record_bytes.h"

namespace game_data {
namespace {

constexpr uint64_t kRecordSize = 876;
constexpr uint64_t kLessonCount = 3;
constexpr uint64_t kLessonSize = 292;

// One lesson's team: three members of 12 bytes, the style flag, four item cards of 60 bytes
// (an id and seven skills of 8 bytes) and the five status values.
constexpr uint64_t kMemberCount = 3;
constexpr uint64_t kMemberSize = 12;
constexpr uint64_t kMemberLevel = 4;
constexpr uint64_t kMemberSkill = 8;
constexpr uint64_t kBlobStyleFlag = 36;
constexpr uint64_t kItemCards = 40;
constexpr uint64_t kItemCardCount = 4;
constexpr uint64_t kItemCardSize = 60;
constexpr uint64_t kStatus = 280;
constexpr uint64_t kStatusCount = 5;

constexpr int64_t kLastCharacter = 39;
constexpr int64_t kLastSkill = 37;
constexpr int64_t kNoSkill = -1;
constexpr int64_t kMostCharacterLevel = 100;
constexpr int64_t kLastItemCard = 9999;
constexpr int64_t kMostStatus = 9999;
constexpr int64_t kDefaultStatus = 999;

void WriteDefaults(RecordBytes& out) {
    for (uint64_t lesson = 0; lesson < kLessonCount; ++lesson) {
        const uint64_t at = kLessonSize * lesson;
        for (uint64_t m = 0; m < kMemberCount; ++m) {
            out.Byte(at + kMemberSize * m, kNoSkill);
            out.Int(at + kMemberSize * m + kMemberLevel, 1);
            out.Byte(at + kMemberSize * m + kMemberSkill, kNoSkill);
        }
        out.Byte(at + kBlobStyleFlag, 1);
        for (uint64_t s = 0; s < kStatusCount; ++s) out.Short(at + kStatus + 2 * s, kDefaultStatus);
    }
}

// `{character: ID, skill: ID, level: N}`; the skill is a base skill id or -1 for none.
void ReadMember(SourceReader& reader, const YAML::Node& member, uint64_t at, RecordBytes& out) {
    reader.OnlyKeys(member, {"character", "skill", "level"});
    const int64_t character = reader.Integer(member, "character", 0, kLastCharacter);
    const int64_t skill = reader.Integer(member, "skill", kNoSkill, kLastSkill);
    const int64_t level = reader.IntegerOr(member, "level", 1, kMostCharacterLevel, 1);
    if (reader.Failed()) return;
    out.Byte(at, character);
    out.Int(at + kMemberLevel, level);
    out.Byte(at + kMemberSkill, skill);
}

// `blob` or `four_block`: the record keeps it as "the blob style" (true) or not.
void ReadStyle(SourceReader& reader, const YAML::Node& lesson, uint64_t at, RecordBytes& out) {
    const std::string style = reader.String(lesson, "style");
    if (reader.Failed()) return;
    if (style != "blob" && style != "four_block") {
        reader.Fail(lesson["style"], "a lesson team's style is blob or four_block");
        return;
    }
    out.Byte(at + kBlobStyleFlag, style == "blob" ? 1 : 0);
}

void ReadItemCards(SourceReader& reader, const YAML::Node& lesson, uint64_t at, RecordBytes& out) {
    const std::vector<double> cards = reader.Numbers(lesson, "item_cards", kItemCardCount);
    if (reader.Failed()) return;
    for (uint64_t k = 0; k < kItemCardCount; ++k) {
        const double id = cards[k];
        if (id < 0 || id > static_cast<double>(kLastItemCard) || id != static_cast<double>(static_cast<int64_t>(id))) {
            reader.Fail(lesson["item_cards"], "an item card id is a whole number from 0 to 9999");
            return;
        }
        out.Int(at + kItemCards + kItemCardSize * k, static_cast<int64_t>(id));
    }
}

void ReadStatus(SourceReader& reader, const YAML::Node& lesson, uint64_t at, RecordBytes& out) {
    const std::vector<double> status = reader.Numbers(lesson, "status", kStatusCount);
    if (reader.Failed()) return;
    for (uint64_t s = 0; s < kStatusCount; ++s) {
        const double value = status[s];
        if (value < 1 || value > static_cast<double>(kMostStatus) ||
            value != static_cast<double>(static_cast<int64_t>(value))) {
            reader.Fail(lesson["status"], "a status value is a whole number from 1 to 9999 (hp, mp, attack, defence, heal)");
            return;
        }
        out.Short(at + kStatus + 2 * s, static_cast<int64_t>(value));
    }
}

// `{members: [three members], style: S, item_cards: [four ids], status: [hp, mp, atk, def, heal]}`.
void ReadLesson(SourceReader& reader, const YAML::Node& lesson, uint64_t at, RecordBytes& out) {
    reader.OnlyKeys(lesson, {"members", "style", "item_cards", "status"});
    const YAML::Node members = reader.Member(lesson, "members");
    if (reader.Failed()) return;
    if (!members.IsSequence() || members.size() != kMemberCount) {
        reader.Fail(members, "a lesson team has three members");
        return;
    }
    for (uint64_t m = 0; m < kMemberCount && !reader.Failed(); ++m) {
        ReadMember(reader, members[m], at + kMemberSize * m, out);
    }
    if (!reader.Failed()) ReadStyle(reader, lesson, at, out);
    if (!reader.Failed()) ReadItemCards(reader, lesson, at, out);
    if (!reader.Failed()) ReadStatus(reader, lesson, at, out);
}

}  // namespace

bool ConvertLessonSkillBattleParam(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"lessons"});
    RecordBytes out(kRecordSize);
    WriteDefaults(out);
    const YAML::Node lessons = reader.Member(root, "lessons");
    if (!reader.Failed() && (!lessons.IsSequence() || lessons.size() != kLessonCount)) {
        reader.Fail(lessons, "\"lessons\" lists the three lessons' teams, first to third");
    }
    for (uint64_t i = 0; i < kLessonCount && !reader.Failed(); ++i) ReadLesson(reader, lessons[i], kLessonSize * i, out);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

}  // namespace game_data
