#include "src/game/param/staff_roll_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace staff_param {

#define PARAM_MEMBERS_StaffParam(MEMBER, ENUM, AS) \
    MEMBER(name_0, "display name, upper line") \
    MEMBER(name_1, "display name, lower line") \
    MEMBER(space_offset_size, "offset of the display spacing")
PARAM_DEFINE_RECORD(StaffParam, &CleanParam<StaffParam>)

}  // namespace staff_param

namespace staff_roll_param {

#define PARAM_MEMBERS_StaffRollParam(MEMBER, ENUM, AS) \
    MEMBER(bgm_total_seconds, "length of the music in seconds") \
    MEMBER(bgm_fade_in_frame, "frames of the music volume fade-in") \
    MEMBER(bgm_fade_out_frame, "frames of the music volume fade-out") \
    MEMBER(show_title_delay_frame, "frames from the start of the music to the start of the title fade-in") \
    MEMBER(show_1st_bg_fade_in_diff_frame, "start of the background fade-in, in frames relative to the end of the title fade-out animation") \
    MEMBER(show_black_plate_fade_in_diff_frame, "start of the black band fade-in, in frames relative to the end of the title fade-out animation") \
    MEMBER(before_play_staffroll_fadeout_stop_frame, "frames the screen stays black before the music starts") \
    MEMBER(after_play_staffroll_fadeout_stop_frame, "frames the screen stays black after the final fade-out before the next screen") \
    MEMBER(chenge_sets_black_out_frame, "fixed black frames between a fade-out and the next fade-in when backgrounds and characters change") \
    MEMBER(character_in_1st_delay_frame, "delay in frames of the first of the two characters to come in") \
    MEMBER(character_in_2nd_forward_frame, "frames by which the second character comes in earlier") \
    MEMBER(staffs, "staff entries") \
    MEMBER(background_images, "background image ids") \
    MEMBER(left_character_names, "texture names of the left character images") \
    MEMBER(right_character_names, "texture names of the right character images") \
    MEMBER(disp_thank_you_offset_frame_from_last_fade_in, "start of the thank-you display, in frames relative to the start of the last background fade-in (may be negative)") \
    MEMBER(disp_thank_you_wait_frame, "frames the thank-you display is held (may be negative)") \
    MEMBER(last_fade_out_frame, "frames of the last screen fade-out") \
    MEMBER(last_fade_out_end_offset_from_bgm_end, "end of the last fade-out relative to the end of the music fade-out, in frames (negative is earlier)") \
    MEMBER(staff_name_disp_end_before_bg_id, "background id (from the background list) before whose start the staff names end") \
    MEMBER(staff_name_disp_start_offset_frame, "offset of the start of the staff names, from the start of the black band fade-in (negative is earlier)") \
    MEMBER(staff_name_disp_end_offset_frame, "offset of the end of the staff names, from the moment the screen is fully black (negative is earlier)")
PARAM_DEFINE_RECORD(StaffRollParam, &CleanParam<StaffRollParam>)

}  // namespace staff_roll_param

}  // namespace

PARAM_TYPE_RECORD(StaffParam, staff_param)
PARAM_TYPE_RECORD(StaffRollParam, staff_roll_param)

}  // namespace app::rfl
