#include "tools/game_data/ability_ui_source.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/pactool/bina_writer.h"

namespace game_data {
namespace {

constexpr uint64_t kRecordSize = 296;
constexpr uint64_t kAlertCount = 3;
constexpr uint64_t kAlertSize = 48;
constexpr uint64_t kSkillCount = 38;
constexpr uint64_t kBossSkillCount = 4;
constexpr int64_t kLastPlace = 13;  // NONE (0) to TOP_ON_FILED_OPPONENT
constexpr int64_t kLastLabel = 2;  // EFFECT (0), NAME, BOSS_NAME

// Field offsets of the record and of one alert level.
constexpr uint64_t kGaugeSpeed = 0;
constexpr uint64_t kGaugeChangeStartFrame = 4;
constexpr uint64_t kAlerts = 8;
constexpr uint64_t kAlertHpRate = 0;
constexpr uint64_t kAlertAnimation = 8;
constexpr uint64_t kAlertSe = 24;
constexpr uint64_t kAlertSeInterval = 40;
constexpr uint64_t kSkillPlaces = 152;
constexpr uint64_t kBossSkillPlaces = 228;
constexpr uint64_t kOffsetOnPiece = 236;
constexpr uint64_t kOffsetOnLastPiece = 240;
constexpr uint64_t kDamageSe = 248;
constexpr uint64_t kDamageHitSeSecond = 264;
constexpr uint64_t kDamageHitSe = 272;
constexpr uint64_t kMissionOrderSeconds = 288;

class RecordWriter {
public:
    RecordWriter() : sink_(false) { sink_.Reserve(kRecordSize); }

    void Float(uint64_t at, double value) { sink_.Put32(at, std::bit_cast<uint32_t>(static_cast<float>(value))); }
    void Int(uint64_t at, int64_t value) { sink_.Put32(at, static_cast<uint32_t>(value)); }
    void Byte(uint64_t at, int64_t value) { sink_.Put8(at, static_cast<uint8_t>(value)); }
    // An empty text stays a null string; any other is placed after the record and pointed at.
    void Text(uint64_t at, const std::string& text) {
        if (text.empty()) return;
        texts_.push_back({at, text});
    }

    pactool::Bytes Finish() {
        for (const auto& [at, text] : texts_) {
            const uint64_t placed = sink_.AppendText(text);
            sink_.Put64(at, placed);
            offsets_.push_back(at);
        }
        sink_.Align(8);
        pactool::BinaBlock block;
        block.data = sink_.Data();
        block.offsets = offsets_;
        pactool::Bytes out;
        std::string error;
        pactool::WriteBina({block}, pactool::BinaOptions{}, &out, &error);
        return out;
    }

private:
    pactool::ByteSink sink_;
    std::vector<std::pair<uint64_t, std::string>> texts_;
    std::vector<uint64_t> offsets_;
};

// A list of exactly `count` [place, label] pairs.
void ReadPlaces(SourceReader& reader, const YAML::Node& root, const char* key, uint64_t count, uint64_t at,
                RecordWriter& out) {
    const YAML::Node list = reader.Member(root, key);
    if (reader.Failed()) return;
    if (!list.IsSequence() || list.size() != count) {
        reader.Fail(list, std::string("\"") + key + "\" must list " + std::to_string(count) + " [place, label] pairs");
        return;
    }
    for (uint64_t i = 0; i < count && !reader.Failed(); ++i) {
        const YAML::Node pair = list[i];
        if (!pair.IsSequence() || pair.size() != 2) {
            reader.Fail(pair, std::string("each entry of \"") + key + "\" is a pair [place, label]");
            return;
        }
        const double place = reader.AsNumber(pair[0]);
        const double label = reader.AsNumber(pair[1]);
        if (reader.Failed()) return;
        if (place < 0 || place > kLastPlace || label < 0 || label > kLastLabel || place != static_cast<int64_t>(place) ||
            label != static_cast<int64_t>(label)) {
            reader.Fail(pair, "a place is a whole number from 0 to 13 and a label from 0 to 2");
            return;
        }
        out.Byte(at + 2 * i, static_cast<int64_t>(place));
        out.Byte(at + 2 * i + 1, static_cast<int64_t>(label));
    }
}

void ReadAlerts(SourceReader& reader, const YAML::Node& root, RecordWriter& out) {
    const YAML::Node alerts = reader.Member(root, "alerts");
    if (reader.Failed()) return;
    if (!alerts.IsSequence() || alerts.size() != kAlertCount) {
        reader.Fail(alerts, "\"alerts\" must list three levels");
        return;
    }
    for (uint64_t i = 0; i < kAlertCount && !reader.Failed(); ++i) {
        const YAML::Node alert = alerts[i];
        reader.OnlyKeys(alert, {"hp_rate", "animation", "se", "se_interval"});
        const uint64_t at = kAlerts + kAlertSize * i;
        const double rate = reader.Number(alert, "hp_rate");
        if (!reader.Failed() && (rate < 0 || rate > 100)) reader.Fail(alert["hp_rate"], "\"hp_rate\" lies from 0 to 100");
        out.Float(at + kAlertHpRate, rate);
        out.Text(at + kAlertAnimation, reader.String(alert, "animation"));
        out.Text(at + kAlertSe, reader.StringOr(alert, "se", ""));
        out.Float(at + kAlertSeInterval, reader.NumberOr(alert, "se_interval", 0.0));
    }
}

}  // namespace

bool ConvertAbilityUi(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"gauge_speed", "gauge_change_start_frame", "alerts", "skill_name_places",
                           "boss_skill_name_places", "skill_name_offset_on_piece", "skill_name_offset_on_last_piece",
                           "damage_se", "damage_hit_se_second", "damage_hit_se", "mission_order_seconds"});
    RecordWriter out;
    const double speed = reader.Number(root, "gauge_speed");
    if (!reader.Failed() && (speed < 0 || speed > FLT_MAX)) reader.Fail(root["gauge_speed"], "\"gauge_speed\" is not negative");
    out.Float(kGaugeSpeed, speed);
    out.Int(kGaugeChangeStartFrame, reader.Integer(root, "gauge_change_start_frame", 0, INT32_MAX));
    ReadAlerts(reader, root, out);
    ReadPlaces(reader, root, "skill_name_places", kSkillCount, kSkillPlaces, out);
    ReadPlaces(reader, root, "boss_skill_name_places", kBossSkillCount, kBossSkillPlaces, out);
    out.Float(kOffsetOnPiece, reader.NumberOr(root, "skill_name_offset_on_piece", 0.0));
    out.Float(kOffsetOnLastPiece, reader.NumberOr(root, "skill_name_offset_on_last_piece", 0.0));
    out.Text(kDamageSe, reader.StringOr(root, "damage_se", ""));
    out.Float(kDamageHitSeSecond, reader.NumberOr(root, "damage_hit_se_second", 0.0));
    out.Text(kDamageHitSe, reader.StringOr(root, "damage_hit_se", ""));
    out.Float(kMissionOrderSeconds, reader.NumberOr(root, "mission_order_seconds", 1.0));
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

}  // namespace game_data
