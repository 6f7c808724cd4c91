#include "src/overlay/replay/timecount_draw.h"

#include <algorithm>

#include "src/graphic/graphic.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kFramesPerSecond = 60;
constexpr uint32_t kFramesPerMinute = 3600;
constexpr uint32_t kSecondsPerMinute = 60;
constexpr uint32_t kDecimalBase = 10;
constexpr uint32_t kHundred = 100;
constexpr uint32_t kTimecountWhite = 0xFFFFFF;

// The glyph table of the digit texture: entry 0 is the whole strip, 1 to 10 the digits 0 to
// 9, 11 the minute separator and 12 the second separator.
constexpr TimecountDraw::Rect kTimecountGlyphTable[] = {
    {4, 4, 328, 68},    {4, 80, 36, 44},   {48, 80, 36, 44},  {92, 80, 36, 44},  {136, 80, 36, 44},
    {180, 80, 36, 44},  {224, 80, 36, 44}, {268, 80, 36, 44}, {312, 80, 36, 44}, {356, 80, 36, 44},
    {400, 80, 36, 44},  {444, 80, 36, 44}, {340, 28, 36, 44},
};
constexpr uint32_t kTimecountFirstDigitEntry = 1;
constexpr uint32_t kTimecountLastEntry = 12;

void PushTimecountPair(TimecountDraw::Glyphs* glyphs, uint32_t pair) {
    glyphs->index[glyphs->count++] = static_cast<uint8_t>(pair % kDecimalBase);
    glyphs->index[glyphs->count++] = static_cast<uint8_t>((pair / kDecimalBase) % kDecimalBase);
}

}  // namespace

TimecountDraw::Rect TimecountDraw::GetDigitRect(uint32_t glyph) {
    if (glyph < kDecimalBase) return kTimecountGlyphTable[glyph + kTimecountFirstDigitEntry];
    if (glyph == kMinuteSeparator) return kTimecountGlyphTable[kMinuteSeparator];
    return kTimecountGlyphTable[kTimecountLastEntry];
}

TimecountDraw::Glyphs TimecountDraw::NumberGlyphs(int32_t value) {
    Glyphs glyphs;
    auto rest = static_cast<uint32_t>(std::max(value, 0));
    do {
        glyphs.index[glyphs.count++] = static_cast<uint8_t>(rest % kDecimalBase);
        rest /= kDecimalBase;
    } while (rest != 0 && glyphs.count < kMaxNumberDigits);
    return glyphs;
}

TimecountDraw::Glyphs TimecountDraw::TimeGlyphs(int32_t frames) {
    const auto clamped = static_cast<uint32_t>(std::clamp(frames, 0, kLargestTimeFrames));
    const uint32_t minutes = clamped / kFramesPerMinute;
    const uint32_t seconds = (clamped / kFramesPerSecond) % kSecondsPerMinute;
    const uint32_t hundredths = ((clamped % kFramesPerSecond) * kHundred) / kFramesPerSecond;
    Glyphs glyphs;
    PushTimecountPair(&glyphs, hundredths);
    glyphs.index[glyphs.count++] = kSecondSeparator;
    PushTimecountPair(&glyphs, seconds);
    glyphs.index[glyphs.count++] = kMinuteSeparator;
    PushTimecountPair(&glyphs, minutes);
    return glyphs;
}

void TimecountDraw::DrawValue() {
    if (texture_ == nullptr) return;
    if (mode_ == kModeTime) {
        DrawTime(static_cast<int32_t>(std::min<uint32_t>(value_, kLargestTimeFrames)));
    } else {
        DrawNumber(static_cast<int32_t>(std::min<uint32_t>(value_, INT32_MAX)));
    }
}

void TimecountDraw::DrawNumber(int32_t value) {
    DrawGlyphs(NumberGlyphs(value));
    EndDraw();
}

void TimecountDraw::DrawTime(int32_t frames) {
    DrawGlyphs(TimeGlyphs(frames));
    EndDraw();
}

void TimecountDraw::EndDraw() {
    GfxColorRgb888(kTimecountWhite);
}

void TimecountDraw::DrawGlyphs(const Glyphs& glyphs) {
    for (uint32_t k = 0; k < glyphs.count; ++k) {
        const Rect rect = GetDigitRect(glyphs.index[k]);
        const float uvwh[4] = {rect.u, rect.v, rect.width, rect.height};
        GfxDrawTexRectv(-kGlyphAdvance * static_cast<float>(k), 0.0f, 0.0f, uvwh);
    }
}

}  // namespace Gumo::P2P
