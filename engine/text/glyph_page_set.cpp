#include "engine/text/glyph_page_set.h"

namespace rk::font {

GlyphPageSet::GlyphPageSet(uint16_t pageWidth, uint16_t pageHeight, GlyphTextureDevice* device)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), device_(device) {}

void GlyphPageSet::CreatePages(uint32_t count) {
    std::lock_guard guard(lock_);
    pages_.reserve(count);
    while (pages_.size() < count) {
        auto page = std::make_unique<GlyphPage>(pageWidth_, pageHeight_);
        page->SetIndex(static_cast<uint16_t>(pages_.size()));
        pages_.push_back(std::move(page));
    }
}

bool GlyphPageSet::Allocate(int32_t width, int32_t height, AtlasAllocation* out) {
    std::lock_guard guard(lock_);
    const auto count = static_cast<int32_t>(pages_.size());
    const bool large = width >= kLargeGlyph && height >= kLargeGlyph;
    for (int32_t n = 0; n < count; ++n) {
        GlyphPage& page = *pages_[static_cast<size_t>(large ? count - 1 - n : n)];
        if (page.GetFreeArea() >= width * height && page.Allocate(width, height, out)) {
            return true;
        }
    }
    return false;
}

bool GlyphPageSet::AddPage(int32_t width, int32_t height, AtlasAllocation* out) {
    std::lock_guard guard(lock_);
    if (pages_.size() >= 0x7FFF) {
        return false;  // page indices are 16-bit signed in an allocation
    }
    auto page = std::make_unique<GlyphPage>(pageWidth_, pageHeight_);
    page->SetIndex(static_cast<uint16_t>(pages_.size()));
    page->Upload(device_);
    page->Swap();
    GlyphPage& added = *page;
    pages_.push_back(std::move(page));
    return added.Allocate(width, height, out);
}

void GlyphPageSet::FreeRect(int32_t pageIndex, const AtlasRect& rect) {
    std::lock_guard guard(lock_);
    if (GlyphPage* page = GetPage(pageIndex)) {
        page->FreeRect(rect);
    }
}

bool GlyphPageSet::Reallocate(int32_t pageIndex, const AtlasRect& oldRect, int32_t width, int32_t height,
                              AtlasAllocation* out) {
    std::lock_guard guard(lock_);
    GlyphPage* page = GetPage(pageIndex);
    return page != nullptr && page->Reallocate(oldRect, width, height, out);
}

bool GlyphPageSet::TryMerge(int32_t width, int32_t height) {
    std::lock_guard guard(lock_);
    for (auto& page : pages_) {
        if (page->TryMerge(width, height)) {
            return true;
        }
    }
    return false;
}

void GlyphPageSet::UploadAll() {
    std::lock_guard guard(lock_);
    for (auto& page : pages_) {
        page->Upload(device_);
    }
}

void GlyphPageSet::SwapAll() {
    std::lock_guard guard(lock_);
    for (auto& page : pages_) {
        page->Swap();
    }
}

GlyphPage* GlyphPageSet::GetPage(int32_t pageIndex) {
    std::lock_guard guard(lock_);
    if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= pages_.size()) {
        return nullptr;
    }
    return pages_[static_cast<size_t>(pageIndex)].get();
}

GlyphTextureRef* GlyphPageSet::GetPageTexture(int32_t pageIndex) {
    GlyphPage* page = GetPage(pageIndex);
    return page != nullptr ? page->GetTexture() : nullptr;
}

uint32_t GlyphPageSet::GetPageCount() {
    std::lock_guard guard(lock_);
    return static_cast<uint32_t>(pages_.size());
}

}  // namespace rk::font
