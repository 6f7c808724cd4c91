#pragma once
#include <cstdint>
#include <string>

// Text forms of frame counts (60 frames a second) and capped record values that the records,
// rankings, results and list screens share.
namespace app::ui {

// The largest frame count shown as a time; from here on the time reads 99:59.99.
inline constexpr uint32_t kFrameTimeCap = 356'400;

// Minutes, seconds and hundredths of a frame count, two digits each.
void FormatFrameTime(std::string* minutes, std::string* seconds, std::string* hundredths, uint32_t frames);

enum class RecordKind : uint32_t {
    kTime = 0,              // mm:ss.hh, capped at 99:59.99
    kTimeLeft = 1,          // m:ss left of three minutes
    kSecondsHundredths = 2, // sss.hh, capped at 999.99
    kSeconds = 3,
    kSecondOfMinute = 4,    // 60 at a full minute
    kCount99 = 5,
    kCount999 = 6,
    kCount9999 = 7,
    kCount99999999 = 8,
};

// False only for a null output; kinds above 8 write nothing.
bool FormatRecordValue(std::string* out, uint32_t kind, uint32_t value, bool padded);

}  // namespace app::ui
