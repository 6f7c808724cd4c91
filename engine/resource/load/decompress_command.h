#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/load/load_command.h"

namespace rk::fnd {

class FileBuffer;

// Decompresses a read buffer in place, as a job: the stored bytes sit at the buffer's data
// offset (its tail) and the result fills the buffer from its start. Afterwards the buffer's
// byte count is its capacity and its data offset 0.
class DecompressCommand : public LoadCommand {
public:
    static const LoadCommandClass ClassRecord;

    // Holds a reference to the buffer. `codecAllocator` serves the codec's working memory.
    DecompressCommand(qel::fnd::IAllocator* allocator, FileBuffer* buffer, qel::fnd::IAllocator* codecAllocator);
    ~DecompressCommand() override;

    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }
    void Execute(LoadCommandContext& context) override;

    [[nodiscard]] FileBuffer* GetBuffer() const { return buffer_; }

protected:
    virtual bool Decode(const void* source, uint64_t sourceSize, void* destination, uint64_t capacity) = 0;
    [[nodiscard]] qel::fnd::IAllocator* GetCodecAllocator() const { return codecAllocator_; }

private:
    FileBuffer* buffer_;
    qel::fnd::IAllocator* codecAllocator_;
};

// Raw deflate, no header.
class RawDeflateCommand final : public DecompressCommand {
public:
    static const LoadCommandClass ClassRecord;
    using DecompressCommand::DecompressCommand;
    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }

protected:
    bool Decode(const void* source, uint64_t sourceSize, void* destination, uint64_t capacity) override;
};

// Deflate behind a zlib or gzip header, whichever the stream has.
class DeflateCommand final : public DecompressCommand {
public:
    static const LoadCommandClass ClassRecord;
    using DecompressCommand::DecompressCommand;
    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }

protected:
    bool Decode(const void* source, uint64_t sourceSize, void* destination, uint64_t capacity) override;
};

// LZ4 blocks, one per chunk; with no chunk the whole source is one block.
class Lz4Command final : public DecompressCommand {
public:
    static const LoadCommandClass ClassRecord;

    Lz4Command(qel::fnd::IAllocator* allocator, FileBuffer* buffer, qel::fnd::IAllocator* codecAllocator);
    [[nodiscard]] const LoadCommandClass* GetClass() const override { return &ClassRecord; }

    bool AddChunk(const PacChunk& chunk) { return chunks_.PushBack(chunk); }
    [[nodiscard]] uint64_t GetChunkCount() const { return chunks_.Count(); }

protected:
    bool Decode(const void* source, uint64_t sourceSize, void* destination, uint64_t capacity) override;

private:
    qel::ut::Array<PacChunk> chunks_;
};

}  // namespace rk::fnd
