#pragma once
#include <cstdint>

#include "engine/resource/file/file_device.h"
#include "platform/os/critical_section.h"

namespace rk::fnd {

class Win32FileAccess;

// The device of scheme "nvme:", the attachment point of a direct-storage reading path. This
// machine has none: the device declares itself unusable, opens nothing and answers every
// query negatively, so the loader never starts a worker for it.
class NvmeFileDevice : public FileDevice::FileDeviceBase {
public:
    static constexpr uint32_t kNoBatch = 0xFFFFFFFFu;
    static constexpr uint32_t kBatchFailed = 2;

    static const FileDeviceClass ClassRecord;

    NvmeFileDevice(qel::fnd::IAllocator* allocator, Win32FileAccess* fileAccess);

    [[nodiscard]] const FileDeviceClass* GetClass() const override { return &ClassRecord; }

    // Whether the loader should start a worker for this device.
    [[nodiscard]] virtual bool IsUsable() const { return false; }

    // The batch protocol of the device's worker: a token, a failure query that marks the
    // batch's commands unsuccessful, and the end of the batch.
    [[nodiscard]] virtual uint32_t BeginBatch() { return kNoBatch; }
    [[nodiscard]] virtual uint32_t HasBatchFailed() { return kBatchFailed; }
    [[nodiscard]] virtual uint32_t QueryState() { return kBatchFailed; }
    virtual bool EndBatch(uint32_t token) { (void)token; return false; }
    virtual void Notify() {}
    [[nodiscard]] virtual void* QueryHandle() { return nullptr; }
    [[nodiscard]] virtual bool QueryFlag() { return false; }

    using FileDevice::CreateDirectory;
    using FileDevice::Delete;
    using FileDevice::EnumerateDirectory;
    using FileDevice::IsDirectory;
    using FileDevice::IsFile;
    using FileDevice::OpenRead;
    using FileDevice::OpenWrite;
    using FileDevice::Rename;

    [[nodiscard]] FileReader* OpenRead(const char* path) override { (void)path; return nullptr; }
    [[nodiscard]] FileWriter* OpenWrite(const char* path) override { (void)path; return nullptr; }
    bool EnumerateDirectory(const char* path, DirectoryList* entries) override {
        (void)path;
        (void)entries;
        return false;
    }
    bool CreateDirectory(const char* path) override { (void)path; return false; }
    bool Delete(const char* path) override { (void)path; return false; }
    bool Rename(const char* from, const char* to) override {
        (void)from;
        (void)to;
        return false;
    }
    [[nodiscard]] bool IsFile(const char* path) override { (void)path; return false; }
    [[nodiscard]] bool IsDirectory(const char* path) override { (void)path; return false; }

    [[nodiscard]] Win32FileAccess* GetFileAccess() const { return fileAccess_; }

protected:
    ~NvmeFileDevice() override = default;

private:
    Win32FileAccess* fileAccess_;  // the file system's; not counted by the device
    // Kept for a real direct-storage path; nothing here enters it.
    [[maybe_unused]] platform::os::CriticalSection lock_;
};

}  // namespace rk::fnd
