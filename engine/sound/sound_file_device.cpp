#include "engine/sound/sound_file_device.h"

#include <cstring>

#include "engine/sound/sound_file_read_stream.h"
#include "engine/sound/sound_file_system.h"

namespace rk::snd {
namespace {

// The file system hands the text form the whole URI; the kit looks up the path after the
// scheme.
const char* PathOf(const char* path) {
    if (path == nullptr) return "";
    const size_t length = std::strlen(SoundFileDevice::kScheme);
    return std::strncmp(path, SoundFileDevice::kScheme, length) == 0 ? path + length : path;
}

}  // namespace

SoundFileDevice::SoundFileDevice(qel::fnd::IAllocator* allocator, SoundFileSystem* fileSystem)
    : FileDeviceBase(allocator), allocator_(allocator), fileSystem_(fileSystem) {
    if (fileSystem_ != nullptr) fileSystem_->AddRef();
}

SoundFileDevice::~SoundFileDevice() {
    if (fileSystem_ != nullptr) fileSystem_->Release();
}

bool SoundFileDevice::IsAvailable(const char* /*path*/) {
    if (fileSystem_ == nullptr) return false;
    uint32_t used = 0;
    uint32_t peak = 0;
    uint32_t room = 0;
    fileSystem_->GetBinder()->GetLoaderCounts(&used, &peak, &room);
    return used + 1 <= room;
}

fnd::FileReader* SoundFileDevice::OpenRead(const char* path) {
    auto* stream = new (allocator_) SoundFileReadStream(allocator_, PathOf(path), fileSystem_);
    if (stream != nullptr) stream->AddRef();  // the caller's reference
    return stream;
}

fnd::FileWriter* SoundFileDevice::OpenWrite(const char* /*path*/) { return nullptr; }
bool SoundFileDevice::EnumerateDirectory(const char* /*path*/, DirectoryList* /*entries*/) { return false; }
bool SoundFileDevice::CreateDirectory(const char* /*path*/) { return false; }
bool SoundFileDevice::Delete(const char* /*path*/) { return false; }
bool SoundFileDevice::Rename(const char* /*from*/, const char* /*to*/) { return false; }

bool SoundFileDevice::IsFile(const char* path) { return fileSystem_ != nullptr && fileSystem_->FileExists(PathOf(path)); }

bool SoundFileDevice::IsDirectory(const char* /*path*/) { return false; }

}  // namespace rk::snd
