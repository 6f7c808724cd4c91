#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "platform/gpu/gpu_object.h"

namespace platform::gpu {
class DeviceContext;
}


namespace rk::gfnd {

// One corner of a screen-space quad as the shared programs read it: a pixel position, a
// colour (red, green, blue, alpha) and a texture coordinate.
struct QuadVertex {
    float x;
    float y;
    uint8_t color[4];
    float u;
    float v;
};
static_assert(sizeof(QuadVertex) == 20);

// The index list of `quads` quads of four corners each (top-left, bottom-left, top-right,
// bottom-right or top-left, top-right, bottom-left, bottom-right): two triangles per quad.
void FillQuadIndices(uint16_t* indices, uint32_t quads);

// The resources every screen-space quad drawer shares: the index list of 256 quads, the
// vertex layout, the debug-primitive and simple-font programs, and the states they draw
// with. Lives in static storage; QuadBatch counts its uses.
class QuadBatchResources final : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kQuadsPerDraw = 256;
    static constexpr uint32_t kVerticesPerDraw = kQuadsPerDraw * 4;
    static constexpr uint32_t kIndicesPerDraw = kQuadsPerDraw * 6;
    // The largest vertex stride a draw accepts: the streaming buffer holds one draw's
    // vertices at this stride.
    static constexpr uint32_t kMaxVertexStride = 64;
    static constexpr uint32_t kProgramCount = 2;

    struct Program {
        platform::gpu::Shader* vertexShader = nullptr;
        platform::gpu::Shader* pixelShader = nullptr;
    };

    // Builds everything on the graphics context's rendering device; what the device
    // refuses (or everything, without a device) stays null and draws nothing.
    QuadBatchResources() noexcept;
    ~QuadBatchResources() override;

    [[nodiscard]] const uint16_t* GetIndices() const { return indices_; }
    [[nodiscard]] const Program& GetProgram(uint32_t index) const { return programs_[index]; }
    [[nodiscard]] bool IsProgramReady(uint32_t index) const;

private:
    friend class QuadBatch;

    void CreatePrograms();
    void CreateBuffersAndStates();

    Program programs_[kProgramCount];
    platform::gpu::InputLayout* layout_ = nullptr;
    platform::gpu::Buffer* indexBuffer_ = nullptr;
    platform::gpu::Buffer* vertexBuffer_ = nullptr;
    platform::gpu::Buffer* constants_ = nullptr;
    platform::gpu::SamplerState* samplers_[2] = {};
    platform::gpu::BlendState* blend_ = nullptr;
    platform::gpu::RasterizerState* rasterizer_ = nullptr;
    uint16_t indices_[kIndicesPerDraw];
};

// A drawer's handle on the shared quad resources. The constructor takes a use; the owner
// gives it back with ReleaseShared (the handle's destructor does not). Uses are counted
// under the graphics context's lock.
class QuadBatch {
public:
    static constexpr int32_t kNoProgram = -1;
    static constexpr int32_t kDebugPrimitiveProgram = 0;
    static constexpr int32_t kSimpleFontProgram = 1;

    // Kind 1 samples textures with point filtering, kind 0 with linear filtering.
    explicit QuadBatch(uint32_t kind = 0);

    // A use without a handle (the framework holds one for the whole run).
    static void AcquireShared();
    // Gives one use back; the last one destroys the shared resources.
    static void ReleaseShared();
    [[nodiscard]] static QuadBatchResources* GetShared();
    [[nodiscard]] static uint32_t GetUseCount();

    // Resets the context's pipeline and sets the full-target viewport of the render size.
    void SetupStates(platform::gpu::DeviceContext* context) const;
    // Draws `vertexCount / 4` quads (a trailing partial quad is left out) from `vertices`,
    // at most 256 per draw call. `screenSize` {width, height} overrides the render size.
    // Program kNoProgram draws nothing; a stride below 20 or above kMaxVertexStride is
    // refused.
    void Draw(int32_t program, platform::gpu::DeviceContext* context,
              platform::gpu::ShaderResourceView* texture, const void* vertices, uint32_t vertexCount,
              uint32_t vertexStride, const int32_t* screenSize) const;

    [[nodiscard]] uint32_t GetKind() const { return kind_; }

private:
    uint32_t kind_;
    QuadBatchResources* shared_;
};

}  // namespace rk::gfnd
