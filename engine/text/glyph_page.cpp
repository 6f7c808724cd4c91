#include "engine/text/glyph_page.h"

namespace rk::font {
namespace {

// Every glyph keeps a one-pixel blank frame so that filtering never reads a neighbour.
constexpr int32_t kFrame = 2;

}  // namespace

GlyphPage::GlyphPage(uint16_t width, uint16_t height) : packer_(width, height), atlas_(width, height) {}

bool GlyphPage::Allocate(int32_t width, int32_t height, AtlasAllocation* out) {
    std::lock_guard guard(lock_);
    AtlasRect rect;
    if (!packer_.Allocate(width + kFrame, height + kFrame, &rect)) {
        return false;
    }
    if (out != nullptr) {
        const auto w = static_cast<float>(atlas_.GetWidth());
        const auto h = static_cast<float>(atlas_.GetHeight());
        out->page = static_cast<int16_t>(index_);
        out->slot = 1;
        out->rect = rect;
        out->uMin = static_cast<float>(rect.x + 1) / w;
        out->vMin = static_cast<float>(rect.y + 1) / h;
        out->uMax = static_cast<float>(rect.x + 1 + width) / w;
        out->vMax = static_cast<float>(rect.y + 1 + height) / h;
        out->atlas = &atlas_;
    }
    return true;
}

bool GlyphPage::Reallocate(const AtlasRect& oldRect, int32_t width, int32_t height, AtlasAllocation* out) {
    std::lock_guard guard(lock_);
    packer_.Free(oldRect);
    return Allocate(width, height, out);
}

void GlyphPage::FreeRect(const AtlasRect& rect) {
    std::lock_guard guard(lock_);
    packer_.Free(rect);
    atlas_.ClearRect(rect);
}

bool GlyphPage::TryMerge(int32_t width, int32_t height) {
    std::lock_guard guard(lock_);
    return packer_.TryMerge(width + kFrame, height + kFrame);
}

int32_t GlyphPage::GetFreeArea() {
    std::lock_guard guard(lock_);
    return packer_.GetFreeArea();
}

}  // namespace rk::font
