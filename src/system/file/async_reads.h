#pragma once
#include <cstdint>
#include <memory>

// Background reads of whole loose files. A read runs on its stream's worker thread; the main
// thread completes finished reads once a frame (UpdateAsyncReads), handing each its bytes.
namespace File {

constexpr uint32_t kReadRequestCount = 16;

// Runs on the main thread when the read is done: the bytes (rounded up to 4 with zeroed
// padding) and the file's size, or null and 0 when the read failed.
using ReadCompletion = void (*)(void* context, std::unique_ptr<uint8_t[]> bytes, uint32_t size);

// Opens the (already localised) path and starts reading it. False, with nothing queued, when
// the file does not open, is empty or too large, or all requests are in use.
bool ReadFileAsync(const char* path, uint32_t pathMode, uint32_t id, ReadCompletion completion, void* context);
// Completes every finished read.
void UpdateAsyncReads();
[[nodiscard]] bool IsReadQueued(uint32_t id);
[[nodiscard]] bool HasQueuedReads();
// Until no queued read has the id: sleeps 2 ms and completes finished reads.
void WaitFileReads(uint32_t id);
// Stops every read and drops it without completing it (shut-down).
void CancelAsyncReads();

}  // namespace File
