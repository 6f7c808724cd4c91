#include "engine/text/rect_packer.h"

#include <algorithm>

namespace rk::font {
namespace {

AtlasRect MakeRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    return AtlasRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                     static_cast<int16_t>(height)};
}

int32_t Right(const AtlasRect& r) { return r.x + r.width; }
int32_t Bottom(const AtlasRect& r) { return r.y + r.height; }

}  // namespace

RectPacker::RectPacker(uint32_t width, uint32_t height) : width_(width), height_(height) { Reset(); }

void RectPacker::Reset() {
    free_.clear();
    free_.push_back(MakeRect(0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)));
    freeArea_ = static_cast<int32_t>(width_ * height_);
    allocations_ = 0;
}

void RectPacker::RemoveAt(size_t index) { free_.erase(free_.begin() + static_cast<ptrdiff_t>(index)); }

bool RectPacker::Allocate(int32_t w, int32_t h, AtlasRect* out) {
    if (w <= 0 || h <= 0) {
        return false;
    }
    size_t choice = free_.size();
    for (size_t i = 0; i < free_.size(); ++i) {
        const AtlasRect& f = free_[i];
        if (w > f.width || h > f.height) {
            continue;
        }
        if (choice == free_.size() || (f.y <= free_[choice].y && f.x <= free_[choice].x)) {
            choice = i;
        }
    }
    if (choice == free_.size()) {
        return false;
    }
    const AtlasRect f = free_[choice];
    RemoveAt(choice);
    if (f.width < f.height) {
        if (w < f.width) {
            free_.push_back(MakeRect(f.x + w, f.y, f.width - w, h));
        }
        if (h < f.height) {
            free_.push_back(MakeRect(f.x, f.y + h, f.width, f.height - h));
        }
    } else {
        if (w < f.width) {
            free_.push_back(MakeRect(f.x + w, f.y, f.width - w, f.height));
        }
        if (h < f.height) {
            free_.push_back(MakeRect(f.x, f.y + h, w, f.height - h));
        }
    }
    if (out != nullptr) {
        *out = MakeRect(f.x, f.y, w, h);
    }
    freeArea_ -= w * h;
    ++allocations_;
    return true;
}

void RectPacker::Free(const AtlasRect& rect) {
    freeArea_ += rect.width * rect.height;
    --allocations_;
    if (allocations_ <= 0) {
        Reset();
        return;
    }
    AddFreeRect(rect);
}

void RectPacker::AddFreeRect(AtlasRect r) {
    // Each merge removes one rectangle, so the loop ends.
    for (;;) {
        bool merged = false;
        for (size_t i = 0; i < free_.size(); ++i) {
            const AtlasRect e = free_[i];
            AtlasRect m;
            if (e.y == r.y && e.height == r.height && Right(e) == r.x) {
                m = MakeRect(e.x, e.y, e.width + r.width, e.height);
            } else if (e.x == r.x && e.width == r.width && Bottom(e) == r.y) {
                m = MakeRect(e.x, e.y, e.width, e.height + r.height);
            } else if (e.y == r.y && e.height == r.height && Right(r) == e.x) {
                m = MakeRect(r.x, e.y, e.width + r.width, e.height);
            } else if (e.x == r.x && e.width == r.width && Bottom(r) == e.y) {
                m = MakeRect(e.x, r.y, e.width, e.height + r.height);
            } else {
                continue;
            }
            RemoveAt(i);
            r = m;
            merged = true;
            break;
        }
        if (!merged) {
            free_.push_back(r);
            return;
        }
    }
}

void RectPacker::AddIfNotEmpty(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width > 0 && height > 0) {
        AddFreeRect(MakeRect(x, y, width, height));
    }
}

bool RectPacker::TryMerge(int32_t w, int32_t h) {
    for (size_t a = 0; a < free_.size(); ++a) {
        const AtlasRect& ra = free_[a];
        if (w <= ra.width) {
            for (size_t b = 0; b < free_.size(); ++b) {
                const AtlasRect& rb = free_[b];
                if (b == a || rb.y != Bottom(ra)) {
                    continue;
                }
                const int32_t x0 = std::max<int32_t>(ra.x, rb.x);
                const int32_t x1 = std::min(Right(ra), Right(rb));
                if (w <= x1 - x0 && h <= ra.height + rb.height) {
                    MergeStacked(a, b, x0, x1);
                    return true;
                }
            }
        }
        if (h <= ra.height) {
            for (size_t b = 0; b < free_.size(); ++b) {
                const AtlasRect& rb = free_[b];
                if (b == a || rb.x != Right(ra)) {
                    continue;
                }
                const int32_t y0 = std::max<int32_t>(ra.y, rb.y);
                const int32_t y1 = std::min(Bottom(ra), Bottom(rb));
                if (h <= y1 - y0 && w <= ra.width + rb.width) {
                    MergeSideBySide(a, b, y0, y1);
                    return true;
                }
            }
        }
    }
    return false;
}

void RectPacker::MergeSideBySide(size_t ia, size_t ib, int32_t y0, int32_t y1) {
    const AtlasRect a = free_[ia];
    const AtlasRect b = free_[ib];
    RemoveAt(std::max(ia, ib));
    RemoveAt(std::min(ia, ib));
    AddIfNotEmpty(a.x, y0, a.width + b.width, y1 - y0);
    if (a.y < b.y) {
        if (a.y < y0) {
            AddIfNotEmpty(a.x, a.y, a.width, y0 - a.y);
        }
    } else if (b.y < y0) {
        AddIfNotEmpty(b.x, b.y, b.width, y0 - b.y);
    }
    if (Bottom(a) <= Bottom(b)) {
        if (Bottom(b) > y1) {
            AddIfNotEmpty(b.x, y1, b.width, Bottom(b) - y1);
        }
    } else if (Bottom(a) > y1) {
        AddIfNotEmpty(a.x, y1, a.width, Bottom(a) - y1);
    }
}

void RectPacker::MergeStacked(size_t ia, size_t ib, int32_t x0, int32_t x1) {
    const AtlasRect a = free_[ia];
    const AtlasRect b = free_[ib];
    RemoveAt(std::max(ia, ib));
    RemoveAt(std::min(ia, ib));
    AddIfNotEmpty(x0, a.y, x1 - x0, a.height + b.height);
    if (a.x < b.x) {
        if (a.x < x0) {
            AddIfNotEmpty(a.x, a.y, x0 - a.x, a.height);
        }
    } else if (b.x < x0) {
        AddIfNotEmpty(b.x, b.y, x0 - b.x, b.height);
    }
    if (Right(a) <= Right(b)) {
        if (Right(b) > x1) {
            AddIfNotEmpty(x1, b.y, Right(b) - x1, b.height);
        }
    } else if (Right(a) > x1) {
        AddIfNotEmpty(x1, a.y, Right(a) - x1, a.height);
    }
}

}  // namespace rk::font
