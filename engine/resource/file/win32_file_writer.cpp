#include "engine/resource/file/win32_file_writer.h"

namespace rk::fnd {

uint64_t Win32FileWriter::Write(const void* buffer, uint64_t size) {
    uint64_t written = 0;
    if (!IsOpen() || !platform::os::WriteFile(handle_, buffer, size, &written)) {
        return 0;
    }
    return written;
}

void Win32FileWriter::Close() {
    platform::os::CloseFile(handle_);
    handle_ = platform::os::kInvalidFileHandle;
}

}  // namespace rk::fnd
