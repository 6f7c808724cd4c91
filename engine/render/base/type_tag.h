#pragma once
#include <cstdint>

namespace rk::vadrel {

// Renderer object kinds are named by eight ASCII characters packed into a u64, the
// first character in the lowest byte.
consteval uint64_t MakeTypeTag(const char (&text)[9]) {
    uint64_t tag = 0;
    for (int i = 7; i >= 0; --i) {
        tag = (tag << 8) | static_cast<uint8_t>(text[i]);
    }
    return tag;
}

inline constexpr uint64_t kTagTexture = MakeTypeTag("TEXTURE0");
inline constexpr uint64_t kTagMaterial = MakeTypeTag("MAT00000");
inline constexpr uint64_t kTagMaterialReference = MakeTypeTag("MATREF00");
inline constexpr uint64_t kTagModelData = MakeTypeTag("MODELDAT");
inline constexpr uint64_t kTagMeshResource = MakeTypeTag("MESHRES0");
inline constexpr uint64_t kTagModelInstance = MakeTypeTag("MDLINS00");
inline constexpr uint64_t kTagEffectResource = MakeTypeTag("EFFRES00");
inline constexpr uint64_t kTagVertexShader = MakeTypeTag("VTXSHDR0");
inline constexpr uint64_t kTagPixelShader = MakeTypeTag("PIXSHDR0");
inline constexpr uint64_t kTagComputeShader = MakeTypeTag("COMSHDR0");
// Every shader object, and every shader object that holds permutations, answers these.
inline constexpr uint64_t kTagShaderObject = MakeTypeTag("SHOBJ000");
inline constexpr uint64_t kTagShaderContainer = MakeTypeTag("SMCNT000");
// The common interface every device resource answers.
inline constexpr uint64_t kTagDeviceResource = MakeTypeTag("V11RSCNT");

}  // namespace rk::vadrel
