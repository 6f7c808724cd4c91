#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/ui/render/orvanite_vertex.h"
#include "platform/gpu/gpu_object.h"

namespace platform::gpu {
class Device;
}

namespace rk::ui {

// The 2D programs' constant blocks, laid out as the programs declare them (std140).
struct OrvaniteVertexConstants {
    float screenSize[4];
    float world[16];
    float view[16];
    float projection[16];
};
static_assert(sizeof(OrvaniteVertexConstants) == 208);

struct OrvanitePixelConstants {
    float texColorOffset[4];
    float maskCoeff[4];
    float texSizes[4];
    float texCoords[8];
    float userParams[4];
};
static_assert(sizeof(OrvanitePixelConstants) == 96);

// One vertex program with one pixel program; the pixel program has four variants by the
// mask switches (none, write, read, both).
struct OrvanitePipeline {
    platform::gpu::Shader* vertex = nullptr;
    std::array<platform::gpu::Shader*, 4> pixel{};

    [[nodiscard]] bool IsReady() const;
    [[nodiscard]] platform::gpu::Shader* PixelVariant(bool readMask, bool writeMask) const {
        return pixel[(writeMask ? 1u : 0u) | (readMask ? 2u : 0u)];
    }
};

// Everything the layout renderer draws with, made once on the device: the vertex layout,
// the 2 vertex and 16 pixel programs and their 32 pipelines, the quad index list, the
// streaming vertex buffer, the constant blocks, the blend, sampler and raster states.
class OrvaniteShaderSet {
public:
    static constexpr uint32_t kVertexProgramCount = 2;
    static constexpr uint32_t kPixelProgramCount = 16;
    static constexpr uint32_t kBlendModeCount = 6;
    // Samplers by filter (point, linear) and the address modes of u and v (clamp, wrap, mirror).
    static constexpr uint32_t kAddressModeCount = 3;
    static constexpr uint32_t kSamplerCount = 2 * kAddressModeCount * kAddressModeCount;

    // Pixel programs by their place in the table.
    static constexpr uint32_t kProgramColor = 5;
    static constexpr uint32_t kProgramMultiplyFirst = 6;
    static constexpr uint32_t kProgramText = 12;
    static constexpr uint32_t kProgramTextGreen = 13;
    static constexpr uint32_t kProgramTextTexture = 14;
    static constexpr uint32_t kProgramTextDeco = 15;

    OrvaniteShaderSet() = default;
    ~OrvaniteShaderSet();
    OrvaniteShaderSet(const OrvaniteShaderSet&) = delete;
    OrvaniteShaderSet& operator=(const OrvaniteShaderSet&) = delete;

    // Builds everything on `device`, replacing what an earlier call made. False when any
    // program or object could not be made (the set then draws nothing).
    bool Create(platform::gpu::Device* device);
    void Release();
    [[nodiscard]] bool IsReady() const { return ready_; }

    // Null for a vertex program other than 0 and 1 or a pixel program outside 0 to 15.
    [[nodiscard]] const OrvanitePipeline* GetPipeline(uint32_t vertexProgram, uint32_t pixelProgram) const;

    // The four mask variants of a pixel program whose arithmetic is `shade`, a GLSL function
    // `vec4 Shade(vec4 c0, vec4 c1)` over the built-in programs' inputs, textures and
    // constants (g_UserParams among them). False, with nothing kept, when one fails.
    static bool CompilePixelProgram(platform::gpu::Device* device, std::string_view shade,
                                    std::array<platform::gpu::Shader*, 4>* out);
    [[nodiscard]] platform::gpu::InputLayout* GetInputLayout() const { return layout_; }
    [[nodiscard]] platform::gpu::Buffer* GetIndexBuffer() const { return indexBuffer_; }
    // Vertices of up to kOrvaniteQuadsPerDraw quads, and of up to kOrvaniteQuadsPerBatch.
    [[nodiscard]] platform::gpu::Buffer* GetVertexBuffer() const { return vertexBuffer_; }
    [[nodiscard]] platform::gpu::Buffer* GetBatchVertexBuffer() const { return batchVertexBuffer_; }
    // Storage for kOrvaniteVerticesPerBatch vertices, lent to one renderer at a time (they
    // nest, as a decorated text's does, and may draw on several threads); null when all
    // are lent. Made once, with the set's first buffers.
    [[nodiscard]] OrvaniteVertex* LendBatchStorage() const;
    void ReturnBatchStorage(OrvaniteVertex* storage) const;
    [[nodiscard]] platform::gpu::Buffer* GetVertexConstants() const { return vertexConstants_; }
    [[nodiscard]] platform::gpu::Buffer* GetPixelConstants() const { return pixelConstants_; }
    // Blend mode 0 to 5; null (blending off) for 6 and above.
    [[nodiscard]] platform::gpu::BlendState* GetBlendState(uint32_t mode) const {
        return mode < kBlendModeCount ? blends_[mode] : noBlend_;
    }
    [[nodiscard]] platform::gpu::SamplerState* GetSampler(bool linear, uint32_t addressU, uint32_t addressV) const;
    [[nodiscard]] platform::gpu::SamplerState* GetMaskSampler() const { return maskSampler_; }
    [[nodiscard]] platform::gpu::RasterizerState* GetRasterizer() const { return rasterizer_; }
    // The same with the scissor test on.
    [[nodiscard]] platform::gpu::RasterizerState* GetScissorRasterizer() const { return scissorRasterizer_; }

private:
    bool CreatePrograms(platform::gpu::Device* device);
    bool CreateBuffers(platform::gpu::Device* device);
    bool CreateStates(platform::gpu::Device* device);

    bool ready_ = false;
    platform::gpu::InputLayout* layout_ = nullptr;
    std::array<platform::gpu::Shader*, kVertexProgramCount> vertexPrograms_{};
    std::array<std::array<platform::gpu::Shader*, 4>, kPixelProgramCount> pixelPrograms_{};
    std::array<std::array<OrvanitePipeline, kPixelProgramCount>, kVertexProgramCount> pipelines_{};
    platform::gpu::Buffer* indexBuffer_ = nullptr;
    platform::gpu::Buffer* vertexBuffer_ = nullptr;
    platform::gpu::Buffer* batchVertexBuffer_ = nullptr;
    static constexpr size_t kBatchStorageCount = 2;
    std::array<std::unique_ptr<OrvaniteVertex[]>, kBatchStorageCount> batchStorage_;
    mutable std::mutex batchStorageLock_;
    mutable std::array<bool, kBatchStorageCount> batchStorageLent_{};
    platform::gpu::Buffer* vertexConstants_ = nullptr;
    platform::gpu::Buffer* pixelConstants_ = nullptr;
    std::array<platform::gpu::BlendState*, kBlendModeCount> blends_{};
    platform::gpu::BlendState* noBlend_ = nullptr;
    std::array<platform::gpu::SamplerState*, kSamplerCount> samplers_{};
    platform::gpu::SamplerState* maskSampler_ = nullptr;
    platform::gpu::RasterizerState* rasterizer_ = nullptr;
    platform::gpu::RasterizerState* scissorRasterizer_ = nullptr;
};

}  // namespace rk::ui
