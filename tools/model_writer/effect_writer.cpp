#include "tools/model_writer/effect_writer.h"

#include "tools/shader_chunk/chunk_writer.h"

namespace modelwriter {
namespace {

void WriteU64(tools::chunk::ChunkWriter& out, uint64_t value) {
    out.WriteU32(static_cast<uint32_t>(value >> 32));
    out.WriteU32(static_cast<uint32_t>(value));
}

void WriteShaders(tools::chunk::ChunkWriter& out, const std::vector<EffectShader>& shaders) {
    out.WriteU32(static_cast<uint32_t>(shaders.size()));
    for (const EffectShader& shader : shaders) {
        out.WriteString(shader.name);
        out.WriteString(shader.entry);
        out.WriteInnerBlock(shader.code.data(), static_cast<uint32_t>(shader.code.size()));
    }
}

void WriteBindings(tools::chunk::ChunkWriter& out, const std::vector<EffectBinding>& bindings) {
    out.WriteU32(static_cast<uint32_t>(bindings.size()));
    for (const EffectBinding& binding : bindings) {
        out.WriteString(binding.name);
        out.WriteU32(static_cast<uint32_t>(binding.values.size()));
        for (uint32_t value : binding.values) out.WriteU32(value);
    }
}

void WritePass(tools::chunk::ChunkWriter& out, const EffectPassDesc& pass) {
    out.WriteString(pass.name);
    WriteU64(out, pass.value1);
    WriteU64(out, pass.value2);
    out.WriteU32(pass.vertexShader);
    out.WriteString("");
    out.WriteString("");
    out.WriteU32(pass.pixelShader);
    out.WriteString("");
    out.WriteString("");
    WriteBindings(out, pass.resources);
    WriteBindings(out, pass.constants);
}

}  // namespace

std::vector<uint8_t> WriteEffect(const EffectDesc& effect) {
    tools::chunk::ChunkWriter out;
    out.BeginChunk("RKVADREL", "effect");
    out.BeginChunk("RKEFVAL1", "");
    WriteShaders(out, effect.vertexShaders);
    WriteShaders(out, effect.pixelShaders);
    out.WriteU32(static_cast<uint32_t>(effect.techniques.size()));
    for (const EffectTechnique& technique : effect.techniques) {
        out.WriteU32(static_cast<uint32_t>(technique.passes.size()));
        out.WriteString(technique.nameB);
        out.WriteString(technique.nameA);
        for (const EffectPassDesc& pass : technique.passes) WritePass(out, pass);
    }
    out.EndChunk();
    out.EndChunk();
    return out.Bytes();
}

}  // namespace modelwriter
