#include "src/system/file/file_input_stream.h"

#include <cerrno>
#include <cstdio>

#include "src/system/app_string.h"
#include "src/system/sub_thread_main_loop.h"

namespace File {
namespace {

// One blocking call announced to the sub-thread main loop.
class BlockingSection {
public:
    BlockingSection() : handle_(SubThreadMainLoop::Request(0)) {}
    ~BlockingSection() { SubThreadMainLoop::Release(handle_); }
    BlockingSection(const BlockingSection&) = delete;
    BlockingSection& operator=(const BlockingSection&) = delete;

private:
    uint32_t handle_;
};

constexpr int32_t kFallbackOpenError = ENOENT;

}  // namespace

void BuildPath(char (&out)[kPathCapacity], const char* path, uint32_t pathMode) {
    if (pathMode == 0 || pathMode == 1) {
        std::snprintf(out, sizeof(out), "%s/%s", kImageRoot, path);
    } else {
        std::snprintf(out, sizeof(out), "%s", path);
    }
}

void FileReadAsyncObj::Run() {
    bytesRead = owner_->Read(readBuffer, readSize);
    RequestExit();
}

FileInputStream::FileInputStream(uint32_t pathMode) : worker_(this), pathMode_(pathMode) {}

FileInputStream::~FileInputStream() {
    StopWorker();
    if (opened_ != 0) CloseFile();
}

const FileResult& FileInputStream::Open(const char* path) {
    Close();
    char fullPath[kPathCapacity];
    BuildPath(fullPath, path != nullptr ? path : "", pathMode_);
    // The system keeps its names in UTF-16 (never more units than the bytes of the path).
    NarrowToWide(widePath_, kPathCapacity, fullPath);
    position_ = 0;
    char nativePath[kPathCapacity * 3];
    WideToMultiByte(nativePath, sizeof(nativePath), widePath_);
    {
        BlockingSection section;
        errno = 0;
        file_ = platform::os::OpenFileForRead(nativePath);
        result_.code = file_ != platform::os::kInvalidFileHandle ? 0 : (errno != 0 ? errno : kFallbackOpenError);
    }
    if (file_ != platform::os::kInvalidFileHandle) {
        uint64_t size = 0;
        platform::os::GetFileSize(file_, &size);
        fileSize_ = static_cast<int64_t>(size);
        opened_ = 1;
    }
    return result_;
}

bool FileInputStream::OpenAndGetResultCode(const char* path) { return Open(path).IsSuccess(); }

void FileInputStream::Close() {
    StopWorker();
    if (opened_ != 0) CloseFile();
}

void FileInputStream::CloseFile() {
    {
        BlockingSection section;
        platform::os::CloseFile(file_);
    }
    file_ = platform::os::kInvalidFileHandle;
    opened_ = 0;
}

uint64_t FileInputStream::Read(void* buffer, uint64_t size) {
    if (file_ == platform::os::kInvalidFileHandle || buffer == nullptr || size == 0) return 0;
    uint64_t got = 0;
    {
        BlockingSection section;
        platform::os::ReadFileAt(file_, buffer, size, position_, &got);
    }
    position_ += got;
    return got == size ? size : 0;
}

void FileInputStream::ReadAsync(void* buffer, uint64_t size) {
    worker_.readBuffer = buffer;
    worker_.readSize = size;
    worker_.bytesRead = 0;
    worker_.SetPriority(1);
    (void)worker_.CreateAndRunSync();
}

bool FileInputStream::Seek(uint32_t offset, int32_t origin) {
    if (file_ == platform::os::kInvalidFileHandle) return false;
    uint64_t base = 0;
    if (origin == 1) {
        base = position_;
    } else if (origin == 2) {
        base = static_cast<uint64_t>(fileSize_);
    } else if (origin != 0) {
        return false;
    }
    position_ = base + offset;
    return true;
}

// Joins the worker: the stream's memory may go right after.
void FileInputStream::StopWorker() { worker_.Destroy(); }

}  // namespace File
