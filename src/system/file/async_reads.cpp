#include "src/system/file/async_reads.h"

#include <array>
#include <chrono>
#include <new>
#include <thread>

#include "src/system/file/file_input_stream.h"

namespace File {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(2);
constexpr int64_t kLargestFile = int64_t{UINT32_MAX} - 4;

struct ReadRequest {
    std::unique_ptr<FileInputStream> stream;
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t size = 0;
    uint32_t id = 0;
    ReadCompletion completion = nullptr;
    void* context = nullptr;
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
    request.stream.reset();
    ReadCompletion completion = request.completion;
    void* context = request.context;
    std::unique_ptr<uint8_t[]> bytes = whole ? std::move(request.buffer) : nullptr;
    const uint32_t size = whole ? request.size : 0;
    request = ReadRequest{};
    // The request is free before the completion runs, so the completion may queue again.
    if (completion != nullptr) completion(context, std::move(bytes), size);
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
    const auto size = static_cast<uint32_t>(length);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[(size + 3u) & ~3u]());
    if (!buffer) return false;
    stream->ReadAsync(buffer.get(), size);
    request->stream = std::move(stream);
    request->buffer = std::move(buffer);
    request->size = size;
    request->id = id;
    request->completion = completion;
    request->context = context;
    request->order = Queue().nextOrder++;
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
        request = ReadRequest{};
    }
}

}  // namespace File
