#pragma once
#include <cstddef>
#include <cstdint>

// Vibration data as a loaded vibration resource holds it: every pointer was stored as an
// offset from the block's start and turned into an address when the block was loaded.
namespace rk::hid {

struct VibrationKey {
    float time;   // seconds from the start of the vibration
    float value;  // motor level 0 to 1
    uint8_t unused;
    uint8_t interpolation;  // with per-key tangents: 1 step, 2 cubic Hermite, else linear
    uint8_t padding[2];
    float inTangentTime;
    float inTangentValue;
    float outTangentTime;
    float outTangentValue;
};
static_assert(sizeof(VibrationKey) == 28);
static_assert(offsetof(VibrationKey, interpolation) == 9);
static_assert(offsetof(VibrationKey, inTangentTime) == 12);

inline constexpr uint8_t kMasterChannel = 4;
inline constexpr uint32_t kMotorChannelCount = 4;

struct VibrationTrack {
    uint8_t channel;          // 0 to 3 a motor, 4 the master envelope
    uint8_t tangentMode;      // 1: keys carry their own tangents
    uint8_t beforeFirstMode;  // 1: extend linearly before the first key
    uint8_t afterLastMode;    // 1: extend linearly after the last key
    int32_t keyCount;
    const VibrationKey* const* keys;
};
static_assert(sizeof(VibrationTrack) == 16);
static_assert(offsetof(VibrationTrack, keys) == 8);

struct VibrationRecord {
    const char* name;
    uint8_t priority;  // lower wins; 255 never plays
    int8_t trackCount;
    uint8_t loop;  // the vibration's own loop setting
    uint8_t mix;   // 1: mixed with the winner of the same priority
    uint8_t padding[4];
    const VibrationTrack* const* tracks;
};
static_assert(sizeof(VibrationRecord) == 24);
static_assert(offsetof(VibrationRecord, tracks) == 16);

struct VibrationResourceRoot {
    uint8_t reserved[8];
    int16_t count;
    uint8_t padding[6];
    const VibrationRecord* const* records;
};
static_assert(sizeof(VibrationResourceRoot) == 24);
static_assert(offsetof(VibrationResourceRoot, records) == 16);

// Whether every record, track, key and name that a loaded vibration block points to lies
// inside the block (and every name ends inside it), so that the records can be followed.
[[nodiscard]] bool IsVibrationDataValid(const void* data, uint64_t size);

}  // namespace rk::hid
