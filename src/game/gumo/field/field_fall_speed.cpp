#include "src/game/gumo/field/field_fall_speed.h"

#include <algorithm>

namespace Gumo::Field {
namespace {

// Fall speeds in 1/256 cell per step, one value for two consecutive speed indexes.
constexpr float kSpeedPairs[50] = {
    8,   9,   10,  12,   16,   10,  11,  12,   14,   32,   16,  32,  52,   64,   96,   32,   48,
    64,  96,  128, 64,   96,   128, 144, 160,  96,   128,  160, 192, 224,  128,  160,  192,  224,
    256, 160, 192, 224,  256,  1024, 192, 224, 256,  1024, 1536, 512, 1024, 1536, 2048, 3072};

constexpr uint8_t kSpeedUpWrap = 90;
constexpr float kFastSpeed = 512.0f;
constexpr int32_t kRowsOfTable = 12;

float SpeedTable(uint32_t index) { return kSpeedPairs[std::min<uint32_t>(index, FieldFallSpeed::kTopLevel) / 2]; }

}  // namespace

void FieldFallSpeed::ApplyIndex(uint32_t index, int32_t visibleRows) {
    if (index > kTopLevel) {
        ++speedUpLevel_;
        if (speedUpLevel_ > kTopLevel) speedUpLevel_ = kSpeedUpWrap;
        index = kTopLevel;
    }
    index_ = static_cast<uint8_t>(index);
    float v = SpeedTable(index);
    if (v <= kFastSpeed) {
        stepValue_ = 32;
    } else {
        stepValue_ = static_cast<uint8_t>(28.0f - (3072.0f - v) * 0.0109375f + 32.0f);
    }
    if (v > kFastSpeed && visibleRows > kRowsOfTable) v = v * static_cast<float>(visibleRows) / 12.0f;
    tick_ = v / 256.0f;
}

void FieldFallSpeed::SetSpeedUpLevel(uint32_t level) {
    speedUpLevel_ = static_cast<uint8_t>(std::min<uint32_t>(level, kTopLevel));
}

void FieldFallSpeed::RaiseMultiplierBySpeedUp() { multiplier_ = std::min(256.0f + 8.0f * speedUpLevel_, 1024.0f); }

bool FieldFallSpeed::CountErased(uint32_t erased) {
    levelUpCounter_ = static_cast<uint8_t>(std::min<uint32_t>(levelUpCounter_ + erased, 255));
    return levelUpCounter_ >= levelUpThreshold_;
}

}  // namespace Gumo::Field
