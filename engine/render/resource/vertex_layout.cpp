#include "engine/render/resource/vertex_layout.h"

#include <cstring>

namespace rk::vadrel {
namespace {

constexpr uint64_t kLayoutMeshVertexCount = 12;
constexpr uint64_t kLayoutMeshStride = 16;
constexpr uint64_t kLayoutMeshVertices = 20;
constexpr uint64_t kLayoutMeshDeclaration = 24;
constexpr uint64_t kLayoutDeclarationElementBytes = 12;
constexpr uint16_t kLayoutDeclarationEndStream = 0x00FF;
constexpr uint8_t kLayoutBlendIndexFormatWide = 4;
constexpr uint8_t kLayoutBlendIndexFormatNarrow = 3;
constexpr uint16_t kLayoutNoIndex16 = 0xFFFF;
constexpr uint8_t kLayoutNoIndex8 = 0xFF;

struct VertexTypeRow {
    uint32_t typeCode;
    uint8_t format;
    uint8_t bytes;
    VertexElementConverter converter;
};

constexpr VertexTypeRow kVertexTypeRows[] = {
    {0x2C83A4, 10, 4, Swap32x1},          {0x2C23A5, 11, 8, Swap32x2},
    {0x2A23B9, 12, 12, Swap32x3},         {0x1A23A6, 13, 16, Swap32x4},
    {0x182886, 1, 4, Swap32x1},           {0x1A2286, 3, 4, ReverseIndices8},
    {0x1A2386, 4, 4, ReverseIndices8},    {0x1A225A, 23, 8, ReverseIndices16},
    {0x2C2359, 14, 4, Swap16x2},          {0x1A235A, 15, 8, Swap16x4},
    {0x1A2086, 1, 4, Swap32x1},           {0x1A2186, 2, 4, Swap32x1},
    {0x2C2159, 14, 4, Swap16x2},          {0x1A215A, 15, 8, Swap16x4},
    {0x2C2059, 14, 4, Swap16x2},          {0x1A205A, 15, 8, Swap16x4},
    {0x2A2187, 2, 4, Packed10_10_10_2To8}, {0x2C235F, 14, 4, Swap16x2},
    {0x1A2360, 15, 8, Swap16x4},          {0x2A2090, 2, 4, Packed11_11_10To8},
    {0x2A2190, 2, 4, Packed11_11_10To8},
};

constexpr uint8_t kUsageSemantics[] = {kVertexPosition,   kVertexBlendWeight, kVertexBlendIndices, kVertexNormal,
                                       kVertexNoSemantic, kVertexTexcoord,    kVertexTangent,      kVertexBinormal,
                                       kVertexNoSemantic, kVertexNoSemantic,  kVertexColor,        kVertexNoSemantic,
                                       kVertexNoSemantic, kVertexNoSemantic};

struct DefaultInput {
    uint8_t semantic;
    uint8_t count;
};
constexpr DefaultInput kDefaultInputs[] = {{kVertexBlendWeight, 2}, {kVertexBlendIndices, 2}, {kVertexNormal, 2},
                                           {kVertexTexcoord, 4},    {kVertexTangent, 2},      {kVertexBinormal, 2},
                                           {kVertexColor, 1}};

const VertexTypeRow* LayoutFindVertexType(uint32_t code) {
    for (const VertexTypeRow& row : kVertexTypeRows) {
        if (row.typeCode == code) return &row;
    }
    return nullptr;
}

uint8_t LayoutSemanticOfUsage(uint8_t usage) {
    return usage < sizeof(kUsageSemantics) ? kUsageSemantics[usage] : uint8_t{kVertexNoSemantic};
}

uint32_t VertexLoad32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

uint16_t VertexLoad16(const uint8_t* at) { return static_cast<uint16_t>((at[0] << 8) | at[1]); }

void LayoutSwapWords32(uint8_t* destination, const uint8_t* source, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t value = VertexLoad32(source + 4 * i);
        std::memcpy(destination + 4 * i, &value, sizeof(value));
    }
}

void LayoutSwapWords16(uint8_t* destination, const uint8_t* source, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t value = VertexLoad16(source + 2 * i);
        std::memcpy(destination + 2 * i, &value, sizeof(value));
    }
}

uint16_t LayoutMapBone(uint32_t index, const uint16_t* palette, uint32_t paletteCount) {
    return index < paletteCount ? palette[index] : 0;
}

bool LayoutHasSemantic(const VertexLayout& layout, uint32_t declared, uint8_t semantic, uint8_t index) {
    for (uint32_t j = 0; j < declared; ++j) {
        if (layout.elements[j].semantic == semantic && layout.elements[j].semanticIndex == index) return true;
    }
    return false;
}

// Appends the default elements; false when the layout would pass its 32 elements.
bool LayoutAddDefaultElements(VertexLayout& layout, const RecordView& view) {
    uint32_t count = layout.declaredCount;
    for (const DefaultInput& input : kDefaultInputs) {
        for (uint8_t i = 0; i < input.count; ++i) {
            if (LayoutHasSemantic(layout, layout.declaredCount, input.semantic, i)) continue;
            if (count >= VertexLayout::kMaxElements) return view.Fail("a vertex layout needs more than 32 elements");
            VertexElementRecord element = layout.elements[0];
            element.semantic = input.semantic;
            element.semanticIndex = i;
            layout.elements[count] = element;
            layout.converters[count] = nullptr;
            ++count;
        }
    }
    layout.defaultCount = count - layout.declaredCount;
    layout.elementCount = count;
    return true;
}

}  // namespace

void Swap32x1(uint8_t* d, const uint8_t* s, const uint16_t*, uint32_t) { LayoutSwapWords32(d, s, 1); }
void Swap32x2(uint8_t* d, const uint8_t* s, const uint16_t*, uint32_t) { LayoutSwapWords32(d, s, 2); }
void Swap32x3(uint8_t* d, const uint8_t* s, const uint16_t*, uint32_t) { LayoutSwapWords32(d, s, 3); }
void Swap32x4(uint8_t* d, const uint8_t* s, const uint16_t*, uint32_t) { LayoutSwapWords32(d, s, 4); }
void Swap16x2(uint8_t* d, const uint8_t* s, const uint16_t*, uint32_t) { LayoutSwapWords16(d, s, 2); }
void Swap16x4(uint8_t* d, const uint8_t* s, const uint16_t*, uint32_t) { LayoutSwapWords16(d, s, 4); }

void ReverseIndices16(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount) {
    uint16_t out[4];
    for (uint32_t i = 0; i < 4; ++i) {
        const uint16_t index = VertexLoad16(source + 2 * (3 - i));
        out[i] = palette != nullptr && index != kLayoutNoIndex16 ? LayoutMapBone(index, palette, paletteCount) : index;
    }
    std::memcpy(destination, out, sizeof(out));
}

void ReverseIndices8(uint8_t* destination, const uint8_t* source, const uint16_t* palette, uint32_t paletteCount) {
    uint8_t out[4];
    for (uint32_t i = 0; i < 4; ++i) {
        const uint8_t index = source[3 - i];
        out[i] = palette != nullptr && index != kLayoutNoIndex8
                     ? static_cast<uint8_t>(LayoutMapBone(index, palette, paletteCount))
                     : index;
    }
    std::memcpy(destination, out, sizeof(out));
}

void Packed10_10_10_2To8(uint8_t* destination, const uint8_t* source, const uint16_t*, uint32_t) {
    const uint32_t v = VertexLoad32(source);
    const uint8_t out[4] = {static_cast<uint8_t>(v >> 2), static_cast<uint8_t>(v >> 12), static_cast<uint8_t>(v >> 22),
                            static_cast<uint8_t>((v >> 30) * 64 + 63)};
    std::memcpy(destination, out, sizeof(out));
}

void Packed11_11_10To8(uint8_t* destination, const uint8_t* source, const uint16_t*, uint32_t) {
    const uint32_t v = VertexLoad32(source);
    const uint8_t out[4] = {static_cast<uint8_t>(v >> 3), static_cast<uint8_t>(v >> 14), static_cast<uint8_t>(v >> 24),
                            0xFF};
    std::memcpy(destination, out, sizeof(out));
}

bool ParseVertexDeclaration(VertexLayout* out, const RecordView& view, uint64_t mesh, const uint16_t* palette,
                            uint32_t paletteCount) {
    VertexLayout layout{};
    layout.palette = palette;
    layout.paletteCount = palette != nullptr ? paletteCount : 0;
    layout.vertexCount = view.U32(mesh + kLayoutMeshVertexCount);
    layout.stride = view.U32(mesh + kLayoutMeshStride);
    const uint64_t vertices = layout.vertexCount != 0 ? view.Follow(mesh + kLayoutMeshVertices) : 0;
    const uint64_t declaration = view.Follow(mesh + kLayoutMeshDeclaration);
    if (view.Failed() || !view.CoversArray(vertices, layout.vertexCount, layout.stride)) return false;
    uint32_t declared = 0;
    for (uint64_t at = declaration;; at += kLayoutDeclarationElementBytes) {
        if (!view.Covers(at, kLayoutDeclarationElementBytes)) return false;
        if (view.U16(at) == kLayoutDeclarationEndStream) break;
        const VertexTypeRow* row = LayoutFindVertexType(view.U32(at + 4));
        if (row == nullptr) {
            declared = 0;  // a type the engine cannot read: the mesh gets default inputs only
            break;
        }
        if (declared >= VertexLayout::kMaxElements) return view.Fail("a vertex layout needs more than 32 elements");
        const uint16_t offset = view.U16(at + 2);
        if (offset + uint64_t{row->bytes} > layout.stride) return view.Fail("a vertex element reaches past its vertex");
        const uint8_t semantic = LayoutSemanticOfUsage(view.U8(at + 9));
        layout.elements[declared] = {offset, semantic, view.U8(at + 10), row->format,
                                     static_cast<uint8_t>(view.U16(at)), {0, 0}};
        layout.converters[declared] = row->converter;
        ++declared;
    }
    layout.declaredCount = declared;
    if (!LayoutAddDefaultElements(layout, view)) return false;
    for (uint32_t j = 0; j < declared; ++j) {
        if (layout.elements[j].semantic != kVertexBlendIndices) continue;
        layout.blendIndexMask |= 1u << j;
        if (layout.elements[j].format == kLayoutBlendIndexFormatWide) layout.elements[j].format = kLayoutBlendIndexFormatNarrow;
    }
    layout.vertexData = view.At(vertices);
    *out = layout;
    return true;
}

void ConvertVertices(const VertexLayout& layout, uint8_t* destination) {
    for (uint64_t v = 0; v < layout.vertexCount; ++v) {
        const uint64_t base = v * layout.stride;
        for (uint32_t j = 0; j < layout.declaredCount; ++j) {
            const uint64_t at = base + layout.elements[j].offset;
            const bool mapped = (layout.blendIndexMask & (1u << j)) != 0;
            layout.converters[j](destination + at, layout.vertexData + at, mapped ? layout.palette : nullptr,
                                 mapped ? layout.paletteCount : 0);
        }
    }
}

}  // namespace rk::vadrel
