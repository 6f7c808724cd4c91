#include "engine/resource/load/open_file_command.h"

#include "engine/resource/file/file_reader.h"
#include "engine/resource/file/file_system.h"

namespace rk::fnd {

const LoadCommandClass OpenFileCommand::ClassRecord{"OpenFileCommand", &LoadCommand::ClassRecord};

OpenFileCommand::OpenFileCommand(qel::fnd::IAllocator* allocator, const char* path, bool checkExists)
    : LoadCommand(allocator, LoadCommandKind::kIo), checkExists_(checkExists ? 1 : 0), path_(allocator) {
    path_.SetText(path);
}

OpenFileCommand::~OpenFileCommand() {
    if (stream_ != nullptr) {
        stream_->Release();
    }
}

FileReader* OpenFileCommand::TakeStream() {
    FileReader* stream = stream_;
    stream_ = nullptr;
    return stream;
}

void OpenFileCommand::Execute(LoadCommandContext& context) {
    FileSystem* fileSystem = FileSystem::GetInstance();
    if (fileSystem == nullptr || stream_ != nullptr) {
        return;
    }
    if (!fileSystem->IsAvailable(path_)) {
        context.retry = 1;
        return;
    }
    if (checkExists_ != 0 && !fileSystem->IsFile(path_)) {
        return;
    }
    FileReader* stream = fileSystem->OpenRead(path_);
    if (stream != nullptr && stream->IsOpen()) {
        stream_ = stream;
    } else if (stream != nullptr) {
        stream->Release();
    }
}

}  // namespace rk::fnd
