#include "engine/ui/collision/ui_pixel_sampler.h"

#include <algorithm>

#include "platform/gpu/gpu_object.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kBytesPerTexel = 4;
constexpr float kByteScale = 1.0f / 255.0f;

bool IsRgba8(gpu::Format format) { return format >= gpu::kFormatR8G8B8A8Typeless && format <= gpu::kFormatR8G8B8A8Sint; }
bool IsBgra8(gpu::Format format) {
    return format == gpu::kFormatB8G8R8A8Unorm || format == gpu::kFormatB8G8R8A8Typeless ||
           format == gpu::kFormatB8G8R8A8UnormSrgb;
}

uint32_t TexelIndex(float coordinate, uint32_t size) {
    const float scaled = std::clamp(coordinate, 0.0f, 1.0f) * static_cast<float>(size);
    return std::min(static_cast<uint32_t>(scaled), size - 1);
}

}  // namespace

bool UIPixelSampleShader::ReadTexel(const gpu::ShaderResourceView& texture, float u, float v,
                                    std::array<float, 4>* colour) const {
    const gpu::Resource* resource = texture.GetResource();
    if (resource == nullptr || resource->GetKind() != gpu::ObjectKind::kTexture) return false;
    const gpu::TextureDesc& desc = static_cast<const gpu::Texture*>(resource)->GetDesc();
    const bool bgra = IsBgra8(desc.format);
    if (!bgra && !IsRgba8(desc.format)) return false;
    if (desc.width == 0 || desc.height == 0) return false;
    const uint64_t rowPitch = uint64_t{desc.width} * kBytesPerTexel;
    if (resource->bytes.size() < rowPitch * desc.height) return false;
    const uint64_t offset = TexelIndex(v, desc.height) * rowPitch + uint64_t{TexelIndex(u, desc.width)} * kBytesPerTexel;
    const uint8_t* texel = resource->bytes.data() + offset;
    const std::array<uint8_t, 4> rgba = bgra ? std::array<uint8_t, 4>{texel[2], texel[1], texel[0], texel[3]}
                                             : std::array<uint8_t, 4>{texel[0], texel[1], texel[2], texel[3]};
    for (size_t i = 0; i < rgba.size(); ++i) (*colour)[i] = static_cast<float>(rgba[i]) * kByteScale;
    return true;
}

bool UIPixelSampler::Sample(const UIPixelSampleShader& shader, const gpu::ShaderResourceView& texture, float u,
                            float v, std::array<float, 4>* colour) {
    std::array<float, 4> read{};
    if (!shader.ReadTexel(texture, u, v, &read)) return false;
    *colour = firstRead_ ? std::array<float, 4>{} : last_;
    last_ = read;
    firstRead_ = false;
    return true;
}

void UIPixelSampler::Reset() {
    last_ = {};
    firstRead_ = true;
}

}  // namespace rk::ui
