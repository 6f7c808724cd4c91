#include "src/overlay/adventure/staff_roll_timeline.h"

#include <algorithm>
#include <cmath>

#include "src/game/param/staff_roll_param.h"

namespace app::adventure::StaffRoll {
namespace {

constexpr float kFramesPerSecond = 60.0f;

}  // namespace

StaffRollTimeline ComputeStaffRollTimeline(const app::rfl::StaffRollParam& p, const StaffRollAnimationLengths& lengths) {
    StaffRollTimeline t;
    t.musicStart = p.before_play_staffroll_fadeout_stop_frame;
    t.musicEnd = t.musicStart + static_cast<uint32_t>(std::trunc(p.bgm_total_seconds * kFramesPerSecond));
    t.musicFadeOut = t.musicEnd - p.bgm_fade_out_frame;
    t.title = t.musicStart + p.show_title_delay_frame;
    t.firstBackground = t.title + lengths.title + static_cast<uint32_t>(p.show_1st_bg_fade_in_diff_frame);
    t.plate = t.title + lengths.title + static_cast<uint32_t>(p.show_black_plate_fade_in_diff_frame);
    const uint32_t base = std::max(t.firstBackground + lengths.fadeIn, t.plate + lengths.plateIn);
    const auto count = static_cast<uint32_t>(p.background_images.Count());
    // No background or no time left for them: empty slots rather than a division by zero or a
    // wrapped length.
    const uint32_t slot = count == 0 || t.musicEnd < base ? 0 : (t.musicEnd - base) / count;
    t.namesStart = t.plate + static_cast<uint32_t>(p.staff_name_disp_start_offset_frame);
    for (uint32_t i = 0; i < count; ++i) {
        t.start.push_back(base + i * slot + p.chenge_sets_black_out_frame);
        t.end.push_back(base + (i + 1) * slot);
        t.charIn.push_back(t.start[i] + static_cast<uint32_t>(p.character_in_1st_delay_frame));
        t.fadeOutStart.push_back(t.end[i] - lengths.fadeOut);
        t.char2In.push_back(t.fadeOutStart[i] - static_cast<uint32_t>(p.character_in_2nd_forward_frame) - lengths.charInL);
        if (i > 0 && p.background_images.Data()[i] == p.staff_name_disp_end_before_bg_id) {
            t.nameDuration = t.end[i - 1] + static_cast<uint32_t>(p.staff_name_disp_end_offset_frame) - t.plate;
        }
    }
    t.thanks = count > 0 ? t.start[count - 1] + static_cast<uint32_t>(p.disp_thank_you_offset_frame_from_last_fade_in) : 0;
    t.finalFade = t.musicEnd + static_cast<uint32_t>(p.last_fade_out_end_offset_from_bgm_end) +
                  static_cast<uint32_t>(p.disp_thank_you_wait_frame) - p.last_fade_out_frame;
    t.endFrame = std::max(t.finalFade + p.last_fade_out_frame, t.musicEnd);
    if (t.nameDuration == 0 && count > 0) t.nameDuration = t.end[count - 1] - t.plate;
    return t;
}

StaffNameList BuildStaffNameList(std::span<const StaffLine> lines, uint32_t nameDuration) {
    StaffNameList list;
    float position = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const StaffLine& line = lines[i];
        float height = kStaffLineSpacing;
        if (!line.upper.empty() || !line.lower.empty()) {
            if (line.upper == kStaffEndMarker) break;
            const float extra = std::trunc(line.spacing);
            height = (line.upper.empty() ? 0.0f : kStaffLineSpacing) + extra +
                     (line.lower.empty() ? 0.0f : kStaffLineSpacing) + extra;
        }
        list.nodes.push_back({static_cast<uint16_t>(i), position, position + kStaffScreenHeight});
        position += height;
    }
    list.total = list.nodes.empty() ? 0.0f : list.nodes.back().end;
    list.speed = nameDuration == 0 ? 0.0f : list.total / static_cast<float>(nameDuration);
    return list;
}

std::vector<StaffLine> StaffLinesOf(const app::rfl::StaffRollParam& param) {
    std::vector<StaffLine> lines;
    const app::rfl::StaffParam* staffs = param.staffs.Data();
    for (uint64_t i = 0; i < param.staffs.Count(); ++i) {
        lines.push_back({staffs[i].name_0.GetCString(), staffs[i].name_1.GetCString(), staffs[i].space_offset_size});
    }
    return lines;
}

}  // namespace app::adventure::StaffRoll
