#pragma once
#include <cstdint>
#include <functional>

// Byte-range writes into the save file "data.bin". Until the save front end takes this over,
// the writes go to whatever writer is installed (none: the write is counted and dropped).
namespace DataBin {

using RangeWriter = std::function<bool(uint32_t fileOffset, const void* source, uint32_t size)>;

// Writes size bytes of source at fileOffset of "data.bin"; true when written.
bool WriteRange(uint32_t fileOffset, const void* source, uint32_t size);
void SetRangeWriter(RangeWriter writer);
[[nodiscard]] uint32_t GetWriteCount();

}  // namespace DataBin
