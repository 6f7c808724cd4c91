#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"

namespace platform::gpu {
class InputLayout;
class Shader;
}  // namespace platform::gpu

namespace rk::vadrel {

namespace ImplGpu {
class BufferObjectGpu;
class RenderingContextGpu;
class RenderingDeviceGpu;
}  // namespace ImplGpu

// The constant block "cbPrimitive" both primitive programs read: three row-vector
// matrices (a point maps to v x World x View x Proj), the colour the vertex colour is
// multiplied by, the alpha threshold (w) and the colour added in the pixel stage; the
// switches ride in the last block.
struct PrimitiveConstants {
    float world[16];
    float view[16];
    float projection[16];
    float colour[4];
    float alphaThreshold[4];
    float addColour[4];
    uint32_t switches[4];  // texture alpha, alpha threshold, textured, unused
};
static_assert(sizeof(PrimitiveConstants) == 256);

// The extended primitive program set: a plain and a textured program with their vertex
// layouts, and the buffer their constants go through. What the device refuses stays null,
// and draws through such a program do nothing.
class PrimitivePrograms final : public RefCountObject {
public:
    enum Program : uint32_t { kPlain, kTextured, kProgramCount };

    explicit PrimitivePrograms(ImplGpu::RenderingDeviceGpu* device);
    ~PrimitivePrograms() override;
    PrimitivePrograms(const PrimitivePrograms&) = delete;
    PrimitivePrograms& operator=(const PrimitivePrograms&) = delete;

    [[nodiscard]] bool IsReady(Program program) const;
    // Uploads the constants and binds the program with them; false when it is not ready.
    bool Bind(ImplGpu::RenderingContextGpu* context, Program program, const PrimitiveConstants& constants) const;

private:
    struct Stages {
        platform::gpu::Shader* vertex = nullptr;
        platform::gpu::Shader* pixel = nullptr;
        platform::gpu::InputLayout* layout = nullptr;
    };

    Stages programs_[kProgramCount];
    ImplGpu::BufferObjectGpu* constants_ = nullptr;
};

}  // namespace rk::vadrel
