#pragma once
#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {
class PrimitivePrograms;
}

namespace rk::gfx {

class RenderingEngine;

// The two programs debug drawing draws with: the plain one (position and colour) and the
// textured one (position, colour and texture coordinates), made on the rendering engine's
// device.
class DebugPipelineSet final : public vadrel::RefCountObject {
public:
    // Null without a device or memory.
    [[nodiscard]] static DebugPipelineSet* Create(RenderingEngine& engine);
    ~DebugPipelineSet() override;
    DebugPipelineSet(const DebugPipelineSet&) = delete;
    DebugPipelineSet& operator=(const DebugPipelineSet&) = delete;

    [[nodiscard]] const vadrel::PrimitivePrograms* GetPrograms() const { return programs_; }
    // Both programs were made.
    [[nodiscard]] bool IsReady() const;

private:
    explicit DebugPipelineSet(vadrel::PrimitivePrograms* programs) : programs_(programs) {}

    vadrel::PrimitivePrograms* programs_;
};

}  // namespace rk::gfx
