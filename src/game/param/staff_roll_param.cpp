#include "src/game/param/staff_roll_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace staff_param {

using Record = StaffParam;

const ParamMemberAttributes kAttributes[] = {
    {"display name, upper line"},
    {"display name, lower line"},
    {"offset of the display spacing"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("name_0", RflType::kString, 0, offsetof(Record, name_0), kAttributes[0]),
    ParamValue("name_1", RflType::kString, 0, offsetof(Record, name_1), kAttributes[1]),
    ParamValue("space_offset_size", RflType::kFloat, 0,
               offsetof(Record, space_offset_size), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"StaffParam", "StaffParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace staff_param

namespace staff_roll_param {

using Record = StaffRollParam;

const ParamMemberAttributes kAttributes[] = {
    {"length of the music in seconds"},
    {"frames of the music volume fade-in"},
    {"frames of the music volume fade-out"},
    {"frames from the start of the music to the start of the title fade-in"},
    {"start of the background fade-in, in frames relative to the end of the title fade-out animation"},
    {"start of the black band fade-in, in frames relative to the end of the title fade-out animation"},
    {"frames the screen stays black before the music starts"},
    {"frames the screen stays black after the final fade-out before the next screen"},
    {"fixed black frames between a fade-out and the next fade-in when backgrounds and characters change"},
    {"delay in frames of the first of the two characters to come in"},
    {"frames by which the second character comes in earlier"},
    {"staff entries"},
    {"background image ids"},
    {"texture names of the left character images"},
    {"texture names of the right character images"},
    {"start of the thank-you display, in frames relative to the start of the last background fade-in (may be negative)"},
    {"frames the thank-you display is held (may be negative)"},
    {"frames of the last screen fade-out"},
    {"end of the last fade-out relative to the end of the music fade-out, in frames (negative is earlier)"},
    {"background id (from the background list) before whose start the staff names end"},
    {"offset of the start of the staff names, from the start of the black band fade-in (negative is earlier)"},
    {"offset of the end of the staff names, from the moment the screen is fully black (negative is earlier)"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamValue("bgm_total_seconds", RflType::kFloat, 0,
               offsetof(Record, bgm_total_seconds), kAttributes[0]),
    ParamValue("bgm_fade_in_frame", RflType::kUint16, 0,
               offsetof(Record, bgm_fade_in_frame), kAttributes[1]),
    ParamValue("bgm_fade_out_frame", RflType::kUint16, 0,
               offsetof(Record, bgm_fade_out_frame), kAttributes[2]),
    ParamValue("show_title_delay_frame", RflType::kUint16, 0,
               offsetof(Record, show_title_delay_frame), kAttributes[3]),
    ParamValue("show_1st_bg_fade_in_diff_frame", RflType::kSint16, 0,
               offsetof(Record, show_1st_bg_fade_in_diff_frame), kAttributes[4]),
    ParamValue("show_black_plate_fade_in_diff_frame", RflType::kSint16, 0,
               offsetof(Record, show_black_plate_fade_in_diff_frame), kAttributes[5]),
    ParamValue("before_play_staffroll_fadeout_stop_frame", RflType::kUint16, 0,
               offsetof(Record, before_play_staffroll_fadeout_stop_frame), kAttributes[6]),
    ParamValue("after_play_staffroll_fadeout_stop_frame", RflType::kUint16, 0,
               offsetof(Record, after_play_staffroll_fadeout_stop_frame), kAttributes[7]),
    ParamValue("chenge_sets_black_out_frame", RflType::kUint16, 0,
               offsetof(Record, chenge_sets_black_out_frame), kAttributes[8]),
    ParamValue("character_in_1st_delay_frame", RflType::kSint16, 0,
               offsetof(Record, character_in_1st_delay_frame), kAttributes[9]),
    ParamValue("character_in_2nd_forward_frame", RflType::kSint16, 0,
               offsetof(Record, character_in_2nd_forward_frame), kAttributes[10]),
    ParamStructArray("staffs", &StaffParam::kRflClass, offsetof(Record, staffs), kAttributes[11]),
    ParamArray("background_images", RflType::kSint32,
               offsetof(Record, background_images), kAttributes[12]),
    ParamArray("left_character_names", RflType::kString,
               offsetof(Record, left_character_names), kAttributes[13]),
    ParamArray("right_character_names", RflType::kString,
               offsetof(Record, right_character_names), kAttributes[14]),
    ParamValue("disp_thank_you_offset_frame_from_last_fade_in", RflType::kSint16, 0,
               offsetof(Record, disp_thank_you_offset_frame_from_last_fade_in), kAttributes[15]),
    ParamValue("disp_thank_you_wait_frame", RflType::kSint16, 0,
               offsetof(Record, disp_thank_you_wait_frame), kAttributes[16]),
    ParamValue("last_fade_out_frame", RflType::kUint16, 0,
               offsetof(Record, last_fade_out_frame), kAttributes[17]),
    ParamValue("last_fade_out_end_offset_from_bgm_end", RflType::kSint16, 0,
               offsetof(Record, last_fade_out_end_offset_from_bgm_end), kAttributes[18]),
    ParamValue("staff_name_disp_end_before_bg_id", RflType::kSint32, 0,
               offsetof(Record, staff_name_disp_end_before_bg_id), kAttributes[19]),
    ParamValue("staff_name_disp_start_offset_frame", RflType::kSint32, 0,
               offsetof(Record, staff_name_disp_start_offset_frame), kAttributes[20]),
    ParamValue("staff_name_disp_end_offset_frame", RflType::kSint32, 0,
               offsetof(Record, staff_name_disp_end_offset_frame), kAttributes[21]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"StaffRollParam", "StaffRollParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanParam<Record>,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace staff_roll_param

}  // namespace

constinit const rk::fnd::RflTypeRecord StaffParam::kRflClass{
    "StaffParam", nullptr, sizeof(StaffParam), nullptr, 0,
    staff_param::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord StaffRollParam::kRflClass{
    "StaffRollParam", nullptr, sizeof(StaffRollParam), nullptr, 0,
    staff_roll_param::kMembers, 22, nullptr, nullptr};

}  // namespace app::rfl
