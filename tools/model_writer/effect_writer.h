#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes effect containers: an "RKVADREL" chunk holding an "RKEFVAL1" chunk with the
// compiled vertex and pixel shaders (each a complete shader container) and the techniques,
// whose passes name their shaders by index and carry named resource and constant bindings.
namespace modelwriter {

inline constexpr uint32_t kNoEffectShader = 0xFFFFFFFFu;

struct EffectShader {
    std::string name;
    std::string entry;
    std::vector<uint8_t> code;
};

struct EffectBinding {
    std::string name;
    std::vector<uint32_t> values;  // constants hold float bits
};

struct EffectPassDesc {
    std::string name;
    uint64_t value1 = 0;
    uint64_t value2 = 0;
    uint32_t vertexShader = kNoEffectShader;  // from the start of the vertex shaders
    uint32_t pixelShader = kNoEffectShader;   // from the start of the pixel shaders
    std::vector<EffectBinding> resources;
    std::vector<EffectBinding> constants;
};

struct EffectTechnique {
    std::string nameA;
    std::string nameB;
    std::vector<EffectPassDesc> passes;
};

struct EffectDesc {
    std::vector<EffectShader> vertexShaders;
    std::vector<EffectShader> pixelShaders;
    std::vector<EffectTechnique> techniques;
};

[[nodiscard]] std::vector<uint8_t> WriteEffect(const EffectDesc& effect);

}  // namespace modelwriter
