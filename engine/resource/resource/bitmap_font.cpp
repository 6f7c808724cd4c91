#include "engine/resource/resource/bitmap_font.h"

#include <cstring>

#include "engine/resource/resource/res_bitmap_font.h"

namespace rk::font {
const FontClassInfo* BitmapFont::GetStaticClassInfo() {
    static const FontClassInfo info{Font::GetStaticClassInfo(), "BitmapFont"};
    return &info;
}

BitmapFont::BitmapFont(qel::fnd::IAllocator* allocator)
    : Font(allocator), allocator_(allocator), designSizes_(allocator), pixelSizes_(allocator), textures_(allocator) {}

BitmapFont::~BitmapFont() { Clear(); }

void BitmapFont::Clear() {
    for (TextureList& list : textures_) {
        for (fnd::ManagedResource* texture : list) {
            texture->Release();
        }
    }
    textures_.Clear();
    designSizes_.Clear();
    pixelSizes_.Clear();
    resource_ = nullptr;
}

bool BitmapFont::SetResource(fnd::ResBitmapFont* resource) {
    Clear();
    if (resource == nullptr) {
        return false;
    }
    resource_ = resource;
    const uint32_t count = resource->GetFontCount();
    const fnd::BitmapFontHeader* header = resource->GetHeader();
    (void)designSizes_.Reserve(count);
    (void)pixelSizes_.Reserve(count);
    (void)textures_.Reserve(count);
    if (header != nullptr) {
        headerWord_ = header->headerWord;
        fontCount_ = count;
        defaultFontIndex_ = header->defaultFont;
        headerByte_ = header->headerByte;
        SetSizeCount(static_cast<int32_t>(count));
    }
    bool missing = false;
    for (uint32_t i = 0; i < count; ++i) {
        const fnd::BitmapFontRecord* font = resource->GetFont(static_cast<int32_t>(i));
        if (font == nullptr) {
            continue;
        }
        uint32_t design = 0;
        std::memcpy(&design, &font->designSize, sizeof(design));
        (void)designSizes_.PushBack(design);
        (void)pixelSizes_.PushBack(font->pixelSize);
        if (font->pixelSize != 0) {
            scale_ = font->designSize / static_cast<float>(font->pixelSize);
        }
        TextureList list(allocator_);
        for (uint32_t t = 0; t < font->textureCount; ++t) {
            fnd::ManagedResource* texture = resource->GetTexture(font, t);
            if (texture == nullptr) {
                missing = true;
                continue;
            }
            texture->AddRef();
            if (!list.PushBack(texture)) {
                texture->Release();
            }
        }
        if (!textures_.PushBack(std::move(list))) {
            missing = true;
        }
    }
    if (missing) {
        Clear();
        return false;
    }
    return true;
}

const fnd::BitmapFontRecord* BitmapFont::PickFont(int32_t fontIndex) const {
    if (resource_ == nullptr) {
        return nullptr;
    }
    return resource_->GetFont(fontIndex < 0 ? GetDefaultFontIndex() : fontIndex);
}

bool BitmapFont::GetGlyphMetrics(int32_t fontIndex, uint16_t code, float* metrics) {
    const void* glyph = nullptr;
    if (!GetGlyphRecord(fontIndex, code, &glyph) || metrics == nullptr) {
        return false;
    }
    std::memcpy(metrics, static_cast<const fnd::BitmapGlyph*>(glyph)->metrics, kGlyphMetricCount * sizeof(float));
    return true;
}

const char* BitmapFont::GetName() const { return resource_ != nullptr ? resource_->GetName() : ""; }

bool BitmapFont::HasGlyph(uint16_t code) const {
    for (uint32_t i = 0; resource_ != nullptr && i < resource_->GetFontCount(); ++i) {
        if (resource_->FindGlyph(resource_->GetFont(static_cast<int32_t>(i)), code) != nullptr) {
            return true;
        }
    }
    return false;
}

bool BitmapFont::GetGlyphRecord(int32_t fontIndex, uint16_t code, const void** glyph) const {
    const fnd::BitmapGlyph* found = resource_ != nullptr ? resource_->FindGlyph(PickFont(fontIndex), code) : nullptr;
    if (glyph != nullptr) {
        *glyph = found;
    }
    return found != nullptr;
}

fnd::ReferencedObject* BitmapFont::GetTexture(int32_t fontIndex, uint32_t index) const {
    if (resource_ == nullptr) {
        return nullptr;
    }
    const int32_t font = fontIndex < 0 ? GetDefaultFontIndex() : fontIndex;
    if (font < 0 || static_cast<uint64_t>(font) >= textures_.Count() || index >= textures_[font].Count()) {
        return nullptr;
    }
    return textures_[font][index];
}

int32_t BitmapFont::GetPixelSize(int32_t fontIndex) const {
    const fnd::BitmapFontRecord* font = PickFont(fontIndex);
    return font != nullptr ? static_cast<int32_t>(font->pixelSize) : 0;
}

}  // namespace rk::font
