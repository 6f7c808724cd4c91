#include "engine/render/gfx/engine/shader_package_loader.h"

#include <filesystem>
#include <system_error>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_table.h"

namespace rk::gfx {
namespace {

// The file system's device for paths of the machine as they are written.
constexpr const char* kShaderPackageHostScheme = "host:";
constexpr const char* kShaderPackageExtension = ".pac";

fnd::ResourceTable* FindPackageTable() {
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    return manager != nullptr ? manager->GetResourceTable(fnd::Packfile::GetTypeInfo()) : nullptr;
}

uint32_t CountRefusedTextures(const fnd::Packfile& package) {
    const fnd::ResourceTypeInfo* type = gfnd::ResTexture::GetTypeInfo();
    uint32_t refused = 0;
    for (int32_t i = 0; i < package.GetResourceCount(type); ++i) {
        const auto* texture = static_cast<const gfnd::ResTexture*>(package.GetResourceAt(type, i));
        if (texture != nullptr && texture->GetTexture() == nullptr) ++refused;
    }
    return refused;
}

// Unloads and lets go of a package no resource table holds.
void DropUnlistedPackage(fnd::Packfile* package) {
    package->OnUnload(package->GetData(), package->GetSize());
    package->Release();
}

}  // namespace

ShaderPackageLoader::Result ShaderPackageLoader::Load(qel::fnd::IAllocator* allocator, const std::string& folder,
                                                      const char* name, std::string* error) {
    Unload();
    std::string ignored;
    std::string& message = error != nullptr ? *error : ignored;
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    if (allocator == nullptr || name == nullptr || *name == '\0' || FindPackageTable() == nullptr ||
        fnd::FileSystem::GetInstance() == nullptr) {
        message = "there is no resource system to load the shader package into";
        return Result::kNoResourceSystem;
    }
    const std::filesystem::path file = std::filesystem::path(folder) / (std::string(name) + kShaderPackageExtension);
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        message = "the shader package " + file.string() + " does not exist";
        return Result::kMissing;
    }
    const std::string path = kShaderPackageHostScheme + file.string();
    fnd::ManagedResource* loaded = fnd::LoadPackfileNow(allocator, path.c_str(), name, fnd::Packfile::GetTypeInfo());
    if (loaded == nullptr) {
        message = "the shader package " + file.string() + " cannot be read";
        return Result::kDamaged;
    }
    loaded->AddRef();
    auto* package = static_cast<fnd::Packfile*>(loaded);
    // A file that is no pack loads as an empty one: nothing would be bound from it.
    if (package->GetContainedResourceCount() == 0) {
        DropUnlistedPackage(package);
        message = "the shader package " + file.string() + " is damaged or holds nothing";
        return Result::kDamaged;
    }
    refusedTextures_ = CountRefusedTextures(*package);
    package_ = package;
    // The manager's table takes its own reference and tells the listeners.
    manager->AddResource(package, fnd::Packfile::GetTypeInfo());
    return Result::kLoaded;
}

void ShaderPackageLoader::Unload() {
    refusedTextures_ = 0;
    if (package_ == nullptr) return;
    fnd::Packfile* package = package_;
    package_ = nullptr;
    fnd::ResourceTable* table = FindPackageTable();
    if (table == nullptr) {
        // The manager went first and its table let go of the package: ours is the last hold.
        DropUnlistedPackage(package);
        return;
    }
    package->Release();
    table->CollectGarbage();
}

}  // namespace rk::gfx
