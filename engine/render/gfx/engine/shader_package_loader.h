#pragma once
#include <cstdint>
#include <string>

#include "engine/core/memory/allocator.h"

namespace rk::fnd {
class Packfile;
}

namespace rk::gfx {

// Loads the renderer's resource package ("<name>.pac", the graphics context's package name,
// "shader" by default) from a folder of the machine into the resource manager, whose
// listeners then take what they watch for: the engine's default textures and shader lists.
// The loader holds the package until Unload, which lets it go while the rendering device
// still lives (its textures are device objects).
class ShaderPackageLoader {
public:
    enum class Result : uint8_t {
        kLoaded,
        kNoResourceSystem,  // no resource manager, file system or package table
        kMissing,           // no such file
        kDamaged,           // the file is not a pack or holds nothing
    };

    ShaderPackageLoader() = default;
    ~ShaderPackageLoader() { Unload(); }
    ShaderPackageLoader(const ShaderPackageLoader&) = delete;
    ShaderPackageLoader& operator=(const ShaderPackageLoader&) = delete;

    // Replaces a package loaded before. On failure `error` says what went wrong and nothing
    // reaches the resource manager: the renderer keeps what it had (without the package
    // the passes that read the default textures draw without them).
    Result Load(qel::fnd::IAllocator* allocator, const std::string& folder, const char* name, std::string* error);
    // Lets go of the package and has the resource manager unload it now.
    void Unload();

    [[nodiscard]] fnd::Packfile* GetPackage() const { return package_; }
    // Textures of the package the rendering device refused (they bind nothing).
    [[nodiscard]] uint32_t GetRefusedTextureCount() const { return refusedTextures_; }

private:
    fnd::Packfile* package_ = nullptr;
    uint32_t refusedTextures_ = 0;
};

}  // namespace rk::gfx
