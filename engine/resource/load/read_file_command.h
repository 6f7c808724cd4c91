#pragma once
#include <cstdint>

#include "engine/resource/load/file_cache_settings.h"
#include "engine/resource/load/load_command.h"

namespace rk::fnd {

class FileBuffer;
class FileReader;
class Uri;

// Reads a range of an open file into the command's buffer, placed at a buffer offset (the
// tail, for in-place decompression). The range comes from the file cache when the cache holds
// the buffer's file name, and a successful read from the file is added to the cache.
class ReadFileCommand final : public LoadCommand {
public:
    static const LoadCommandClass ClassRecord;

    // Holds a reference to the stream (which may be null); creates the buffer. The kind is
    // kNvme for "nvme:" reads, kIo otherwise.
    ReadFileCommand(qel::fnd::IAllocator* allocator, FileReader* stream, LoadCommandKind kind = LoadCommandKind::kIo);
    ~ReadFileCommand() override;

    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }
    void Execute(LoadCommandContext& context) override;

    // Read size 0 reads the whole file (from the file offset on).
    void SetRange(uint64_t fileOffset, uint64_t readSize) {
        fileOffset_ = fileOffset;
        readSize_ = readSize;
    }
    // The buffer gets at least `capacity` bytes and the data lands at `bufferOffset`.
    void SetBuffer(qel::fnd::IAllocator* allocator, uint64_t capacity, uint64_t bufferOffset, int32_t alignment) {
        allocator_ = allocator;
        bufferCapacity_ = capacity;
        bufferOffset_ = bufferOffset;
        alignment_ = alignment;
    }
    // Non-zero: exactly this many bytes must arrive.
    void SetExactSize(uint64_t size) { exactSize_ = size; }
    void SetCompression(uint8_t compression) { compression_ = compression; }
    void SetRetryWhenOutOfMemory(bool retry) { retryWhenOutOfMemory_ = retry ? 1 : 0; }
    void SetCacheSettings(const FileCacheSettings& settings) { cacheSettings_ = settings; }
    // The buffer's file name is the file-cache key; without one the cache is not used.
    void SetFileName(const char* name);
    void SetPath(const Uri& path);

    [[nodiscard]] FileBuffer* GetBuffer() const { return buffer_; }
    [[nodiscard]] FileReader* GetStream() const { return stream_; }
    [[nodiscard]] uint8_t GetCompression() const { return compression_; }
    [[nodiscard]] bool WasServedFromCache() const { return servedFromCache_ != 0; }
    [[nodiscard]] bool WasAddedToCache() const { return addedToCache_ != 0; }
    [[nodiscard]] const FileCacheSettings& GetCacheSettings() const { return cacheSettings_; }

private:
    // Allocates the buffer when it has no data yet; false (with retry set when asked) when
    // the memory cannot be had.
    bool PrepareBuffer(LoadCommandContext& context, uint64_t bytes);
    [[nodiscard]] bool ReadFromCache(LoadCommandContext& context, bool* handled);
    void ReadFromFile(LoadCommandContext& context);
    [[nodiscard]] bool Reached(uint64_t got, uint64_t bytes) const;

    FileReader* stream_;
    uint64_t readSize_ = 0;
    uint64_t fileOffset_ = 0;
    uint64_t bufferCapacity_ = 0;
    uint64_t bufferOffset_ = 0;
    uint64_t exactSize_ = 0;
    int32_t alignment_ = 16;
    uint8_t compression_ = 0;
    uint8_t retryWhenOutOfMemory_ = 0;
    uint8_t servedFromCache_ = 0;
    uint8_t addedToCache_ = 0;
    FileCacheSettings cacheSettings_;
    qel::fnd::IAllocator* allocator_ = nullptr;
    FileBuffer* buffer_ = nullptr;
};

}  // namespace rk::fnd
