#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "src/system/save/storage.h"

// The save front end: the one file "data.bin" of the user's save folder, reached through the
// storage layer once opened. Byte-range writes can also be routed to an installed writer
// (tools that keep the file somewhere else).
namespace DataBin {

constexpr const char* kFileName = "data.bin";

// Opens the front end for a user (initialises the storage); true when open.
bool Open(uint32_t userIndex);
void ResetOpenResult();
[[nodiscard]] bool IsOpen();
[[nodiscard]] uint32_t GetUserIndex();
void SetError(uint32_t error);
[[nodiscard]] uint32_t GetError();
[[nodiscard]] uint32_t IsStorageReady();

// Creates "data.bin" with the whole buffer when it does not exist; false when not open or
// when the file cannot be created.
bool Write(const void* buffer, uint32_t size);
// Reads exactly size bytes at fileOffset; false on a missing file or a short read.
bool Read(uint32_t fileOffset, void* destination, uint32_t size);
// The whole file (null and 0 when missing or unreadable).
[[nodiscard]] Storage::FileImage ReadAll();
// The file's size and its first bytes up to size, as Storage::ReadFileStart.
bool ReadStart(void* destination, uint32_t size, uint64_t* fileSize);

// Offsets are file offsets of "data.bin".
using RangeWriter = std::function<bool(std::span<const Storage::Range> ranges)>;

// Writes size bytes of source at fileOffset of "data.bin"; true when written. Goes to the
// writer the calling thread installed when there is one, else to the storage when open;
// otherwise it is counted and dropped.
bool WriteRange(uint32_t fileOffset, const void* source, uint32_t size);
// WriteRange of several ranges as one change: the file ends with all of them or none.
bool WriteRanges(std::span<const Storage::Range> ranges);
// Makes "data.bin" anew, whatever it held: size bytes holding the ranges and zeros elsewhere,
// of which only the ranges are written. Counted; dropped as WriteRange when the storage is
// not open. The calling thread's writer takes byte ranges of a file it keeps, so it is not
// asked.
bool Replace(uint32_t size, std::span<const Storage::Range> ranges);
// The writer of the calling thread's writes; other threads' writes go on as before.
void SetRangeWriter(RangeWriter writer);
[[nodiscard]] uint32_t GetWriteCount();

}  // namespace DataBin

// No write is ever pending on this platform, and the storage is always there.
[[nodiscard]] inline bool DataBinIsBusy() { return false; }
[[nodiscard]] inline bool DataBinIsAvailable() { return true; }
