#include "src/game/gumo/color_buf/color_buf_base.h"

#include <algorithm>
#include <utility>

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"

namespace Gumo::ColorBuf {

Base::Base(TaskBase* owner, uint8_t smallestCount) : WorkClass(owner) { SetColorCountRange(smallestCount); }

uint32_t Base::Random(uint32_t n) {
    IManager* manager = IManager::GetCurrent();
    return manager && n != 0 ? manager->Random(n) : 0;
}

void Base::SetColorCountRange(uint8_t smallest) {
    minCount_ = std::clamp<uint8_t>(smallest, 2, 3);
    maxCount_ = static_cast<uint8_t>(minCount_ + 2);
}

uint8_t Base::TableOf(uint8_t count) const {
    // A count outside the served range reads the nearest table.
    const int table = static_cast<int>(count) - minCount_;
    return static_cast<uint8_t>(std::clamp(table, 0, 2));
}

uint8_t Base::GetTableEntry(uint8_t count, uint8_t index) const { return tables_[TableOf(count)][index]; }

void Base::BuildTable(uint8_t count) {
    if (count < minCount_ || count > maxCount_) return;
    uint8_t* table = tables_[count - minCount_];
    for (int i = 0; i < kTableSize; ++i) table[i] = static_cast<uint8_t>(i % count);
    IManager* manager = IManager::GetCurrent();
    const RuleBlock* rules = manager ? manager->GetRuleBlock() : nullptr;
    if (!rules || (rules->flags & kRuleFixedOpening) == 0) {
        // Values only move between neighbouring blocks of a pass.
        for (uint32_t block : {16u, 32u, 64u}) {
            for (uint32_t k = 0; k + 2 <= kTableSize / block; ++k) {
                for (uint32_t n = 0; n < block / 2; ++n) {
                    const uint32_t a = Random(block) + k * block;
                    const uint32_t b = Random(block) + (k + 1) * block;
                    std::swap(table[a], table[b]);
                }
            }
        }
        return;
    }
    // The fixed opening: the first two pieces always use palette positions 0 and 1, then 2
    // and one drawn at random.
    const uint8_t fourth = static_cast<uint8_t>(Random(count));
    for (int n = 0; n < 8; ++n) {
        const uint32_t a = Random(4);
        const uint32_t b = Random(4);
        std::swap(table[a], table[b]);
    }
    for (uint32_t k = 0; k < 16; ++k) {
        for (int n = 0; n < 16; ++n) {
            const uint32_t a = 16 * k + Random(16);
            const uint32_t b = 16 * k + Random(16);
            std::swap(table[a], table[b]);
        }
    }
    table[0] = 0;
    table[1] = 1;
    table[2] = 2;
    table[3] = fourth;
}

void Base::BuildTables(bool independent) {
    for (uint8_t count = minCount_; count <= maxCount_; ++count) BuildTable(count);
    if (independent) return;
    // The first two pieces are the same whatever the colour count.
    for (int t = 1; t < 3; ++t) std::copy(tables_[0], tables_[0] + 4, tables_[t]);
}

void Base::CopyFrom(const Base& other) {
    std::copy(std::begin(other.palette_), std::end(other.palette_), std::begin(palette_));
    for (int t = 0; t < 3; ++t) std::copy(other.tables_[t], other.tables_[t] + kTableSize, tables_[t]);
}

void Base::ResetPalette() {
    for (int i = 0; i < kPaletteSize; ++i) palette_[i] = static_cast<uint32_t>(i + 1);
}

uint32_t Base::GetColor(uint8_t count, uint8_t index) const {
    return palette_[tables_[TableOf(count)][index] % kPaletteSize];
}

uint32_t Base::FindPosition(uint8_t count, uint32_t colour) const {
    const uint32_t n = std::min<uint32_t>(count, kPaletteSize);
    for (uint32_t i = 0; i < n; ++i) {
        if (palette_[i] == colour) return i;
    }
    return kPaletteSize;
}

uint32_t Base::NextPaletteColor(uint8_t count, uint32_t colour) const {
    if (count == 0) return palette_[0];
    const uint32_t n = std::min<uint32_t>(count, kPaletteSize);
    const uint32_t position = FindPosition(count, colour);
    // A colour outside the palette counts as the position after the last.
    return palette_[(position < n ? position + 1 : kPaletteSize) % n];
}

uint32_t Base::PrevPaletteColor(uint8_t count, uint32_t colour) const {
    if (count == 0) return palette_[0];
    const uint32_t n = std::min<uint32_t>(count, kPaletteSize);
    const uint32_t position = FindPosition(count, colour);
    if (position == 0) return palette_[n - 1];
    return palette_[std::min<uint32_t>(position - 1, kPaletteSize - 1)];
}

uint32_t Base::GetPaletteColor(uint8_t position) const {
    return position < kPaletteSize ? palette_[position] : 0;
}

uint32_t Base::GetPaletteColorOfCount(uint8_t /*count*/, uint8_t position) const { return GetPaletteColor(position); }

bool Base::GetPalette(std::vector<uint32_t>& out, uint8_t n) const {
    if (n < 1 || n > kPaletteSize) return false;
    out.assign(palette_, palette_ + n);
    return true;
}

}  // namespace Gumo::ColorBuf
