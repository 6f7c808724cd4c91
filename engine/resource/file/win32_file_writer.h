#pragma once
#include <cstdint>

#include "engine/resource/file/file_writer.h"
#include "platform/os/file.h"

namespace rk::fnd {

// A writer over a file of the machine, made by the file access object. It owns its handle;
// dropping the last reference closes it.
class Win32FileWriter final : public FileWriter {
public:
    Win32FileWriter(qel::fnd::IAllocator* allocator, platform::os::FileHandle handle)
        : FileWriter(allocator), handle_(handle) {}
    ~Win32FileWriter() override { Close(); }

    // All the bytes, or 0 when they could not all be written.
    uint64_t Write(const void* buffer, uint64_t size) override;
    [[nodiscard]] bool IsOpen() const override {
        return handle_ != platform::os::kInvalidFileHandle;
    }
    void Close() override;

private:
    platform::os::FileHandle handle_;
};

}  // namespace rk::fnd
