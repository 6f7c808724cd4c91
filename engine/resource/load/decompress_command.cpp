#include "engine/resource/load/decompress_command.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/compress/chunk_decompression.h"
#include "engine/resource/compress/decompress_context.h"

namespace rk::fnd {

const LoadCommandClass DecompressCommand::ClassRecord{"DecompressCommand", &LoadCommand::ClassRecord};
const LoadCommandClass RawDeflateCommand::ClassRecord{"RawDeflateCommand", &DecompressCommand::ClassRecord};
const LoadCommandClass DeflateCommand::ClassRecord{"DeflateCommand", &DecompressCommand::ClassRecord};
const LoadCommandClass Lz4Command::ClassRecord{"Lz4Command", &DecompressCommand::ClassRecord};

DecompressCommand::DecompressCommand(qel::fnd::IAllocator* allocator, FileBuffer* buffer,
                                     qel::fnd::IAllocator* codecAllocator)
    : LoadCommand(allocator, LoadCommandKind::kJob), buffer_(buffer), codecAllocator_(codecAllocator) {
    if (buffer_ != nullptr) {
        buffer_->AddRef();
    }
}

DecompressCommand::~DecompressCommand() {
    if (buffer_ != nullptr) {
        buffer_->Release();
    }
}

void DecompressCommand::Execute(LoadCommandContext& context) {
    (void)context;
    SetSuccess(false);
    if (buffer_ == nullptr || buffer_->GetData() == nullptr) {
        return;
    }
    auto* data = static_cast<uint8_t*>(buffer_->GetData());
    const uint64_t capacity = buffer_->GetSize();
    const uint64_t offset = buffer_->GetOffset();
    const uint64_t stored = buffer_->GetBytesDone();
    // The stored bytes must lie inside the block they are decompressed over.
    if (offset > capacity || stored > capacity - offset) {
        return;
    }
    const bool ok = Decode(data + offset, stored, data, capacity);
    buffer_->SetResult(capacity, 0);
    SetSuccess(ok);
}

bool RawDeflateCommand::Decode(const void* source, uint64_t sourceSize, void* destination, uint64_t capacity) {
    const DecompressContext context(GetCodecAllocator());
    return InflateRaw(&context, source, sourceSize, destination, capacity);
}

bool DeflateCommand::Decode(const void* source, uint64_t sourceSize, void* destination, uint64_t capacity) {
    const DecompressContext context(GetCodecAllocator());
    return InflateAuto(&context, source, sourceSize, destination, capacity);
}

Lz4Command::Lz4Command(qel::fnd::IAllocator* allocator, FileBuffer* buffer, qel::fnd::IAllocator* codecAllocator)
    : DecompressCommand(allocator, buffer, codecAllocator),
      chunks_(allocator != nullptr ? allocator : GetGlobalAllocator()) {}

bool Lz4Command::Decode(const void* source, uint64_t sourceSize, void* destination, uint64_t capacity) {
    const DecompressContext context(GetCodecAllocator());
    const PacChunk* chunks = chunks_.IsEmpty() ? nullptr : chunks_.Data();
    return DecompressLz4Chunks(&context, source, sourceSize, chunks, static_cast<int32_t>(chunks_.Count()),
                               destination, capacity);
}

}  // namespace rk::fnd
