#include "tools/model_writer/light_writer.h"

#include <cmath>

#include "tools/model_writer/relocatable_writer.h"

namespace modelwriter {
namespace {

constexpr uint32_t kLightRecordBytes = 68;
constexpr uint32_t kFieldHeaderWords = 14;

void PutLightVector(RelocatableWriter& data, uint32_t at, const std::array<float, 3>& vector) {
    for (uint32_t i = 0; i < 3; ++i) data.PutFloat(at + 4 * i, vector[i]);
}

// An array of `count` records of `bytes` each, its count and offset in the header words.
uint32_t ReserveFieldArray(RelocatableWriter& data, uint32_t word, uint64_t count, uint32_t bytes) {
    data.Sink().Align(4);
    const uint32_t at = data.Reserve(static_cast<uint32_t>(count * bytes));
    data.Put32(4 * word, static_cast<uint32_t>(count));
    data.Offset(4 * word + 4, at);
    return at;
}

void PutFieldCells(RelocatableWriter& data, uint32_t at, const std::vector<LightFieldSource::Cell>& cells,
                   bool asBytes) {
    for (const auto& cell : cells) {
        for (float value : cell) {
            if (asBytes) {
                data.Put8(at++, static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f)));
            } else {
                data.PutFloat(at, value);
                at += 4;
            }
        }
    }
}

}  // namespace

pactool::Bytes WriteLightFile(const LightSource& light) {
    RelocatableWriter data;
    data.Reserve(kLightRecordBytes);
    data.Put32(0, light.type);
    if (light.type == 0) {
        PutLightVector(data, 4, light.vector);
        PutLightVector(data, 16, light.color);
    } else if (light.type == 1) {
        PutLightVector(data, 4, light.vector);
        PutLightVector(data, 16, light.color);
        data.PutFloat(44, light.range);
    } else {
        PutLightVector(data, 4, light.vector);
        PutLightVector(data, 16, light.direction);
        PutLightVector(data, 28, light.color);
        data.PutFloat(40, light.innerCone);
        data.PutFloat(44, light.outerCone);
        data.PutFloat(64, light.range);
    }
    BlockForm form;
    form.version = light.version;
    return FinishBlock(data, form);
}

pactool::Bytes WriteLightFieldFile(const LightFieldSource& field) {
    RelocatableWriter data;
    data.Reserve(4 * kFieldHeaderWords);
    for (uint32_t axis = 0; axis < 3; ++axis) {
        data.PutFloat(8 * axis, field.boxMin[axis]);
        data.PutFloat(8 * axis + 4, field.boxMax[axis]);
    }
    const uint32_t nodes = ReserveFieldArray(data, 6, field.nodes.size(), 8);
    for (size_t i = 0; i < field.nodes.size(); ++i) {
        data.Put32(nodes + 8 * i, field.nodes[i].kind);
        data.Put32(nodes + 8 * i + 4, field.nodes[i].value);
    }
    const bool asBytes = field.version == 1;
    const uint32_t cells = ReserveFieldArray(data, 8, field.cells.size(), asBytes ? 25 : 100);
    PutFieldCells(data, cells, field.cells, asBytes);
    const uint32_t indices = ReserveFieldArray(data, 10, field.indices.size(), 4);
    for (size_t i = 0; i < field.indices.size(); ++i) data.Put32(indices + 4 * i, field.indices[i]);
    if (field.version == 3) {
        const uint32_t second = ReserveFieldArray(data, 12, field.secondCells.size(), 100);
        PutFieldCells(data, second, field.secondCells, false);
    }
    BlockForm form;
    form.version = field.version;
    return FinishBlock(data, form);
}

}  // namespace modelwriter
