#include "src/system/file/async_reads.h"

#include <array>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "src/system/checksum.h"
#include "src/system/file/file_input_stream.h"

namespace File {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(2);
constexpr int64_t kLargestFile = int64_t{UINT32_MAX} - 4;
constexpr uint32_t kFileIdBit = 0x80000000u;
constexpr uint32_t kNoOwner = 0;

struct ReadRequest {
    std::unique_ptr<FileInputStream> ownStream;  // a loose file's, made for the read
    FileInputStream* stream = nullptr;           // the stream read through (own or the owner's)
    uint32_t owner = kNoOwner;
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t size = 0;
    uint32_t id = 0;
    RangeCompletion completion;
    uint64_t order = 0;  // requests complete in the order they were queued
};

struct ReadQueue {
    std::array<ReadRequest, kReadRequestCount> requests;
    uint64_t nextOrder = 1;
};

ReadQueue& Queue() {
    static ReadQueue queue;
    return queue;
}

bool IsActive(const ReadRequest& request) { return request.stream != nullptr; }

ReadRequest* FreeRequest() {
    for (ReadRequest& request : Queue().requests) {
        if (!IsActive(request)) return &request;
    }
    return nullptr;
}

// The finished request queued first, or null.
ReadRequest* OldestFinished() {
    ReadRequest* oldest = nullptr;
    for (ReadRequest& request : Queue().requests) {
        if (!IsActive(request) || request.stream->IsReadBusy()) continue;
        if (oldest == nullptr || request.order < oldest->order) oldest = &request;
    }
    return oldest;
}

void Complete(ReadRequest& request) {
    const bool whole = request.stream->GetAsyncBytesRead() == request.size;
    RangeCompletion completion = std::move(request.completion);
    std::unique_ptr<uint8_t[]> bytes = whole ? std::move(request.buffer) : nullptr;
    const uint32_t size = whole ? request.size : 0;
    request = ReadRequest{};
    // The request is free before the completion runs, so the completion may queue again.
    if (completion) completion(std::move(bytes), size);
}

// Starts the read of size bytes from the stream's position into a new buffer (rounded up to
// 4 with zeroed padding).
bool Start(ReadRequest* request, FileInputStream* stream, uint32_t size, uint32_t id, RangeCompletion completion) {
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[(uint64_t{size} + 3u) & ~uint64_t{3}]());
    if (!buffer) return false;
    stream->ReadAsync(buffer.get(), size);
    request->stream = stream;
    request->buffer = std::move(buffer);
    request->size = size;
    request->id = id;
    request->completion = std::move(completion);
    request->order = Queue().nextOrder++;
    return true;
}

}  // namespace

bool ReadFileAsync(const char* path, uint32_t pathMode, uint32_t id, ReadCompletion completion, void* context) {
    if (path == nullptr) return false;
    ReadRequest* request = FreeRequest();
    if (request == nullptr) return false;
    auto stream = std::make_unique<FileInputStream>(pathMode);
    if (!stream->OpenAndGetResultCode(path)) return false;
    const int64_t length = stream->GetSize();
    if (length <= 0 || length > kLargestFile) return false;
    RangeCompletion done;
    if (completion != nullptr) {
        done = [completion, context](std::unique_ptr<uint8_t[]> bytes, uint32_t size) {
            completion(context, std::move(bytes), size);
        };
    }
    if (!Start(request, stream.get(), static_cast<uint32_t>(length), id, std::move(done))) return false;
    request->ownStream = std::move(stream);
    return true;
}

bool ReadRangeAsync(FileInputStream* stream, uint64_t offset, uint32_t size, uint32_t owner, uint32_t id,
                    RangeCompletion completion) {
    if (stream == nullptr || size == 0 || stream->IsReadBusy() || stream->GetSize() < 0 ||
        offset > static_cast<uint64_t>(stream->GetSize()) || size > static_cast<uint64_t>(stream->GetSize()) - offset ||
        offset > UINT32_MAX) {
        return false;
    }
    ReadRequest* request = FreeRequest();
    if (request == nullptr || !stream->Seek(static_cast<uint32_t>(offset), 0)) return false;
    if (!Start(request, stream, size, id, std::move(completion))) return false;
    request->owner = owner;
    return true;
}

void UpdateAsyncReads() {
    while (ReadRequest* request = OldestFinished()) Complete(*request);
}

bool IsReadQueued(uint32_t id) {
    for (const ReadRequest& request : Queue().requests) {
        if (IsActive(request) && request.id == id) return true;
    }
    return false;
}

bool IsOwnerReadQueued(uint32_t owner) {
    for (const ReadRequest& request : Queue().requests) {
        if (IsActive(request) && owner != kNoOwner && request.owner == owner) return true;
    }
    return false;
}

uint32_t MakeFileReadId(const char* path) {
    return static_cast<uint32_t>(Checksum16(path, std::strlen(path)) & 0xFFFF) | kFileIdBit;
}

uint32_t MakeMemberReadId(int32_t handle, uint32_t member) {
    return ((static_cast<uint32_t>(handle) >> 8) << 16) + member;
}

bool HasQueuedReads() {
    for (const ReadRequest& request : Queue().requests) {
        if (IsActive(request)) return true;
    }
    return false;
}

void WaitFileReads(uint32_t id) {
    while (IsReadQueued(id)) {
        std::this_thread::sleep_for(kWaitStep);
        UpdateAsyncReads();
    }
}

void CancelAsyncReads() {
    for (ReadRequest& request : Queue().requests) {
        if (!IsActive(request)) continue;
        // The worker owns the buffer until it stops.
        request.stream->StopWorker();
        request = ReadRequest{};  // the completion is dropped uncalled
    }
}

}  // namespace File
