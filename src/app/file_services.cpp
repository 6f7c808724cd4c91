#include "src/app/file_services.h"

#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/load/file_loader.h"
#include "engine/resource/load/file_system_customize_app_module.h"
#include "engine/resource/loader/resource_loader_list.h"
#include "engine/resource/resource/resource_manager.h"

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

void FileServices::InitializeResourceManager() {
    if (rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance()) {
        manager->CreateTables();
        manager->SetupDefaultExtensions();
    }
}

bool FileServices::HasLoaderList() { return rk::fnd::ResourceLoaderList::GetInstance() != nullptr; }

void FileServices::UpdateLoaders() {
    if (rk::fnd::ResourceLoaderList* list = rk::fnd::ResourceLoaderList::GetInstance()) {
        list->UpdateAll();
    }
}

void FileServices::CancelAndFinishLoaders() {
    if (rk::fnd::ResourceLoaderList* list = rk::fnd::ResourceLoaderList::GetInstance()) {
        list->CancelAll();
        list->FinishAll();
    }
}

void FileServices::CollectGarbage() {
    if (rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance()) {
        manager->CollectGarbage();
    }
}

void FileServices::StartFileLoader(rk::fw::Application* application) {
    if (rk::fnd::FileLoader* loader = rk::fnd::FileLoader::GetInstance()) {
        loader->Initialize(rk::fnd::FileSystemCustomizeAppModule::FindLoaderSetup(application));
    }
}

void FileServices::ShutdownFileLoader() {
    if (rk::fnd::FileLoader* loader = rk::fnd::FileLoader::GetInstance()) {
        loader->Shutdown();
    }
}

void FileServices::Install() {
    static FileServices services;
    rk::fw::GetFrameworkServices().resource = &services;
}

}  // namespace app
