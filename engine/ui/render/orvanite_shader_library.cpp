#include "engine/ui/render/orvanite_shader_library.h"

#include <algorithm>

#include "engine/ui/render/orvanite_shader_set.h"
#include "platform/gpu/gpu_device.h"

namespace rk::ui {

namespace {

void ReleaseVariants(OrvaniteShaderLibrary::PixelVariants& variants) {
    for (platform::gpu::Shader*& shader : variants) {
        if (shader != nullptr) shader->Release();
        shader = nullptr;
    }
}

}  // namespace

OrvaniteShaderLibrary::~OrvaniteShaderLibrary() { Release(); }

bool OrvaniteShaderLibrary::AddPixelProgram(platform::gpu::Device* device, std::string_view name,
                                            std::string_view shade) {
    PixelVariants variants{};
    if (!OrvaniteShaderSet::CompilePixelProgram(device, shade, &variants)) return false;
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    if (found != entries_.end()) {
        ReleaseVariants(found->variants);
        found->variants = variants;
    } else {
        entries_.push_back({std::string(name), variants});
    }
    return true;
}

const OrvaniteShaderLibrary::PixelVariants* OrvaniteShaderLibrary::FindPixelProgram(std::string_view name) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
    return found != entries_.end() ? &found->variants : nullptr;
}

void OrvaniteShaderLibrary::Release() {
    for (Entry& entry : entries_) ReleaseVariants(entry.variants);
    entries_.clear();
}

}  // namespace rk::ui
