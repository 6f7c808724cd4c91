#include "engine/resource/cache/file_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/memory/allocator.h"
#include "engine/resource/file/file_reader.h"

namespace rk::fnd {

FileBuffer::FileBuffer(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), name_(nullptr, allocator), path_(allocator) {}

FileBuffer::~FileBuffer() { FreeData(); }

void FileBuffer::FreeData() {
    if (view_.mapping != nullptr) {
        platform::os::UnmapFileView(&view_);
    } else if (data_ != nullptr && dataAllocator_ != nullptr) {
        dataAllocator_->Free(data_);
    }
    data_ = nullptr;
}

bool FileBuffer::AdoptView(qel::fnd::IAllocator* allocator, const platform::os::FileView& view) {
    FreeData();
    if (view.data == nullptr || view.size == 0) {
        dataAllocator_ = nullptr;
        alignment_ = 0;
        size_ = 0;
        return false;
    }
    view_ = view;
    dataAllocator_ = allocator;
    const auto address = reinterpret_cast<uintptr_t>(view.data);
    constexpr uintptr_t kLargestAlignment = 4096;
    alignment_ = static_cast<uint32_t>(std::min(address & (~address + 1), kLargestAlignment));
    size_ = view.size;
    data_ = view.data;
    bytesDone_ = view.size;
    offset_ = 0;
    return true;
}

void* FileBuffer::Allocate(qel::fnd::IAllocator* allocator, uint64_t size, int32_t alignment) {
    FreeData();
    const int64_t wide = alignment;
    const uint64_t step = wide < 0 ? static_cast<uint64_t>(-wide) : static_cast<uint64_t>(wide == 0 ? 1 : wide);
    const uint64_t rounded = size + (step - size % step) % step;
    void* block = allocator != nullptr && rounded >= size ? allocator->Alloc(rounded, alignment) : nullptr;
    if (block == nullptr) {
        dataAllocator_ = nullptr;
        alignment_ = 0;
        size_ = 0;
        return nullptr;
    }
    dataAllocator_ = allocator;
    alignment_ = static_cast<uint32_t>(step);
    size_ = rounded;
    data_ = block;
    return block;
}

uint64_t FileBuffer::Read(FileReader* reader, uint64_t size) {
    offset_ = 0;
    bytesDone_ = 0;
    if (data_ == nullptr || reader == nullptr || size > size_) {
        return 0;
    }
    bytesDone_ = reader->Read(FileReadRequest{data_, 0, size, tag_, 0});
    return bytesDone_;
}

uint64_t FileBuffer::ReadAt(FileReader* reader, uint64_t bufferOffset, int64_t fileOffset,
                            uint64_t size, uint64_t userWord) {
    offset_ = bufferOffset;
    bytesDone_ = 0;
    if (data_ == nullptr || reader == nullptr || bufferOffset > size_ || size > size_ - bufferOffset) {
        return 0;
    }
    bytesDone_ = reader->Read(
        FileReadRequest{static_cast<uint8_t*>(data_) + bufferOffset, fileOffset, size, tag_, userWord});
    return bytesDone_;
}

uint64_t FileBuffer::CopyFrom(const void* source, uint64_t size) {
    offset_ = 0;
    bytesDone_ = 0;
    if (data_ == nullptr || size > size_) {
        return 0;
    }
    std::memcpy(data_, source, size);
    bytesDone_ = size;
    return size;
}

void FileBuffer::Reset() {
    FreeData();
    dataAllocator_ = nullptr;
    name_.Assign(nullptr);
    path_.SetText("");
    tag_ = 0;
    alignment_ = 0;
    size_ = 0;
    bytesDone_ = 0;
    offset_ = 0;
    compression_ = 0;
}

}  // namespace rk::fnd
