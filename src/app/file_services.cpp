#include "src/app/file_services.h"

#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"

namespace app {

void FileServices::AddSearchRoot(const char* root, int32_t priority) {
    rk::fnd::FileSystem* fileSystem = rk::fnd::FileSystem::GetInstance();
    if (fileSystem != nullptr && fileSystem->GetFileAccess() != nullptr) {
        fileSystem->GetFileAccess()->AddRoot(root, priority);
    }
}

bool FileServices::FileExists(const char* path) {
    rk::fnd::FileSystem* fileSystem = rk::fnd::FileSystem::GetInstance();
    return fileSystem != nullptr && fileSystem->IsFile(path);
}

void FileServices::Install() {
    static FileServices services;
    rk::fw::GetFrameworkServices().resource = &services;
}

}  // namespace app
