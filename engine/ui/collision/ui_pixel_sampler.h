#pragma once
#include <array>
#include <cstdint>

namespace platform::gpu {
class ShaderResourceView;
}

namespace rk::ui {

// The collision world's texel reader, shared by every pixel-accurate shape. It reads the
// texel from the pixels the texture's resource keeps in memory (a device without a GPU keeps
// all of them), so a hit test costs no draw and no wait on the GPU.
class UIPixelSampleShader {
public:
    // The texel at texture coordinate (u, v) (0 to 1 across mip 0, clamped to the edge) as
    // four 0-to-1 floats; false when the texture keeps no readable 8-bit RGBA or BGRA pixels.
    [[nodiscard]] bool ReadTexel(const platform::gpu::ShaderResourceView& texture, float u, float v,
                                 std::array<float, 4>* colour) const;
};

// One shape's sampling state. An answer reports the texel asked for on the previous sample,
// as a read-back of last frame's pixel would; the first sample after a reset reports zero.
class UIPixelSampler {
public:
    // The colour of the previous request (zero after a reset), then reads this one for the
    // next sample. False when this texture's pixels cannot be read: there is no answer then.
    bool Sample(const UIPixelSampleShader& shader, const platform::gpu::ShaderResourceView& texture, float u, float v,
                std::array<float, 4>* colour);
    void Reset();
    [[nodiscard]] const std::array<float, 4>& GetLastColour() const { return last_; }

private:
    std::array<float, 4> last_{};
    bool firstRead_ = true;
};

}  // namespace rk::ui
