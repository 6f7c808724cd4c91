#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/string/dynamic_string.h"

// The story mode's staff roll.
// Every record below is read from a parameter file in this very layout; the defaults are
// what a record holds when it is made without a file.
namespace app::rfl {

struct StaffParam {
    qel::ut::DynamicString name_0;
    qel::ut::DynamicString name_1;
    float space_offset_size = 0.0f;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(StaffParam) == 40);
static_assert(offsetof(StaffParam, name_1) == 16);
static_assert(offsetof(StaffParam, space_offset_size) == 32);

struct StaffRollParam {
    float bgm_total_seconds = 0.0f;
    uint16_t bgm_fade_in_frame = 0;
    uint16_t bgm_fade_out_frame = 0;
    uint16_t show_title_delay_frame = 0;
    int16_t show_1st_bg_fade_in_diff_frame = 0;
    int16_t show_black_plate_fade_in_diff_frame = 0;
    uint16_t before_play_staffroll_fadeout_stop_frame = 0;
    uint16_t after_play_staffroll_fadeout_stop_frame = 0;
    uint16_t chenge_sets_black_out_frame = 0;
    int16_t character_in_1st_delay_frame = 0;
    int16_t character_in_2nd_forward_frame = 0;
    qel::ut::Array<StaffParam> staffs;
    qel::ut::Array<int32_t> background_images;
    qel::ut::Array<qel::ut::DynamicString> left_character_names;
    qel::ut::Array<qel::ut::DynamicString> right_character_names;
    int16_t disp_thank_you_offset_frame_from_last_fade_in = 0;
    int16_t disp_thank_you_wait_frame = 0;
    uint16_t last_fade_out_frame = 0;
    int16_t last_fade_out_end_offset_from_bgm_end = 0;
    int32_t staff_name_disp_end_before_bg_id = 0;
    int32_t staff_name_disp_start_offset_frame = 0;
    int32_t staff_name_disp_end_offset_frame = 0;

    static const rk::fnd::RflTypeRecord kRflClass;
    [[nodiscard]] static const rk::fnd::RflTypeRecord& GetRflClass() { return kRflClass; }
};
static_assert(sizeof(StaffRollParam) == 176);
static_assert(offsetof(StaffRollParam, bgm_fade_in_frame) == 4);
static_assert(offsetof(StaffRollParam, bgm_fade_out_frame) == 6);
static_assert(offsetof(StaffRollParam, show_title_delay_frame) == 8);
static_assert(offsetof(StaffRollParam, show_1st_bg_fade_in_diff_frame) == 10);
static_assert(offsetof(StaffRollParam, show_black_plate_fade_in_diff_frame) == 12);
static_assert(offsetof(StaffRollParam, before_play_staffroll_fadeout_stop_frame) == 14);
static_assert(offsetof(StaffRollParam, after_play_staffroll_fadeout_stop_frame) == 16);
static_assert(offsetof(StaffRollParam, chenge_sets_black_out_frame) == 18);
static_assert(offsetof(StaffRollParam, character_in_1st_delay_frame) == 20);
static_assert(offsetof(StaffRollParam, character_in_2nd_forward_frame) == 22);
static_assert(offsetof(StaffRollParam, staffs) == 24);
static_assert(offsetof(StaffRollParam, background_images) == 56);
static_assert(offsetof(StaffRollParam, left_character_names) == 88);
static_assert(offsetof(StaffRollParam, right_character_names) == 120);
static_assert(offsetof(StaffRollParam, disp_thank_you_offset_frame_from_last_fade_in) == 152);
static_assert(offsetof(StaffRollParam, disp_thank_you_wait_frame) == 154);
static_assert(offsetof(StaffRollParam, last_fade_out_frame) == 156);
static_assert(offsetof(StaffRollParam, last_fade_out_end_offset_from_bgm_end) == 158);
static_assert(offsetof(StaffRollParam, staff_name_disp_end_before_bg_id) == 160);
static_assert(offsetof(StaffRollParam, staff_name_disp_start_offset_frame) == 164);
static_assert(offsetof(StaffRollParam, staff_name_disp_end_offset_frame) == 168);

}  // namespace app::rfl
