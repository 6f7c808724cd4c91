#include "src/ui/outgameobject/record_format.h"

#include <algorithm>
#include <cstdio>

namespace app::ui {
namespace {

constexpr uint32_t kFramesPerSecond = 60;
constexpr uint32_t kFramesPerMinute = 3'600;
constexpr uint32_t kTimeCap = 360'000;            // 100 minutes
constexpr uint32_t kTimeLeftCap = 10'800;         // 3 minutes
constexpr uint32_t kSecondsCap = 999 * kFramesPerSecond;

uint32_t Hundredths(uint32_t frames) { return (frames % kFramesPerSecond) * 100 / kFramesPerSecond; }
uint32_t SecondOfMinute(uint32_t frames) { return (frames / kFramesPerSecond) % 60; }

std::string Printed(const char* format, uint32_t a) {
    char text[32];
    std::snprintf(text, sizeof(text), format, a);
    return text;
}

std::string Printed(const char* format, uint32_t a, uint32_t b) {
    char text[32];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

std::string Printed(const char* format, uint32_t a, uint32_t b, uint32_t c) {
    char text[32];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

std::string Count(uint32_t value, uint32_t cap, const char* paddedFormat, bool padded) {
    return Printed(padded ? paddedFormat : "%u", std::min(value, cap));
}

}  // namespace

void FormatFrameTime(std::string* minutes, std::string* seconds, std::string* hundredths, uint32_t frames) {
    if (frames >= kFrameTimeCap) {
        *minutes = "99";
        *seconds = "59";
        *hundredths = "99";
        return;
    }
    *minutes = Printed("%02u", frames / kFramesPerMinute);
    *seconds = Printed("%02u", SecondOfMinute(frames));
    *hundredths = Printed("%02u", Hundredths(frames));
}

bool FormatRecordValue(std::string* out, uint32_t kind, uint32_t value, bool padded) {
    if (out == nullptr) return false;
    switch (static_cast<RecordKind>(kind)) {
        case RecordKind::kTime:
            *out = value >= kTimeCap ? "99:59.99"
                                     : Printed("%02u:%02u.%02u", value / kFramesPerMinute, SecondOfMinute(value),
                                               Hundredths(value));
            return true;
        case RecordKind::kTimeLeft: {
            if (value >= kTimeLeftCap) {
                *out = "0:00";
                return true;
            }
            const uint32_t left = kTimeLeftCap - value;
            *out = Printed("%01u:%02u", left / kFramesPerMinute, SecondOfMinute(left));
            return true;
        }
        case RecordKind::kSecondsHundredths:
            *out = value >= kSecondsCap ? "999.99" : Printed("%03u.%02u", value / kFramesPerSecond, Hundredths(value));
            return true;
        case RecordKind::kSeconds:
            *out = Printed(padded ? "%03u" : "%u", value / kFramesPerSecond);
            return true;
        case RecordKind::kSecondOfMinute:
            *out = value >= kFramesPerMinute ? "60" : Printed(padded ? "%02u" : "%u", SecondOfMinute(value));
            return true;
        case RecordKind::kCount99: *out = Count(value, 99, "%02u", padded); return true;
        case RecordKind::kCount999: *out = Count(value, 999, "%03u", padded); return true;
        case RecordKind::kCount9999: *out = Count(value, 9'999, "%04u", padded); return true;
        case RecordKind::kCount99999999: *out = Count(value, 99'999'999, "%08u", padded); return true;
    }
    return true;
}

}  // namespace app::ui
