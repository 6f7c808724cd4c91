#pragma once
#include <cstdint>

#include "platform/os/file.h"
#include "src/system/thread_obj.h"

namespace File {

// Folder under which path modes 0 and 1 open their files.
constexpr const char* kImageRoot = "./image/x64/raw/";
constexpr uint32_t kPathCapacity = 261;
// Path modes 0 and 1 read below the image root; any other mode opens the path as given.
constexpr uint32_t kPathAsGiven = 2;

class FileResultInterface {
public:
    virtual ~FileResultInterface() = default;
    [[nodiscard]] virtual bool IsSuccess() const = 0;
};

// The error number of the last open (0 = success).
class FileResult final : public FileResultInterface {
public:
    [[nodiscard]] bool IsSuccess() const override { return code == 0; }
    int32_t code = 0;
};

class FileInputStreamInterface {
public:
    virtual ~FileInputStreamInterface() = default;
    virtual const FileResult& Open(const char* path) = 0;
    virtual bool OpenAndGetResultCode(const char* path) = 0;
    virtual void Close() = 0;
    virtual uint64_t Read(void* buffer, uint64_t size) = 0;
    virtual void ReadAsync(void* buffer, uint64_t size) = 0;
    [[nodiscard]] virtual bool IsReadBusy() const = 0;
    virtual bool Seek(uint32_t offset, int32_t origin) = 0;
    [[nodiscard]] virtual int32_t Tell() const = 0;
    virtual bool Skip(uint32_t offset) = 0;
    [[nodiscard]] virtual int64_t GetSize() const = 0;
    virtual void StopWorker() = 0;
    [[nodiscard]] virtual uint32_t IsOpened() const = 0;
    [[nodiscard]] virtual uint32_t GetPathMode() const = 0;
    [[nodiscard]] virtual const FileResult& GetResult() const = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
};

class FileInputStream;

// The stream's background reader: one read per run, then the thread ends.
class FileReadAsyncObj final : public Thread::ThreadObj {
public:
    explicit FileReadAsyncObj(FileInputStream* owner) : owner_(owner) {}
    ~FileReadAsyncObj() override { Destroy(); }

    void* readBuffer = nullptr;
    uint64_t readSize = 0;
    uint64_t bytesRead = 0;

protected:
    void Run() override;

private:
    FileInputStream* owner_;
};

// A binary input stream over a file. Every blocking call (open, read, close) is announced to
// the sub-thread main loop, so that a loading screen keeps its frame going meanwhile.
class FileInputStream final : public FileInputStreamInterface {
public:
    explicit FileInputStream(uint32_t pathMode);
    ~FileInputStream() override;
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;

    // Closes what was open, then opens the path (under the image folder for path modes 0
    // and 1); the result's code is the system's error number.
    const FileResult& Open(const char* path) override;
    bool OpenAndGetResultCode(const char* path) override;
    void Close() override;
    // size when the whole block was read, 0 otherwise (also for a short read at the end).
    uint64_t Read(void* buffer, uint64_t size) override;
    // Reads on the worker thread; the count lands in GetAsyncBytesRead once IsReadBusy is false.
    void ReadAsync(void* buffer, uint64_t size) override;
    [[nodiscard]] bool IsReadBusy() const override { return worker_.IsBusy(); }
    // Origin 0 start, 1 current, 2 end.
    bool Seek(uint32_t offset, int32_t origin) override;
    [[nodiscard]] int32_t Tell() const override { return static_cast<int32_t>(position_); }
    bool Skip(uint32_t offset) override { return Seek(offset, 1); }
    [[nodiscard]] int64_t GetSize() const override { return fileSize_; }
    void StopWorker() override;
    [[nodiscard]] uint32_t IsOpened() const override { return opened_; }
    [[nodiscard]] uint32_t GetPathMode() const override { return pathMode_; }
    [[nodiscard]] const FileResult& GetResult() const override { return result_; }
    [[nodiscard]] bool IsOpen() const override { return file_ != platform::os::kInvalidFileHandle; }

    [[nodiscard]] uint64_t GetAsyncBytesRead() const { return worker_.bytesRead; }
    [[nodiscard]] const char16_t* GetWidePath() const { return widePath_; }

private:
    void CloseFile();

    FileReadAsyncObj worker_;
    platform::os::FileHandle file_ = platform::os::kInvalidFileHandle;
    FileResult result_;
    char16_t widePath_[kPathCapacity] = {};
    uint64_t position_ = 0;
    uint32_t opened_ = 0;
    uint32_t pathMode_;
    int64_t fileSize_ = 0;
};

// Builds the full path of a legacy path mode into a buffer of kPathCapacity bytes.
void BuildPath(char (&out)[kPathCapacity], const char* path, uint32_t pathMode);

}  // namespace File
