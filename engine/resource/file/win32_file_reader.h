#pragma once
#include <cstdint>

#include "engine/resource/file/file_reader.h"
#include "platform/os/file.h"

namespace rk::fnd {

// A reader over a file of the machine, made by the file access object. It owns its handle;
// dropping the last reference closes it. Its size is the one the file had when it was opened.
class Win32FileReader final : public FileReader {
public:
    Win32FileReader(qel::fnd::IAllocator* allocator, platform::os::FileHandle handle, uint64_t size)
        : FileReader(allocator), handle_(handle), size_(size) {}
    ~Win32FileReader() override { Close(); }

    using FileReader::Read;
    // A non-negative offset moves the position there first; -1 reads on from where the last
    // read ended. The position advances by the bytes read.
    uint64_t Read(void* buffer, int64_t offset, uint64_t size) override;
    [[nodiscard]] bool IsOpen() const override {
        return handle_ != platform::os::kInvalidFileHandle;
    }
    [[nodiscard]] bool MapView(uint64_t offset, uint64_t size, platform::os::FileView* view) override;
    void Close() override;
    [[nodiscard]] uint64_t GetSize() const override;
    [[nodiscard]] uint64_t GetPosition() const override { return position_; }

private:
    platform::os::FileHandle handle_;
    uint64_t size_;
    uint64_t position_ = 0;
};

}  // namespace rk::fnd
