#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace app::rfl {
struct StaffRollParam;
}

namespace app::adventure::StaffRoll {

// The animation lengths of the roll's layout the timeline is laid against, in frames.
struct StaffRollAnimationLengths {
    uint16_t title = 0;
    uint16_t plateIn = 0;
    uint16_t charInL = 0;
    uint16_t fadeIn = 0;
    uint16_t fadeOut = 0;
};

// When each part of the roll happens, in frames from its start: the music, the title, the
// first background, the black plate, the names, the closing thanks and the final fade, and
// per background when its characters come, when it fades and when it starts and ends.
struct StaffRollTimeline {
    uint32_t musicStart = 0;    // T1
    uint32_t musicEnd = 0;
    uint32_t musicFadeOut = 0;  // T2
    uint32_t title = 0;         // T3
    uint32_t firstBackground = 0;  // T4
    uint32_t plate = 0;         // T5
    uint32_t namesStart = 0;    // T6
    uint32_t thanks = 0;        // T7
    uint32_t finalFade = 0;     // T8
    uint32_t nameDuration = 0;
    uint32_t endFrame = 0;
    std::vector<uint32_t> charIn, char2In, end, start, fadeOutStart;
};

// The timeline of the parameters' backgrounds. Without a background, or when the music ends
// before the backgrounds could begin, every background slot is empty instead of a division
// by zero or a length wrapped round to four billion frames.
[[nodiscard]] StaffRollTimeline ComputeStaffRollTimeline(const app::rfl::StaffRollParam& param,
                                                         const StaffRollAnimationLengths& lengths);

// One line of the roll as the parameters give it: an upper and a lower name, and extra space.
struct StaffLine {
    std::string_view upper;
    std::string_view lower;
    float spacing = 0.0f;
};
// Where a line scrolls: its index among the lines, and its first and last scroll position.
struct StaffNameNode {
    uint16_t index = 0;
    float start = 0.0f;
    float end = 0.0f;
};
struct StaffNameList {
    std::vector<StaffNameNode> nodes;
    float total = 0.0f;
    float speed = 0.0f;  // scroll positions a frame
};

inline constexpr uint16_t kStaffLineSpacing = 60;
inline constexpr float kStaffScreenHeight = 1080.0f;
inline constexpr std::string_view kStaffEndMarker = "#end";

// The lines up to the end marker (all of them without one), each as high as its names and
// spacing, scrolled over the names' duration (none: the names stand still).
[[nodiscard]] StaffNameList BuildStaffNameList(std::span<const StaffLine> lines, uint32_t nameDuration);
// The lines of the parameters.
[[nodiscard]] std::vector<StaffLine> StaffLinesOf(const app::rfl::StaffRollParam& param);

}  // namespace app::adventure::StaffRoll
