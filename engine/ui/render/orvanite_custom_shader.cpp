#include "engine/ui/render/orvanite_custom_shader.h"

#include "engine/ui/render/orvanite_shader_library.h"

namespace rk::ui {

bool OrvaniteCustomShader::Setup(const OrvaniteShaderSet& shaders, const OrvaniteShaderLibrary& library,
                                 std::string_view vertexName, std::string_view pixelName,
                                 const std::array<float, 4>& params) {
    (void)vertexName;
    ready_ = false;
    pipelines_ = {};
    const OrvaniteShaderLibrary::PixelVariants* pixel = library.FindPixelProgram(pixelName);
    if (pixel == nullptr) return false;
    for (uint32_t set = kPipeline2D; set <= kPipeline3D; ++set) {
        const OrvanitePipeline* builtIn = shaders.GetPipeline(set, OrvaniteShaderSet::kProgramColor);
        if (builtIn == nullptr || builtIn->vertex == nullptr) return false;
        pipelines_[set] = {builtIn->vertex, *pixel};
    }
    params_ = params;
    ready_ = true;
    return true;
}

const OrvanitePipeline* OrvaniteCustomShader::GetPipeline(uint32_t set) const {
    return ready_ && set <= kPipeline3D ? &pipelines_[set] : nullptr;
}

}  // namespace rk::ui
