#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pactool/bina_writer.h"

// Writes vibration data: the data block of a vibration file, whose references the engine's
// container reader turns into addresses when it loads it.
namespace vibtool {

struct KeySource {
    float time = 0.0f;
    float value = 0.0f;
    uint8_t interpolation = 0;
    float inTangentTime = 0.0f;
    float inTangentValue = 0.0f;
    float outTangentTime = 0.0f;
    float outTangentValue = 0.0f;
};

struct TrackSource {
    uint8_t channel = 0;
    uint8_t tangentMode = 0;
    uint8_t beforeFirstMode = 0;
    uint8_t afterLastMode = 0;
    std::vector<KeySource> keys;
};

struct VibrationSource {
    std::string name;
    uint8_t priority = 0;
    uint8_t loop = 0;
    uint8_t mix = 0;
    std::vector<TrackSource> tracks;
};

// False with a reason when the vibrations cannot be written (too many, or a name that is
// empty or holds a terminator).
bool WriteVibrationBlock(const std::vector<VibrationSource>& vibrations, pactool::BinaBlock* block,
                         std::string* error);

}  // namespace vibtool
