#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/framework/font/atlas_rect.h"

namespace rk::font {

// Free-rectangle packer of one atlas page. Free rectangles are kept in insertion order; an
// allocation takes the top-left-most one that fits and splits the rest along its shorter
// side; freeing merges exact neighbours back together.
class RectPacker {
public:
    RectPacker(uint32_t width, uint32_t height);

    bool Allocate(int32_t width, int32_t height, AtlasRect* out);
    void Free(const AtlasRect& rect);
    // Merges one pair of free neighbours so that a width x height rectangle fits.
    bool TryMerge(int32_t width, int32_t height);

    [[nodiscard]] int32_t GetFreeArea() const { return freeArea_; }
    [[nodiscard]] int32_t GetAllocationCount() const { return allocations_; }
    [[nodiscard]] const std::vector<AtlasRect>& GetFreeRects() const { return free_; }

private:
    void Reset();
    void AddFreeRect(AtlasRect rect);
    void AddIfNotEmpty(int32_t x, int32_t y, int32_t width, int32_t height);
    void RemoveAt(size_t index);
    void MergeSideBySide(size_t a, size_t b, int32_t y0, int32_t y1);
    void MergeStacked(size_t a, size_t b, int32_t x0, int32_t x1);

    std::vector<AtlasRect> free_;
    uint32_t width_;
    uint32_t height_;
    int32_t freeArea_ = 0;
    int32_t allocations_ = 0;
};

}  // namespace rk::font
