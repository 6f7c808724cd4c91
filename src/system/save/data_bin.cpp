#include "src/system/save/data_bin.h"

#include <atomic>
#include <utility>

namespace DataBin {
namespace {

// Each thread's own: a replay store saving on a thread of its own routes only its own writes,
// while the program's thread may write the save file meanwhile.
RangeWriter& Writer() {
    thread_local RangeWriter writer;
    return writer;
}
std::atomic<uint32_t> g_writeCount{0};
std::atomic<bool> g_open{false};
std::atomic<uint32_t> g_userIndex{0};

}  // namespace

bool Open(uint32_t userIndex) {
    if (g_open) return true;
    g_userIndex = userIndex;
    g_open = Storage::Init();
    return g_open;
}

void ResetOpenResult() { g_open = false; }
bool IsOpen() { return g_open; }
uint32_t GetUserIndex() { return g_userIndex; }
void SetError(uint32_t error) { Storage::SetError(error); }
uint32_t GetError() { return Storage::GetError(); }
uint32_t IsStorageReady() { return Storage::IsInitialized() ? 1u : 0u; }

bool Write(const void* buffer, uint32_t size) {
    if (!g_open) return false;
    return Storage::WriteFile(kFileName, buffer, size);
}

bool Read(uint32_t fileOffset, void* destination, uint32_t size) {
    return Storage::ReadFile(kFileName, fileOffset, destination, size);
}

Storage::FileImage ReadAll() { return Storage::GetFileInfo(kFileName); }

bool ReadStart(void* destination, uint32_t size, uint64_t* fileSize) {
    return Storage::ReadFileStart(kFileName, destination, size, fileSize);
}

bool WriteRanges(std::span<const Storage::Range> ranges) {
    ++g_writeCount;
    bool empty = true;
    for (const Storage::Range& range : ranges) empty = empty && range.size == 0;
    if (empty) return true;
    if (Writer()) return Writer()(ranges);
    if (!g_open) return true;
    return Storage::WriteRanges(kFileName, ranges);
}

bool WriteRange(uint32_t fileOffset, const void* source, uint32_t size) {
    const Storage::Range range{fileOffset, source, size};
    return WriteRanges({&range, 1});
}

bool Replace(uint32_t size, std::span<const Storage::Range> ranges) {
    ++g_writeCount;
    if (!g_open) return true;
    return Storage::ReplaceWithRanges(kFileName, size, ranges);
}

void SetRangeWriter(RangeWriter writer) { Writer() = std::move(writer); }

uint32_t GetWriteCount() { return g_writeCount; }

}  // namespace DataBin
