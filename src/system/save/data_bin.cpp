#include "src/system/save/data_bin.h"

#include <utility>

namespace DataBin {
namespace {

RangeWriter& Writer() {
    static RangeWriter writer;
    return writer;
}
uint32_t g_writeCount = 0;

}  // namespace

bool WriteRange(uint32_t fileOffset, const void* source, uint32_t size) {
    ++g_writeCount;
    if (size == 0 || !Writer()) return true;
    return Writer()(fileOffset, source, size);
}

void SetRangeWriter(RangeWriter writer) { Writer() = std::move(writer); }

uint32_t GetWriteCount() { return g_writeCount; }

}  // namespace DataBin
