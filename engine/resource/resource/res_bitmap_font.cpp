#include "engine/resource/resource/res_bitmap_font.h"

#include <cstring>

#include "engine/resource/container/byte_order.h"
#include "engine/resource/resource/resource_resolver.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kTypeInfo{"ResBitmapFont", "ResBitmapFont", sizeof(ResBitmapFont),
                                 ResourceTypeInfo::kFlagBina, &CreateResourceObject<ResBitmapFont>};

template <class T>
const T* At(uint64_t address) {
    return reinterpret_cast<const T*>(static_cast<uintptr_t>(address));
}

}  // namespace

const ResourceTypeInfo* ResBitmapFont::GetTypeInfo() { return &kTypeInfo; }

void ResBitmapFont::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    font_ = nullptr;
    if (data != nullptr && size >= 4 && LoadU32(data) == kTag) {
        font_ = data;
        ClearTextureSlots();
    }
}

void ResBitmapFont::ClearTextureSlots() {
    // The slots hold resolved texture resources only once the resolver has filled them: what
    // the file stores there is no resource, so a loaded font starts with every slot empty.
    for (uint32_t f = 0; f < GetFontCount(); ++f) {
        const BitmapFontRecord* font = GetFont(static_cast<int32_t>(f));
        if (font != nullptr && Holds(font->textures, font->textureCount, sizeof(uint64_t), 8)) {
            std::memset(const_cast<uint64_t*>(At<uint64_t>(font->textures)), 0, sizeof(uint64_t) * font->textureCount);
        }
    }
}

void ResBitmapFont::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    font_ = nullptr;
}

bool ResBitmapFont::Holds(uint64_t address, uint64_t count, uint64_t size, uint64_t alignment) const {
    const auto begin = reinterpret_cast<uintptr_t>(font_);
    if (font_ == nullptr || address < begin || address % alignment != 0 ||
        (count != 0 && size > UINT64_MAX / count)) {
        return false;
    }
    const uint64_t offset = address - begin;
    return offset <= GetSize() && count * size <= GetSize() - offset;
}

const BitmapFontHeader* ResBitmapFont::GetHeader() const {
    const auto address = reinterpret_cast<uintptr_t>(font_);
    return Holds(address, 1, sizeof(BitmapFontHeader), 8) ? At<BitmapFontHeader>(address) : nullptr;
}

uint32_t ResBitmapFont::GetFontCount() const {
    const BitmapFontHeader* header = GetHeader();
    return header != nullptr && Holds(header->fonts, header->fontCount, sizeof(uint64_t), 8) ? header->fontCount : 0;
}

const BitmapFontRecord* ResBitmapFont::GetFont(int32_t index) const {
    const uint32_t wanted = index < 0 ? 0u : static_cast<uint32_t>(index);
    if (wanted >= GetFontCount()) {
        return nullptr;
    }
    const uint64_t record = At<uint64_t>(GetHeader()->fonts)[wanted];
    return Holds(record, 1, sizeof(BitmapFontRecord), 8) ? At<BitmapFontRecord>(record) : nullptr;
}

const BitmapGlyph* ResBitmapFont::FindGlyph(const BitmapFontRecord* font, uint16_t code) const {
    if (font == nullptr || font->glyphCount == 0 || !Holds(font->codes, font->glyphCount, sizeof(uint16_t), 2) ||
        !Holds(font->glyphs, font->glyphCount, sizeof(BitmapGlyph), 4)) {
        return nullptr;
    }
    const uint16_t* codes = At<uint16_t>(font->codes);
    uint32_t low = 0;
    uint32_t high = font->glyphCount;
    while (low < high) {
        const uint32_t middle = (low + high) / 2;
        if (codes[middle] < code) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < font->glyphCount && codes[low] == code ? At<BitmapGlyph>(font->glyphs) + low : nullptr;
}

bool ResBitmapFont::GetKerning(const BitmapFontRecord* font, uint16_t first, uint16_t second, float* x,
                               float* y) const {
    if (font == nullptr || !Holds(font->kerning, font->kerningFirstCount, sizeof(BitmapKerningFirst), 8)) {
        return false;
    }
    const BitmapKerningFirst* firsts = At<BitmapKerningFirst>(font->kerning);
    uint32_t low = 0;
    uint32_t high = font->kerningFirstCount;
    while (low < high) {
        const uint32_t middle = (low + high) / 2;
        if (firsts[middle].first < first) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low >= font->kerningFirstCount || firsts[low].first != first ||
        !Holds(firsts[low].pairs, firsts[low].pairCount, sizeof(BitmapKerningPair), 2)) {
        return false;
    }
    const BitmapKerningPair* pairs = At<BitmapKerningPair>(firsts[low].pairs);
    uint32_t pairLow = 0;
    uint32_t pairHigh = firsts[low].pairCount;
    while (pairLow < pairHigh) {
        const uint32_t middle = (pairLow + pairHigh) / 2;
        if (pairs[middle].second < second) {
            pairLow = middle + 1;
        } else {
            pairHigh = middle;
        }
    }
    if (pairLow >= firsts[low].pairCount || pairs[pairLow].second != second) {
        return false;
    }
    if (x != nullptr) *x = static_cast<float>(pairs[pairLow].x);
    if (y != nullptr) *y = static_cast<float>(pairs[pairLow].y);
    return true;
}

ManagedResource* ResBitmapFont::GetTexture(const BitmapFontRecord* font, uint32_t index) const {
    if (font == nullptr || index >= font->textureCount || !Holds(font->textures, font->textureCount, sizeof(uint64_t), 8)) {
        return nullptr;
    }
    return reinterpret_cast<ManagedResource*>(static_cast<uintptr_t>(At<uint64_t>(font->textures)[index]));
}

const char* ResBitmapFont::GetTextureName(const BitmapFontRecord* font, uint32_t index) const {
    if (font == nullptr || index >= font->textureCount ||
        !Holds(font->textureNames, font->textureCount, sizeof(uint64_t), 8)) {
        return nullptr;
    }
    const uint64_t name = At<uint64_t>(font->textureNames)[index];
    const auto end = reinterpret_cast<uintptr_t>(font_) + GetSize();
    // A name must end inside the file.
    if (!Holds(name, 1, 1) || std::memchr(At<char>(name), 0, end - name) == nullptr) {
        return nullptr;
    }
    return At<char>(name);
}

void ResBitmapFont::ResolveReferences(ResourceResolver* resolver) {
    const ResourceTypeRegistry* registry = ResourceTypeRegistry::GetInstance();
    const ResourceTypeInfo* texture = registry != nullptr ? registry->FindTypeByName("ResTexture") : nullptr;
    if (resolver == nullptr || texture == nullptr) {
        return;
    }
    for (uint32_t f = 0; f < GetFontCount(); ++f) {
        const BitmapFontRecord* font = GetFont(static_cast<int32_t>(f));
        if (font == nullptr || !Holds(font->textures, font->textureCount, sizeof(uint64_t), 8)) {
            continue;
        }
        auto* slots = const_cast<uint64_t*>(At<uint64_t>(font->textures));
        for (uint32_t t = 0; t < font->textureCount; ++t) {
            const char* name = GetTextureName(font, t);
            if (slots[t] != 0 || name == nullptr) {
                continue;
            }
            slots[t] = reinterpret_cast<uintptr_t>(resolver->GetResource(GetAllocator(), name, texture));
        }
    }
}

}  // namespace rk::fnd
