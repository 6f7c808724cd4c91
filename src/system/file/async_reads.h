#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class FileInputStream;

// Background reads of whole loose files and of archive members. A read runs on its stream's worker thread; the main
// thread completes finished reads once a frame (UpdateAsyncReads), handing each its bytes.
namespace File {

constexpr uint32_t kReadRequestCount = 16;

// Runs on the main thread when the read is done: the bytes (rounded up to 4 with zeroed
// padding) and the file's size, or null and 0 when the read failed.
using ReadCompletion = void (*)(void* context, std::unique_ptr<uint8_t[]> bytes, uint32_t size);

// Opens the (already localised) path and starts reading it. False, with nothing queued, when
// the file does not open, is empty or too large, or all requests are in use.
bool ReadFileAsync(const char* path, uint32_t pathMode, uint32_t id, ReadCompletion completion, void* context);
// What a range read hands over on the main thread: as ReadCompletion.
using RangeCompletion = std::function<void(std::unique_ptr<uint8_t[]> bytes, uint32_t size)>;
// Reads size bytes at offset of an open stream the caller keeps (an archive's), for the
// owner (an archive handle). The stream must not be reading already. False, with nothing
// queued, when the size is 0, the range leaves the stream's file or all requests are in use.
bool ReadRangeAsync(FileInputStream* stream, uint64_t offset, uint32_t size, uint32_t owner, uint32_t id,
                    RangeCompletion completion);
// Completes every finished read.
void UpdateAsyncReads();
[[nodiscard]] bool IsReadQueued(uint32_t id);
// Whether a queued range read belongs to the owner.
[[nodiscard]] bool IsOwnerReadQueued(uint32_t owner);
// Read ids: a loose file's is the 16-bit checksum of its path with the top bit set; an
// archive member's is the handle's checksum part (handle >> 8) above the member.
[[nodiscard]] uint32_t MakeFileReadId(const char* path);
[[nodiscard]] uint32_t MakeMemberReadId(int32_t handle, uint32_t member);
[[nodiscard]] bool HasQueuedReads();
// Until no queued read has the id: sleeps 2 ms and completes finished reads.
void WaitFileReads(uint32_t id);
// Stops every read and drops it without completing it (shut-down).
void CancelAsyncReads();

}  // namespace File
