#pragma once

#include <array>
#include <string_view>

#include "engine/ui/orvanite/draw_interface.h"
#include "engine/ui/render/orvanite_shader_set.h"

namespace rk::ui {

class OrvaniteShaderLibrary;

// A cast's own pixel program, named in its user data, with four user values the program
// reads as g_UserParams. Without a pipeline the cast draws with its built-in program. The
// shader set and library it was set up from must outlive it.
class OrvaniteCustomShader final : public Orvanite::CastExtension {
public:
    static constexpr uint32_t kPipeline2D = 0;
    static constexpr uint32_t kPipeline3D = 1;

    // Looks the pixel program up by name; a vertex program of our own is not offered, so the
    // 2D and 3D pipelines take the built-in vertex programs whatever `vertexName` says.
    // False (no pipelines) for an unknown pixel program.
    bool Setup(const OrvaniteShaderSet& shaders, const OrvaniteShaderLibrary& library, std::string_view vertexName,
               std::string_view pixelName, const std::array<float, 4>& params);

    // Null when not set up; `set` is 0 (2D) or 1 (3D), anything else gives null.
    [[nodiscard]] const OrvanitePipeline* GetPipeline(uint32_t set) const;
    [[nodiscard]] const std::array<float, 4>& GetUserParams() const { return params_; }
    void SetUserParams(const std::array<float, 4>& params) { params_ = params; }

private:
    std::array<OrvanitePipeline, 2> pipelines_{};
    std::array<float, 4> params_{};
    bool ready_ = false;
};

}  // namespace rk::ui
