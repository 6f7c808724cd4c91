#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/resource/animation_resources.h"

// Every animation reader over the same input, each sampling what it made. The input is
// copied so that a read past its end is caught.
namespace {

template <typename Object>
void FuzzAnimationRelease(Object* object) {
    if (object == nullptr) return;
    object->AddRef();
    object->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rk::vadrel;
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* block = bytes.data();
    float out[MaterialAnimation::kOutputCount] = {};
    if (MaterialAnimation* material = ReadMaterialAnimation(nullptr, block, size)) {
        (void)material->Sample(1.0f, out);
        FuzzAnimationRelease(material);
    }
    if (UvAnimation* uv = ReadUvAnimation(nullptr, block, size)) {
        int32_t hints[UvAnimation::kChannelCount] = {0, 0, 0, 0, 0};
        for (uint32_t e = 0; e < uv->entryCount; ++e) uv->SampleTransform(e, 2.0f, out, hints, nullptr);
        FuzzAnimationRelease(uv);
    }
    if (TexturePatternAnimation* pattern = ReadTexturePatternAnimation(nullptr, block, size)) {
        for (uint32_t e = 0; e < pattern->entryCount; ++e) (void)pattern->SampleIndex(e, 3.0f);
        FuzzAnimationRelease(pattern);
    }
    if (VisibilityAnimation* visibility = ReadVisibilityAnimation(nullptr, block, size)) {
        uint8_t visible = 0;
        for (uint32_t e = 0; e < visibility->entryCount; ++e) visibility->SampleVisible(e, 4.0f, &visible);
        FuzzAnimationRelease(visibility);
    }
    if (CameraAnimation* camera = ReadCameraAnimation(nullptr, block, size)) {
        camera->Scale(2.0f);
        FuzzAnimationRelease(camera);
    }
    if (LightAnimation* light = ReadLightAnimation(nullptr, block, size)) {
        light->Scale(2.0f);
        FuzzAnimationRelease(light);
    }
    FuzzAnimationRelease(ReadMorphAnimation(nullptr, block, size));
    return 0;
}
