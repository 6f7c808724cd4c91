#include "engine/framework/font/font.h"

#include <cmath>
#include <cstring>

namespace rk::font {
namespace {

constexpr FontClassInfo kFontClass{nullptr, "Font"};
constexpr float kSameSize = 0.000001f;

// The six metrics follow the record's i32 page index.
void CopyRecordMetrics(const void* record, float* metrics) {
    std::memcpy(metrics, static_cast<const uint8_t*>(record) + sizeof(int32_t),
                kGlyphMetricCount * sizeof(float));
}

int32_t PageOfRecord(const void* record) {
    int32_t page = 0;
    std::memcpy(&page, record, sizeof(page));
    return page;
}

}  // namespace

const FontClassInfo* Font::GetStaticClassInfo() { return &kFontClass; }

bool Font::IsKindOf(const FontClassInfo* info) const {
    for (const FontClassInfo* at = GetClassInfo(); at != nullptr; at = at->parent) {
        if (at == info) {
            return true;
        }
    }
    return false;
}

uint16_t Font::MapFontCharacter(uint16_t code) {
    if (code == 0x00A0) {
        return 0x0020;
    }
    if (code == 0x2011) {
        return 0x002D;
    }
    return code;
}

int32_t Font::ScaleSize(int32_t pixelSize) const {
    if (sizeScale_ == 1.0f) {
        return pixelSize;
    }
    return static_cast<int32_t>(std::lround(static_cast<double>(pixelSize) * sizeScale_));
}

int32_t Font::SelectSizeIndex(float requested) const {
    if (sizeCount_ < 2) {
        return -1;
    }
    if (std::fabs(requested - static_cast<float>(GetPixelSize(currentSizeIndex_))) <= kSameSize) {
        return currentSizeIndex_;
    }
    for (int32_t i = 0; i < sizeCount_; ++i) {
        if (static_cast<float>(GetPixelSize(i)) >= requested) {
            return i;
        }
    }
    return sizeCount_ - 1;
}

bool Font::FindGlyphIn(int32_t sizeIndex, uint16_t code, GlyphReference* out) const {
    const void* record = nullptr;
    if (!GetGlyphRecord(sizeIndex, code, &record) || record == nullptr || out == nullptr) {
        return false;
    }
    out->record = record;
    out->texture = GetTexture(sizeIndex, static_cast<uint32_t>(PageOfRecord(record)));
    return true;
}

bool Font::GetDefaultGlyph(int32_t sizeIndex, GlyphReference* out) const {
    if (out != nullptr) {
        *out = {};
    }
    return FindGlyphIn(sizeIndex, defaultCharacter_, out);
}

bool Font::FindGlyph(int32_t sizeIndex, uint16_t code, uint32_t flags, GlyphReference* out,
                     int32_t* usedSize) const {
    const uint16_t mapped = MapFontCharacter(code);
    if (out != nullptr) {
        *out = {};
    }
    if (usedSize != nullptr) {
        *usedSize = sizeIndex;
    }
    if (!IsReady()) {
        return false;
    }
    if (FindGlyphIn(sizeIndex, mapped, out)) {
        return true;
    }
    if (sizeCount_ <= 1 || (flags & kFindInOtherSizes) == 0) {
        return false;
    }
    const int32_t start = sizeIndex < 0 ? currentSizeIndex_ : sizeIndex;
    for (int32_t i = start + 1; i < sizeCount_; ++i) {
        if (FindGlyph(i, mapped, 0, out, usedSize)) {
            return true;
        }
    }
    for (int32_t i = start - 1; i >= 0; --i) {
        if (FindGlyph(i, mapped, 0, out, usedSize)) {
            return true;
        }
    }
    return false;
}

bool Font::GetGlyph(int32_t sizeIndex, uint16_t code, uint32_t flags, GlyphReference* out,
                    int32_t* usedSize) {
    if (FindGlyph(sizeIndex, code, flags, out, usedSize)) {
        return true;
    }
    if (FindGlyphIn(sizeIndex, defaultCharacter_, out) ||
        (MakeSizeReady(sizeIndex) && FindGlyphIn(sizeIndex, defaultCharacter_, out))) {
        if (usedSize != nullptr) {
            *usedSize = sizeIndex;
        }
        return true;
    }
    return false;
}

bool Font::MetricsOfRecord(int32_t sizeIndex, uint16_t code, float* metrics) const {
    const void* record = nullptr;
    if (!GetGlyphRecord(sizeIndex, code, &record) || record == nullptr) {
        return false;
    }
    if (metrics != nullptr) {
        CopyRecordMetrics(record, metrics);
    }
    return true;
}

bool Font::FindGlyphMetrics(int32_t sizeIndex, uint16_t code, uint32_t flags, float* metrics,
                            int32_t* usedSize) {
    const uint16_t mapped = MapFontCharacter(code);
    if (usedSize != nullptr) {
        *usedSize = sizeIndex;
    }
    if (!IsReady()) {
        return false;
    }
    if (GetGlyphMetrics(sizeIndex, mapped, metrics)) {
        return true;
    }
    if (sizeCount_ <= 1 || (flags & kFindInOtherSizes) == 0) {
        return false;
    }
    const int32_t start = sizeIndex < 0 ? currentSizeIndex_ : sizeIndex;
    for (int32_t i = start + 1; i < sizeCount_; ++i) {
        if (FindGlyphMetrics(i, mapped, 0, metrics, usedSize)) {
            return true;
        }
    }
    for (int32_t i = start - 1; i >= 0; --i) {
        if (FindGlyphMetrics(i, mapped, 0, metrics, usedSize)) {
            return true;
        }
    }
    return false;
}

bool Font::GetGlyphMetricsOrDefault(int32_t sizeIndex, uint16_t code, uint32_t flags, float* metrics,
                                    int32_t* usedSize) {
    if (FindGlyphMetrics(sizeIndex, code, flags, metrics, usedSize)) {
        return true;
    }
    if (MetricsOfRecord(sizeIndex, defaultCharacter_, metrics) ||
        (MakeSizeReady(sizeIndex) && MetricsOfRecord(sizeIndex, defaultCharacter_, metrics))) {
        if (usedSize != nullptr) {
            *usedSize = sizeIndex;
        }
        return true;
    }
    return false;
}

bool Font::GetKerning(int32_t sizeIndex, uint16_t first, uint16_t second, KerningRecord* out) {
    KerningRecord record{MapFontCharacter(first), MapFontCharacter(second), 0.0f, 0.0f};
    const bool found = record.first != 0 && record.second != 0 &&
                       GetPairKerning(sizeIndex, record.first, record.second, 0, &record);
    if (!found) {
        record.x = 0.0f;
        record.y = 0.0f;
    }
    if (out != nullptr) {
        *out = record;
    }
    return found;
}

bool Font::GetOpticalKerning(int32_t sizeIndex, uint16_t first, uint16_t second, KerningRecord* out) {
    KerningRecord record{MapFontCharacter(first), MapFontCharacter(second), 0.0f, 0.0f};
    const bool found = record.first != 0 && record.second != 0 &&
                       GetOpticalPairKerning(sizeIndex, record.first, record.second, 0, &record);
    if (!found) {
        record.x = 0.0f;
        record.y = 0.0f;
    }
    if (out != nullptr) {
        *out = record;
    }
    return found;
}

void Font::SetSizeScale(float value) {
    if (value != sizeScale_) {
        const FloatChange change{sizeScale_, value};
        sizeScale_ = value;
        OnSizeScaleChanged(change);
    }
}

void Font::SetFirstOffsetFactor(float value) {
    if (value != firstOffsetFactor_) {
        const FloatChange change{firstOffsetFactor_, value};
        firstOffsetFactor_ = value;
        OnFirstOffsetFactorChanged(change);
    }
}

void Font::SetSecondOffsetFactor(float value) {
    if (value != secondOffsetFactor_) {
        const FloatChange change{secondOffsetFactor_, value};
        secondOffsetFactor_ = value;
        OnSecondOffsetFactorChanged(change);
    }
}

}  // namespace rk::font
