#include "engine/sound/sound_file_read_stream.h"

#include <algorithm>

#include "engine/sound/sound_file_system.h"

namespace rk::snd {

SoundFileReadStream::SoundFileReadStream(qel::fnd::IAllocator* allocator, const char* path, SoundFileSystem* fileSystem)
    : fnd::FileReader(allocator), path_(path != nullptr ? path : ""), fileSystem_(fileSystem) {
    if (fileSystem_ != nullptr) fileSystem_->AddRef();
    if (fileSystem_ != nullptr && file_.Open(*fileSystem_->GetBinder(), path_.c_str())) {
        size_ = std::max<int64_t>(0, file_.GetSize());
    }
}

SoundFileReadStream::~SoundFileReadStream() {
    file_.Close();
    if (fileSystem_ != nullptr) fileSystem_->Release();
}

uint64_t SoundFileReadStream::Read(void* buffer, int64_t offset, uint64_t size) {
    if (!file_.IsOpen()) return 0;
    if (offset >= 0) {
        if (!file_.Seek(offset)) return 0;
        position_ = offset;
    }
    const int64_t read = file_.Read(buffer, static_cast<int64_t>(std::min<uint64_t>(size, INT64_MAX)));
    if (read <= 0) return 0;
    position_ += read;
    return static_cast<uint64_t>(read);
}

}  // namespace rk::snd
