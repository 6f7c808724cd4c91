#pragma once
#include <cstdint>
#include <vector>

#include "src/system/task_base.h"

namespace Gumo::ColorBuf {

// The colours of a match's pieces: a palette (the order in which the five blob colours are
// used) and, for each colour count the buffer serves, a table of 256 palette positions
// shuffled with the match random generator. Every next queue of the match reads the same
// buffer with its own running index, so players who share a buffer get the same colours.
class Base : public TaskBase::WorkClass {
public:
    static constexpr int kTableSize = 256;
    static constexpr int kPaletteSize = 5;
    // Bit of the rule block's first word that fixes the opening colours.
    static constexpr uint32_t kRuleFixedOpening = 0x8000;

    Base(TaskBase* owner, uint8_t smallestCount);

    virtual void SetColorCountRange(uint8_t smallest);
    virtual uint8_t GetMinCount() const { return minCount_; }
    virtual uint8_t GetMaxCount() const { return maxCount_; }
    virtual void BuildTables(bool independent);
    virtual void CopyFrom(const Base& other);
    virtual void ResetPalette();
    virtual uint32_t GetColor(uint8_t count, uint8_t index) const;
    virtual uint32_t NextPaletteColor(uint8_t count, uint32_t colour) const;
    virtual uint32_t PrevPaletteColor(uint8_t count, uint32_t colour) const;
    virtual uint32_t GetPaletteColor(uint8_t position) const;
    virtual uint32_t GetPaletteColorOfCount(uint8_t count, uint8_t position) const;
    virtual bool GetPalette(std::vector<uint32_t>& out, uint8_t n) const;
    virtual void BuildTable(uint8_t count);

    // The palette position of a table entry (count minCount..maxCount).
    uint8_t GetTableEntry(uint8_t count, uint8_t index) const;

protected:
    // A number 0..n-1 from the match random generator.
    static uint32_t Random(uint32_t n);
    // Palette position of a colour among the first count positions, or 5 when absent.
    uint32_t FindPosition(uint8_t count, uint32_t colour) const;
    uint8_t TableOf(uint8_t count) const;

    uint32_t palette_[kPaletteSize] = {1, 2, 3, 4, 5};

private:
    uint8_t minCount_ = 3;
    uint8_t maxCount_ = 5;
    uint8_t tables_[3][kTableSize] = {};
};

}  // namespace Gumo::ColorBuf
