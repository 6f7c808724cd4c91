#include "src/game/gumo/field/ojama_drop_plan.h"

namespace Gumo::Field {

void OjamaDropPlan::Allocate(int32_t width) {
    // Garbage visits the columns in a fixed order, six columns at a time. A last group
    // narrower than six keeps only the entries inside the field, so a width that is not a
    // multiple of six still visits every column once and never one beyond the wall.
    static constexpr uint8_t kOrder[6] = {0, 3, 2, 5, 1, 4};
    columnOrder_.clear();
    for (int32_t base = 0; base < width; base += 6) {
        for (uint8_t o : kOrder) {
            if (base + o < width) columnOrder_.push_back(static_cast<uint8_t>(base + o));
        }
    }
    position_ = 0;
    orderScratch_.assign(width, 0);
    dropsInColumn_.assign(width, 0);
    kindPattern_.assign(static_cast<size_t>(width) * kUnitsPerColumnPattern, static_cast<uint8_t>(kind_));
}

void OjamaDropPlan::Begin(uint8_t kind) {
    std::fill(kindPattern_.begin(), kindPattern_.end(), kind);
    std::fill(dropsInColumn_.begin(), dropsInColumn_.end(), 0);
}

uint32_t OjamaDropPlan::NextColumn() {
    if (position_ >= columnOrder_.size()) position_ = 0;
    return columnOrder_[position_];
}

void OjamaDropPlan::Advance() {
    position_ = static_cast<uint8_t>((position_ + 1) % columnOrder_.size());
}

uint32_t OjamaDropPlan::NextKind(uint32_t column, uint32_t width) const {
    const uint32_t k = dropsInColumn_[column];
    return kindPattern_[(k % kUnitsPerColumnPattern) * width + column];
}

void OjamaDropPlan::CountDrop(uint32_t column) {
    if (dropsInColumn_[column] < 255) ++dropsInColumn_[column];
}

}  // namespace Gumo::Field
