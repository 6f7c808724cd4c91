#include "engine/resource/file/win32_file_reader.h"

namespace rk::fnd {

uint64_t Win32FileReader::Read(void* buffer, int64_t offset, uint64_t size) {
    if (!IsOpen()) {
        return 0;
    }
    if (offset >= 0) {
        position_ = static_cast<uint64_t>(offset);
    }
    uint64_t read = 0;
    if (!platform::os::ReadFileAt(handle_, buffer, size, position_, &read)) {
        return 0;
    }
    position_ += read;
    return read;
}

bool Win32FileReader::MapView(uint64_t offset, uint64_t size, platform::os::FileView* view) {
    return IsOpen() && platform::os::MapFileView(handle_, offset, size, view);
}

void Win32FileReader::Close() {
    platform::os::CloseFile(handle_);
    handle_ = platform::os::kInvalidFileHandle;
}

uint64_t Win32FileReader::GetSize() const { return IsOpen() ? size_ : 0; }

}  // namespace rk::fnd
