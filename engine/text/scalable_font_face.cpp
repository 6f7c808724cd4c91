#include "engine/text/scalable_font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/text/glyph_atlas.h"

namespace rk::font {
namespace {

constexpr int32_t kBlockAlignment = 16;

void* Allocate(FT_Memory memory, long size) {
    if (size <= 0) {
        return nullptr;
    }
    return static_cast<qel::fnd::IAllocator*>(memory->user)->Alloc(static_cast<uint64_t>(size), kBlockAlignment);
}

void Free(FT_Memory memory, void* block) {
    if (block != nullptr) {
        static_cast<qel::fnd::IAllocator*>(memory->user)->Free(block);
    }
}

void* Reallocate(FT_Memory memory, long currentSize, long newSize, void* block) {
    void* fresh = Allocate(memory, newSize);
    if (fresh == nullptr) {
        return nullptr;
    }
    if (block != nullptr) {
        std::memcpy(fresh, block, static_cast<size_t>(std::min(currentSize, newSize)));
        Free(memory, block);
    }
    return fresh;
}

FT_Int32 HintingFlags(uint8_t target) {
    switch (target) {
        case ScalableFontFace::kHintLight: return FT_LOAD_TARGET_LIGHT;
        case ScalableFontFace::kHintMono: return FT_LOAD_TARGET_MONO;
        case ScalableFontFace::kHintLcd: return FT_LOAD_TARGET_LCD;
        case ScalableFontFace::kHintLcdVertical: return FT_LOAD_TARGET_LCD_V;
        default: return 0;
    }
}

uint16_t Low16(long value) { return static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu); }

}  // namespace

ScalableFontFace::ScalableFontFace(qel::fnd::IAllocator* allocator)
    : allocator_(allocator), memory_(std::make_unique<FT_MemoryRec_>()) {
    memory_->user = allocator_;
    memory_->alloc = &Allocate;
    memory_->free = &Free;
    memory_->realloc = &Reallocate;
    if (allocator_ != nullptr && FT_New_Library(memory_.get(), &library_) == 0) {
        FT_Add_Default_Modules(library_);
    } else {
        library_ = nullptr;
    }
}

ScalableFontFace::~ScalableFontFace() {
    if (face_ != nullptr) {
        FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
        FT_Done_Library(library_);
    }
}

const FontFace::TypeRecord* ScalableFontFace::GetStaticTypeRecord() {
    static const TypeRecord record{FontFace::GetRootTypeRecord()};
    return &record;
}

bool ScalableFontFace::Load(const void* image, uint64_t size) {
    if (face_ != nullptr) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
    ForgetLastLoad();
    // A face that does not open is reported, not passed off as loaded.
    if (library_ == nullptr || image == nullptr || size == 0 || size > 0x7FFFFFFF ||
        FT_New_Memory_Face(library_, static_cast<const FT_Byte*>(image), static_cast<FT_Long>(size), 0, &face_) != 0) {
        face_ = nullptr;
        return false;
    }
    if (face_->units_per_EM != 0) {
        const auto units = static_cast<float>(face_->units_per_EM);
        unitScale_ = 1.0f / units;
        ascenderRatio_ = static_cast<float>(std::abs(face_->ascender)) / units;
        descenderRatio_ = static_cast<float>(std::abs(face_->descender)) / units;
    }
    return true;
}

uint32_t ScalableFontFace::ScaledPixelSize(uint16_t pixelSize) const {
    if (sizeScale_ == 1.0f) {
        return pixelSize;
    }
    return static_cast<uint32_t>(std::ceil(static_cast<float>(pixelSize) * sizeScale_));
}

void ScalableFontFace::ForgetLastLoad() {
    lastCode_ = 0;
    lastSize_ = 0;
    lastRendered_ = 0;
}

bool ScalableFontFace::LoadGlyph(uint16_t code, uint16_t pixelSize, GlyphMetrics* out, uint32_t flags) {
    if (face_ == nullptr) {
        return false;
    }
    const uint32_t px = ScaledPixelSize(pixelSize);
    const bool render = (flags & kRenderBitmap) != 0;
    FT_Int32 loadFlags = render ? FT_LOAD_RENDER : FT_LOAD_BITMAP_METRICS_ONLY;
    if (monochrome_ == 0) {
        loadFlags |= HintingFlags(hinting_);
    } else if (monochrome_ == 1) {
        loadFlags |= FT_LOAD_MONOCHROME;
    }
    ++loadCount_;
    if (px == 0 || FT_Set_Pixel_Sizes(face_, px, px) != 0 || FT_Load_Char(face_, code, loadFlags) != 0) {
        ForgetLastLoad();
        return false;
    }
    lastCode_ = code;
    lastSize_ = pixelSize;
    lastRendered_ = render ? 1 : 0;
    if (out != nullptr) {
        const FT_GlyphSlot slot = face_->glyph;
        out->bitmapWidth = static_cast<float>(slot->bitmap.width);
        out->bitmapHeight = static_cast<float>(slot->bitmap.rows);
        out->bearingX = static_cast<float>(slot->bitmap_left);
        out->topOffset = static_cast<float>(pixelSize) * ascenderRatio_ - static_cast<float>(slot->bitmap_top);
        out->advanceX = static_cast<float>(slot->advance.x >> 6);
        out->advanceY = static_cast<float>(slot->advance.y >> 6);
    }
    return true;
}

bool ScalableFontFace::GetBitmap(uint16_t code, uint16_t pixelSize, GlyphBitmap* out) {
    if (face_ == nullptr) {
        return false;
    }
    if ((lastRendered_ == 0 || lastCode_ != code || lastSize_ != pixelSize) &&
        !LoadGlyph(code, pixelSize, nullptr, kRenderBitmap)) {
        return false;
    }
    if (out != nullptr) {
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        out->width = Low16(bitmap.width);
        out->rows = Low16(bitmap.rows);
        out->pitch = Low16(bitmap.pitch);
        out->buffer = bitmap.buffer;
        out->mode = bitmap.pixel_mode == FT_PIXEL_MODE_MONO   ? GlyphBitmap::kModeMono
                    : bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? GlyphBitmap::kModeGray
                                                              : GlyphBitmap::kModeOther;
        // Rows stored bottom-up (negative pitch) are not copied.
        if (bitmap.pitch < 0) {
            out->mode = GlyphBitmap::kModeOther;
        }
    }
    return true;
}

bool ScalableFontFace::HasGlyph(uint16_t code) const {
    return face_ != nullptr && FT_Get_Char_Index(face_, code) != 0;
}

std::unique_ptr<ScalableFontFace> CreateScalableFontFace(qel::fnd::IAllocator* allocator) {
    return std::make_unique<ScalableFontFace>(allocator);
}

}  // namespace rk::font
