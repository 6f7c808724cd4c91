#pragma once
#include <cstdint>
#include <utility>

#include "engine/render/gfx/resource/res_data_block.h"

namespace rk::gfnd {

class ResTexture;

// Vertex animation data: its frame range and the two textures it names (positions and
// normals), held while it lives.
class ResVertexAnimationTexture final : public ResDataBlock {
public:
    static const DataBlockRule kRule;
    static constexpr uint64_t kFirstNameAt = 8;
    static constexpr uint64_t kSecondNameAt = 16;
    static constexpr uint64_t kFrameStartAt = 28;
    static constexpr uint64_t kFrameEndAt = 32;

    explicit ResVertexAnimationTexture(qel::fnd::IAllocator* allocator) : ResDataBlock(allocator, kRule) {}
    ~ResVertexAnimationTexture() override;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    // Finds the two named textures among the load's resources and holds the ones found.
    void ResolveReferences(fnd::ResourceResolver* resolver) override;

    // (start, end) of the animation's frames; (0, 1) without data or for an empty range.
    [[nodiscard]] std::pair<float, float> GetFrameRange() const;
    [[nodiscard]] ResTexture* GetTexture(uint32_t index) const { return index < 2 ? textures_[index] : nullptr; }

private:
    ResTexture* textures_[2] = {};
};

}  // namespace rk::gfnd
