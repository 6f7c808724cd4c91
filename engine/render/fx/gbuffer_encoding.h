#pragma once
#include <cstdint>

namespace rk::vadrel {

// What the G-buffer holds, as the model passes write it and the deferred lighting reads it.
// The lighting shader decodes the same way; these functions are its processor-side mirror,
// used by the tools that write G-buffer pictures and by the checks of the shader.

// Bits of the material flag byte in the alpha of G-buffer target 0.
struct GBufferFlag {
    static constexpr uint32_t kShadingModelMask = 0x07;   // bits 0..2: the shading model id
    static constexpr uint32_t kKeepAddedColour = 0x01;    // bit 0: target 2 stays a colour
    static constexpr uint32_t kSecondDirectPath = 0x04;
    static constexpr uint32_t kShadingParameters = 0x08;  // target 2 .r .g: two shading parameters
    static constexpr uint32_t kAnisotropic = 0x10;        // target 2: tangent and anisotropy
    static constexpr uint32_t kShadowAddedColour = 0x20;  // the added colour is shadowed
    static constexpr uint32_t kSurface = 0x40;            // clear: the pixel is sky
};

// The flag byte read back from a unit alpha (the integer part of a x 255).
[[nodiscard]] uint32_t GBufferFlagsFromAlpha(float alpha);

struct GBufferNormal {
    float x, y, z;
};
// The octahedral normal in 0..1, folded about the world's up axis (y).
[[nodiscard]] GBufferNormal DecodeGBufferNormal(float r, float g);
// The inverse: a unit normal to its two channels in 0..1.
void EncodeGBufferNormal(const GBufferNormal& normal, float* r, float* g);

// The packed light word in the alpha of G-buffer target 2: its magnitude carries the light
// factor (the remainder modulo 10) and the model digit (the tens), its sign marks a shadow
// receiver.
struct GBufferLightWord {
    float lightFactor = 0.0f;
    int32_t modelDigit = 0;
    bool shadowReceiver = false;
};
[[nodiscard]] GBufferLightWord DecodeGBufferLightWord(float packed);
[[nodiscard]] float EncodeGBufferLightWord(const GBufferLightWord& word);

// The shadow values of the lighting (the scene constants of the same names).
struct ShadowCascadeValues {
    float cascadeCount = 0.0f;          // shadow_map_parameter[0].y
    float fadeScale = 0.0f;             // shadow_map_parameter[1].x
    float blendScale = 0.0f;            // shadow_map_parameter[1].z
    float farEyeDepth[4] = {};          // shadow_cascade_frustums_eye_space_depth
};

// Which cascade a point at eye depth z reads and how far the next one takes over.
struct ShadowCascadePick {
    int32_t cascade = 0;   // at or past the cascade count: unshadowed
    int32_t next = 0;
    float blend = 0.0f;    // weight of the next cascade
    float fade = 0.0f;     // 0: the shadow has faded out, 1: full
    [[nodiscard]] bool Unshadowed(const ShadowCascadeValues& values) const;
};
[[nodiscard]] ShadowCascadePick PickShadowCascade(const ShadowCascadeValues& values, float eyeDepth);
// The shadow factor from the visibilities of the picked cascade and the next one.
[[nodiscard]] float BlendShadowFactor(const ShadowCascadeValues& values, const ShadowCascadePick& pick,
                                      float visibility, float nextVisibility);

}  // namespace rk::vadrel
