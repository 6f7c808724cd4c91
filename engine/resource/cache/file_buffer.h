#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/uri/uri.h"
#include "platform/os/file.h"

namespace rk::fnd {

class FileReader;

// A reference-counted block of file data: what a read fills, what the file cache keeps, and
// what a resource created over a file holds on to while it uses the bytes.
class FileBuffer : public ReferencedObject {
public:
    explicit FileBuffer(qel::fnd::IAllocator* allocator = nullptr);
    ~FileBuffer() override;

    // Frees the old block, then allocates `size` rounded up to the absolute alignment with
    // the alignment as given (negative: from the back of the heap). Null on failure, with
    // allocator, alignment and size cleared.
    void* Allocate(qel::fnd::IAllocator* allocator, uint64_t size, int32_t alignment);
    // Frees the old block and takes a mapped view of a file as the data, unmapped when the
    // buffer lets it go. The allocator stays the one the data's users allocate beside it;
    // the view is never freed through it. False, the buffer left empty, for an empty view.
    bool AdoptView(qel::fnd::IAllocator* allocator, const platform::os::FileView& view);
    // Reads `size` bytes from file offset 0 into the data; bytes done = the result.
    uint64_t Read(FileReader* reader, uint64_t size);
    // Reads `size` bytes from `fileOffset` into the data at `bufferOffset`. False, nothing
    // read, when that range does not fit the block.
    uint64_t ReadAt(FileReader* reader, uint64_t bufferOffset, int64_t fileOffset, uint64_t size,
                    uint64_t userWord);
    // Copies `size` bytes into the data; nothing when they do not fit.
    uint64_t CopyFrom(const void* source, uint64_t size);
    // Frees the data and clears every field.
    void Reset();

    [[nodiscard]] void* GetData() const { return data_; }
    [[nodiscard]] uint64_t GetSize() const { return size_; }
    [[nodiscard]] qel::fnd::IAllocator* GetDataAllocator() const { return dataAllocator_; }
    [[nodiscard]] uint32_t GetAlignment() const { return alignment_; }
    [[nodiscard]] uint64_t GetBytesDone() const { return bytesDone_; }
    [[nodiscard]] uint64_t GetOffset() const { return offset_; }
    // What in-place decompression leaves behind: the whole block holds data from its start.
    void SetResult(uint64_t bytesDone, uint64_t offset) {
        bytesDone_ = bytesDone;
        offset_ = offset;
    }
    // The compression of the data the block was read with (the pack head's value).
    [[nodiscard]] uint8_t GetCompression() const { return compression_; }
    void SetCompression(uint8_t compression) { compression_ = compression; }
    [[nodiscard]] uint32_t GetTag() const { return tag_; }
    void SetTag(uint32_t tag) { tag_ = tag; }
    [[nodiscard]] const qel::ut::DynamicString& GetName() const { return name_; }
    void SetName(const char* name) { name_.Assign(name); }
    [[nodiscard]] Uri& GetPath() { return path_; }
    [[nodiscard]] const Uri& GetPath() const { return path_; }

private:
    void FreeData();

    qel::fnd::IAllocator* dataAllocator_ = nullptr;
    qel::ut::DynamicString name_;
    Uri path_;
    uint32_t tag_ = 0;
    uint32_t alignment_ = 0;
    uint64_t size_ = 0;
    void* data_ = nullptr;
    platform::os::FileView view_;  // mapped data: data_ points into it
    uint64_t bytesDone_ = 0;
    uint64_t offset_ = 0;
    uint8_t compression_ = 0;
};

}  // namespace rk::fnd
