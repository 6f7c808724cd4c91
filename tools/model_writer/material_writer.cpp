#include "tools/model_writer/material_writer.h"

namespace modelwriter {
namespace {

constexpr uint32_t kContextSize = 36;
constexpr uint32_t kParameterSize = 12;
constexpr uint32_t kTextureRecordSize = 12;
constexpr size_t kMaxListed = 255;
constexpr uint32_t kLastBit = 0x40000000u;
constexpr uint32_t kNoChildrenBit = 0x20000000u;
constexpr uint32_t kTagLength = 8;

bool CheckMaterial(const MaterialDesc& material, std::string* error) {
    for (const auto* list : {&material.floats, &material.integers, &material.booleans}) {
        if (list->size() > kMaxListed) {
            *error = "more than 255 parameters of a kind";
            return false;
        }
        for (const MaterialParameter& p : *list) {
            if (p.vectors.size() > kMaxListed) {
                *error = "parameter " + p.name + ": more than 255 vectors";
                return false;
            }
        }
    }
    if (material.textures.size() > kMaxListed) {
        *error = "more than 255 textures";
        return false;
    }
    for (const MaterialAttributeNode& a : material.attributes) {
        if (a.key.size() > kTagLength) {
            *error = "attribute key " + a.key + " is longer than 8 characters";
            return false;
        }
    }
    return true;
}

void WriteParameters(RelocatableWriter& data, uint32_t arrayField, const std::vector<MaterialParameter>& list) {
    if (list.empty()) return;
    const uint32_t array = data.Reserve(static_cast<uint32_t>(list.size() * 4));
    data.Offset(arrayField, array);
    for (size_t i = 0; i < list.size(); ++i) {
        const MaterialParameter& p = list[i];
        const uint32_t record = data.Reserve(kParameterSize);
        data.Offset(array + static_cast<uint32_t>(4 * i), record);
        data.Put8(record + 2, static_cast<uint8_t>(p.vectors.size()));
        data.NameOffset(record + 4, p.name);
        const uint32_t values = data.Reserve(static_cast<uint32_t>(p.vectors.size() * 16));
        for (size_t v = 0; v < p.vectors.size(); ++v) {
            for (size_t w = 0; w < 4; ++w) data.Put32(values + static_cast<uint32_t>(16 * v + 4 * w), p.vectors[v][w]);
        }
        data.Offset(record + 8, values);
    }
}

void WriteTextures(RelocatableWriter& data, uint32_t context, const std::vector<MaterialTexture>& textures) {
    if (textures.empty()) return;
    const uint32_t names = data.Reserve(static_cast<uint32_t>(textures.size() * 4));
    const uint32_t records = data.Reserve(static_cast<uint32_t>(textures.size() * 4));
    data.Offset(context + 8, names);
    data.Offset(context + 12, records);
    for (size_t i = 0; i < textures.size(); ++i) {
        const MaterialTexture& t = textures[i];
        data.NameOffset(names + static_cast<uint32_t>(4 * i), t.entryName);
        const uint32_t record = data.Reserve(kTextureRecordSize);
        data.Offset(records + static_cast<uint32_t>(4 * i), record);
        data.NameOffset(record + 0, t.resource);
        data.Put8(record + 4, t.texcoord);
        data.Put8(record + 5, t.addressU);
        data.Put8(record + 6, t.addressV);
        data.NameOffset(record + 8, t.slot);
    }
}

void WriteContext(RelocatableWriter& data, uint32_t context, const MaterialDesc& material) {
    data.NameOffset(context + 0, material.program);
    data.Put8(context + 16, material.alphaThreshold);
    data.Put8(context + 17, material.culling);
    data.Put8(context + 18, material.blend);
    data.Put8(context + 20, static_cast<uint8_t>(material.floats.size()));
    data.Put8(context + 21, static_cast<uint8_t>(material.integers.size()));
    data.Put8(context + 22, static_cast<uint8_t>(material.booleans.size()));
    data.Put8(context + 23, static_cast<uint8_t>(material.textures.size()));
    WriteParameters(data, context + 24, material.floats);
    WriteParameters(data, context + 28, material.integers);
    WriteParameters(data, context + 32, material.booleans);
    WriteTextures(data, context, material.textures);
}

}  // namespace

void WriteAttributeNodes(NodeListWriter& nodes, RelocatableWriter& data, const std::vector<MaterialAttributeNode>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t node = nodes.Open(list[i].key, list[i].value);
        if (!list[i].text.empty()) {
            data.Sink().AppendText(list[i].text);
            data.Sink().Align(4);
        }
        nodes.Close(node, i + 1 == list.size(), false);
    }
}

uint32_t NodeListWriter::Open(const std::string& tag, uint32_t value) {
    const uint32_t at = data_.Reserve(16);
    data_.Put32(at + 4, value);
    std::string padded = tag;
    padded.resize(kTagLength, ' ');
    for (uint32_t i = 0; i < kTagLength; ++i) data_.Put8(at + 8 + i, static_cast<uint8_t>(padded[i]));
    return at;
}

void NodeListWriter::Close(uint32_t at, bool last, bool hasChildren) {
    data_.Sink().Align(16);
    const uint32_t size = data_.Position() - at;
    data_.Put32(at, size | (last ? kLastBit : 0) | (hasChildren ? 0 : kNoChildrenBit));
}

std::optional<pactool::Bytes> WriteMaterial(const MaterialDesc& material, std::string* error, bool resolved) {
    if (!CheckMaterial(material, error)) return std::nullopt;
    RelocatableWriter data;
    BlockForm form;
    form.resolved = resolved;
    if (!material.nodeForm && material.attributes.empty()) {
        WriteContext(data, data.Reserve(kContextSize), material);
    } else {
        form.flagged = true;
        NodeListWriter nodes(data);
        const uint32_t outer = nodes.Open("Material", 0);
        if (!material.attributes.empty()) {
            const uint32_t attributes = nodes.Open("SCAParam", 0);
            WriteAttributeNodes(nodes, data, material.attributes);
            nodes.Close(attributes, false, true);
        }
        const uint32_t contexts = nodes.Open("Contexts", 0);
        const uint32_t context = data.Reserve(kContextSize);
        // The context's own records follow it inside the node.
        WriteContext(data, context, material);
        data.WriteNames();
        nodes.Close(contexts, true, false);
        nodes.Close(outer, true, true);
    }
    pactool::Bytes bytes = FinishBlock(data, form);
    if (bytes.empty()) {
        *error = "the material passes the 2 GiB a block holds";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace modelwriter
