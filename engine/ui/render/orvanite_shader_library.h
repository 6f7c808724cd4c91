#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/gpu_object.h"

namespace platform::gpu {
class Device;
}

namespace rk::ui {

// The custom pixel programs layouts may name for their casts ("PS_NAME"), each compiled in
// its four mask variants. Holds one reference on every program it keeps.
class OrvaniteShaderLibrary {
public:
    using PixelVariants = std::array<platform::gpu::Shader*, 4>;

    OrvaniteShaderLibrary() = default;
    ~OrvaniteShaderLibrary();
    OrvaniteShaderLibrary(const OrvaniteShaderLibrary&) = delete;
    OrvaniteShaderLibrary& operator=(const OrvaniteShaderLibrary&) = delete;

    // Compiles `shade` (see OrvaniteShaderSet::CompilePixelProgram) under `name`, replacing
    // a program of that name. False, keeping the old one, when it does not compile.
    bool AddPixelProgram(platform::gpu::Device* device, std::string_view name, std::string_view shade);
    // Null for an unknown name.
    [[nodiscard]] const PixelVariants* FindPixelProgram(std::string_view name) const;
    void Release();

private:
    struct Entry {
        std::string name;
        PixelVariants variants{};
    };
    std::vector<Entry> entries_;
};

}  // namespace rk::ui
