#include "tools/game_data/staff_roll_source.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/pactool/bina_writer.h"

namespace game_data {
namespace {

constexpr uint64_t kStaffRecordSize = 176;
constexpr uint64_t kStaffLineSize = 40;
constexpr uint64_t kStaffStringSize = 16;
constexpr uint64_t kStaffListNotOwned = 0x80000000u;
// The four words of a list: where its elements start, their count, their capacity (marked as
// not the list's own) and an allocator left empty.
constexpr uint64_t kStaffListCount = 8;
constexpr uint64_t kStaffListCapacity = 16;

// Field offsets of the record and of one line.
constexpr uint64_t kBgmTotalSeconds = 0;
constexpr uint64_t kStaffs = 24;
constexpr uint64_t kBackgroundImages = 56;
constexpr uint64_t kLeftCharacterNames = 88;
constexpr uint64_t kRightCharacterNames = 120;
constexpr uint64_t kLineUpper = 0;
constexpr uint64_t kLineLower = 16;
constexpr uint64_t kLineSpace = 32;

struct StaffRollField {
    const char* key;
    uint64_t at;
    int64_t low;
    int64_t high;
    int bytes;
};
// The record's whole-number fields, each with its range.
constexpr StaffRollField kStaffRollFields[] = {
    {"bgm_fade_in_frame", 4, 0, UINT16_MAX, 2},
    {"bgm_fade_out_frame", 6, 0, UINT16_MAX, 2},
    {"show_title_delay_frame", 8, 0, UINT16_MAX, 2},
    {"show_1st_bg_fade_in_diff_frame", 10, INT16_MIN, INT16_MAX, 2},
    {"show_black_plate_fade_in_diff_frame", 12, INT16_MIN, INT16_MAX, 2},
    {"before_play_staffroll_fadeout_stop_frame", 14, 0, UINT16_MAX, 2},
    {"after_play_staffroll_fadeout_stop_frame", 16, 0, UINT16_MAX, 2},
    {"chenge_sets_black_out_frame", 18, 0, UINT16_MAX, 2},
    {"character_in_1st_delay_frame", 20, INT16_MIN, INT16_MAX, 2},
    {"character_in_2nd_forward_frame", 22, INT16_MIN, INT16_MAX, 2},
    {"disp_thank_you_offset_frame_from_last_fade_in", 152, INT16_MIN, INT16_MAX, 2},
    {"disp_thank_you_wait_frame", 154, INT16_MIN, INT16_MAX, 2},
    {"last_fade_out_frame", 156, 0, UINT16_MAX, 2},
    {"last_fade_out_end_offset_from_bgm_end", 158, INT16_MIN, INT16_MAX, 2},
    {"staff_name_disp_end_before_bg_id", 160, INT32_MIN, INT32_MAX, 4},
    {"staff_name_disp_start_offset_frame", 164, INT32_MIN, INT32_MAX, 4},
    {"staff_name_disp_end_offset_frame", 168, INT32_MIN, INT32_MAX, 4},
};

// The record first, then each list's elements, then the texts; every pointer is an offset
// from the data's start that the loader relocates.
class StaffRollWriter {
public:
    StaffRollWriter() : sink_(false) { sink_.Reserve(kStaffRecordSize); }

    pactool::ByteSink& Sink() { return sink_; }
    // A list of `count` elements of `size` bytes, placed after what is written so far; the
    // answer is where its elements start (nothing is placed for an empty list).
    uint64_t List(uint64_t at, uint64_t count, uint64_t size) {
        if (count == 0) return 0;
        sink_.Align(8);
        const uint64_t placed = sink_.Data().size();
        sink_.Reserve(placed + count * size);
        Pointer(at, placed);
        sink_.Put64(at + kStaffListCount, count);
        sink_.Put64(at + kStaffListCapacity, count | kStaffListNotOwned);
        return placed;
    }
    // An empty text stays a null string; any other is placed at the end and pointed at.
    void Text(uint64_t at, const std::string& text) {
        if (!text.empty()) texts_.push_back({at, text});
    }

    pactool::Bytes Finish() {
        for (const auto& [at, text] : texts_) Pointer(at, sink_.AppendText(text));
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
    void Pointer(uint64_t at, uint64_t target) {
        sink_.Put64(at, target);
        offsets_.push_back(at);
    }

    pactool::ByteSink sink_;
    std::vector<std::pair<uint64_t, std::string>> texts_;
    std::vector<uint64_t> offsets_;
};

void ReadStaffLines(SourceReader& reader, const YAML::Node& root, StaffRollWriter& out) {
    const YAML::Node lines = reader.SequenceOr(root, "staffs");
    if (reader.Failed()) return;
    const uint64_t first = out.List(kStaffs, lines.size(), kStaffLineSize);
    for (size_t i = 0; i < lines.size() && !reader.Failed(); ++i) {
        const YAML::Node line = lines[i];
        if (!line.IsMap()) {
            reader.Fail(line, "each line of \"staffs\" is a map {upper, lower, space}");
            return;
        }
        reader.OnlyKeys(line, {"upper", "lower", "space"});
        const uint64_t at = first + i * kStaffLineSize;
        out.Text(at + kLineUpper, reader.StringOr(line, "upper", ""));
        out.Text(at + kLineLower, reader.StringOr(line, "lower", ""));
        out.Sink().Put32(at + kLineSpace, std::bit_cast<uint32_t>(static_cast<float>(reader.NumberOr(line, "space", 0.0))));
    }
}

void ReadBackgrounds(SourceReader& reader, const YAML::Node& root, StaffRollWriter& out) {
    const YAML::Node ids = reader.SequenceOr(root, "background_images");
    if (reader.Failed()) return;
    const uint64_t first = out.List(kBackgroundImages, ids.size(), sizeof(int32_t));
    for (size_t i = 0; i < ids.size() && !reader.Failed(); ++i) {
        const double id = reader.AsNumber(ids[i]);
        if (reader.Failed()) return;
        if (id < 0 || id > 99 || id != static_cast<int64_t>(id)) {
            reader.Fail(ids[i], "a background id is a whole number from 0 to 99");
            return;
        }
        out.Sink().Put32(first + i * sizeof(int32_t), static_cast<uint32_t>(id));
    }
}

void ReadPictureNames(SourceReader& reader, const YAML::Node& root, const char* key, uint64_t at, StaffRollWriter& out) {
    const YAML::Node names = reader.SequenceOr(root, key);
    if (reader.Failed()) return;
    const uint64_t first = out.List(at, names.size(), kStaffStringSize);
    for (size_t i = 0; i < names.size() && !reader.Failed(); ++i) {
        out.Text(first + i * kStaffStringSize, reader.AsString(names[i]));
    }
}

}  // namespace

bool ConvertStaffRoll(const SourceFile& file, pactool::Bytes* record, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node& root = file.GetRoot();
    reader.OnlyKeys(root, {"bgm_total_seconds", "bgm_fade_in_frame", "bgm_fade_out_frame", "show_title_delay_frame",
                           "show_1st_bg_fade_in_diff_frame", "show_black_plate_fade_in_diff_frame",
                           "before_play_staffroll_fadeout_stop_frame", "after_play_staffroll_fadeout_stop_frame",
                           "chenge_sets_black_out_frame", "character_in_1st_delay_frame",
                           "character_in_2nd_forward_frame", "staffs", "background_images", "left_character_names",
                           "right_character_names", "disp_thank_you_offset_frame_from_last_fade_in",
                           "disp_thank_you_wait_frame", "last_fade_out_frame", "last_fade_out_end_offset_from_bgm_end",
                           "staff_name_disp_end_before_bg_id", "staff_name_disp_start_offset_frame",
                           "staff_name_disp_end_offset_frame"});
    StaffRollWriter out;
    const double seconds = reader.Number(root, "bgm_total_seconds");
    if (!reader.Failed() && (seconds < 0 || seconds > 3600)) {
        reader.Fail(root["bgm_total_seconds"], "\"bgm_total_seconds\" lies from 0 to 3600");
    }
    out.Sink().Put32(kBgmTotalSeconds, std::bit_cast<uint32_t>(static_cast<float>(seconds)));
    for (const StaffRollField& field : kStaffRollFields) {
        if (reader.Failed()) break;
        const int64_t value = reader.IntegerOr(root, field.key, field.low, field.high, 0);
        if (field.bytes == 2) {
            out.Sink().Put16(field.at, static_cast<uint16_t>(value));
        } else {
            out.Sink().Put32(field.at, static_cast<uint32_t>(value));
        }
    }
    ReadStaffLines(reader, root, out);
    ReadBackgrounds(reader, root, out);
    ReadPictureNames(reader, root, "left_character_names", kLeftCharacterNames, out);
    ReadPictureNames(reader, root, "right_character_names", kRightCharacterNames, out);
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    *record = out.Finish();
    return true;
}

}  // namespace game_data
