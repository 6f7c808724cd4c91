#include "engine/render/gfx/engine/builtin_shader_library.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::gfx {
namespace {

bool ReadShaderContainerFile(const std::filesystem::path& path, uint64_t size, std::vector<char>* bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes->resize(size);
    file.read(bytes->data(), static_cast<std::streamsize>(size));
    return static_cast<uint64_t>(file.gcount()) == size;
}

}  // namespace

uint32_t BuiltinShaderLibrary::LoadDirectory(const std::string& directory) {
    containers_.clear();
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == kExtension) paths.push_back(it->path());
    }
    if (error) {
        std::fprintf(stderr, "Cannot read the shader folder %s: %s\n", directory.c_str(), error.message().c_str());
        return 0;
    }
    std::sort(paths.begin(), paths.end());
    for (const std::filesystem::path& path : paths) {
        const uint64_t size = std::filesystem::file_size(path, error);
        Container container{path.stem().string(), {}};
        if (error || size == 0 || size > kMaxContainerBytes || !ReadShaderContainerFile(path, size, &container.bytes)) {
            std::fprintf(stderr, "Skipping the shader container %s\n", path.string().c_str());
            error.clear();
            continue;
        }
        containers_.push_back(std::move(container));
    }
    if (containers_.empty()) std::fprintf(stderr, "No shader containers in %s\n", directory.c_str());
    return GetCount();
}

void BuiltinShaderLibrary::RegisterWith(vadrel::RenderManagerBase& manager) const {
    for (const Container& container : containers_) {
        manager.RegisterBuiltinContainer(container.name.c_str(), container.bytes.data(), container.bytes.size());
    }
}

}  // namespace rk::gfx
