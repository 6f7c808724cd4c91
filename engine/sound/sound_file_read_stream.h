#pragma once
#include <cstdint>
#include <string>

#include "engine/resource/file/file_reader.h"
#include "platform/audio/kit_binder.h"

namespace rk::snd {

class SoundFileSystem;

// A file read through the kit's file system. A stream whose file did not open reads 0.
class SoundFileReadStream final : public fnd::FileReader {
public:
    SoundFileReadStream(qel::fnd::IAllocator* allocator, const char* path, SoundFileSystem* fileSystem);
    ~SoundFileReadStream() override;

    using FileReader::Read;
    // Offset 0 or more seeks there first; -1 reads on from the current position.
    uint64_t Read(void* buffer, int64_t offset, uint64_t size) override;
    [[nodiscard]] bool IsOpen() const override { return file_.IsOpen(); }
    void Close() override { file_.Close(); }
    [[nodiscard]] uint64_t GetSize() const override { return static_cast<uint64_t>(size_); }
    [[nodiscard]] uint64_t GetPosition() const override { return static_cast<uint64_t>(position_); }
    [[nodiscard]] const char* GetPath() const { return path_.c_str(); }

private:
    std::string path_;
    int64_t size_ = 0;
    int64_t position_ = 0;
    SoundFileSystem* fileSystem_;
    platform::audio::KitFile file_;
};

}  // namespace rk::snd
