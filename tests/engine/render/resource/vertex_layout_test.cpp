#include "engine/render/resource/vertex_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace rk::vadrel {
namespace {

struct DeclaredElement {
    uint16_t offset;
    uint32_t type;
    uint8_t usage;
    uint8_t usageIndex;
};

constexpr uint32_t kFloat3 = 0x2A23B9;
constexpr uint32_t kFloat2 = 0x2C23A5;
constexpr uint32_t kIndices8 = 0x1A2386;
constexpr uint32_t kIndices16 = 0x1A225A;
constexpr uint8_t kUsagePosition = 0;
constexpr uint8_t kUsageBlendIndices = 2;
constexpr uint8_t kUsageTexcoord = 5;

// A resolved mesh record at 0: its declaration at 64 and the vertex data at 1024.
struct MeshFixture {
    std::vector<uint8_t> bytes;
    MeshFixture(const std::vector<DeclaredElement>& declaration, uint32_t stride, const std::vector<uint8_t>& vertices) {
        bytes.assign(1024 + vertices.size(), 0);
        PutBig(12, static_cast<uint32_t>(stride == 0 ? 0 : vertices.size() / stride));
        PutBig(16, stride);
        PutRelative(20, 1024);
        PutRelative(24, 64);
        uint64_t at = 64;
        for (const DeclaredElement& e : declaration) {
            PutBig16(at, 0);
            PutBig16(at + 2, e.offset);
            PutBig(at + 4, e.type);
            bytes[at + 9] = e.usage;
            bytes[at + 10] = e.usageIndex;
            at += 12;
        }
        PutBig16(at, 0x00FF);
        std::memcpy(&bytes[1024], vertices.data(), vertices.size());
    }
    void PutBig(uint64_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    }
    void PutBig16(uint64_t at, uint16_t v) {
        bytes[at] = static_cast<uint8_t>(v >> 8);
        bytes[at + 1] = static_cast<uint8_t>(v);
    }
    void PutRelative(uint64_t at, uint64_t target) {
        const int32_t relative = static_cast<int32_t>(target - at);
        std::memcpy(&bytes[at], &relative, 4);
    }
    [[nodiscard]] RecordView View() const { return RecordView(bytes.data(), bytes.size()); }
};

std::vector<std::string> Listed(const VertexLayout& layout) {
    static const char* const kNames[] = {"pos", "weight", "indices", "normal", "tangent", "binormal", "color",
                                         "uv",  "none"};
    std::vector<std::string> out;
    for (uint32_t i = 0; i < layout.elementCount; ++i) {
        out.push_back(std::string(kNames[layout.elements[i].semantic]) +
                      std::to_string(layout.elements[i].semanticIndex));
    }
    return out;
}

TEST(VertexLayoutTest, PositionAndTexcoordExpandToTheDeclaredAndDefaultElements) {
    const MeshFixture mesh({{0, kFloat3, kUsagePosition, 0}, {12, kFloat2, kUsageTexcoord, 0}}, 20,
                           std::vector<uint8_t>(40, 0));
    VertexLayout layout;
    ASSERT_TRUE(ParseVertexDeclaration(&layout, mesh.View(), 0, nullptr, 0));
    EXPECT_EQ(layout.declaredCount, 2u);
    EXPECT_EQ(layout.defaultCount, 14u);
    EXPECT_EQ(layout.elementCount, 16u);
    EXPECT_EQ(Listed(layout), (std::vector<std::string>{"pos0", "uv0", "weight0", "weight1", "indices0", "indices1",
                                                        "normal0", "normal1", "uv1", "uv2", "uv3", "tangent0",
                                                        "tangent1", "binormal0", "binormal1", "color0"}));
    for (uint32_t i = 2; i < layout.elementCount; ++i) {
        EXPECT_EQ(layout.elements[i].offset, 0u);
        EXPECT_EQ(layout.elements[i].format, 12u) << "element 0's format";
        EXPECT_EQ(layout.converters[i], nullptr);
    }
    EXPECT_EQ(layout.elements[1].format, 11u);
    EXPECT_EQ(layout.vertexCount, 2u);
}

TEST(VertexLayoutTest, AnUnknownTypeLeavesDefaultElementsOnly) {
    const MeshFixture mesh({{0, kFloat3, kUsagePosition, 0}, {12, 0x123456, kUsageTexcoord, 0}}, 20,
                           std::vector<uint8_t>(20, 0));
    VertexLayout layout;
    ASSERT_TRUE(ParseVertexDeclaration(&layout, mesh.View(), 0, nullptr, 0));
    EXPECT_EQ(layout.declaredCount, 0u);
    EXPECT_EQ(layout.defaultCount, 15u);
    EXPECT_EQ(layout.blendIndexMask, 0u);
}

TEST(VertexLayoutTest, BlendIndicesAreReversedThenMappedThroughThePalette) {
    // 8-bit indices {3, 0, 1, 2} and {255, 1, 9, 0}; 16-bit {3, 0, 1, 65535}.
    std::vector<uint8_t> vertices = {3, 0, 1, 2, 0, 3, 0, 0, 0, 1, 0xFF, 0xFF,
                                     255, 1, 9, 0, 0, 3, 0, 0, 0, 1, 0xFF, 0xFF};
    const MeshFixture mesh({{0, kIndices8, kUsageBlendIndices, 0}, {4, kIndices16, kUsageBlendIndices, 1}}, 12,
                           vertices);
    const uint16_t palette[] = {10, 11, 12, 13};
    for (bool mapped : {true, false}) {
        VertexLayout layout;
        ASSERT_TRUE(ParseVertexDeclaration(&layout, mesh.View(), 0, mapped ? palette : nullptr, 4));
        EXPECT_EQ(layout.blendIndexMask, 3u);
        EXPECT_EQ(layout.elements[0].format, 3u) << "format 4 becomes 3";
        std::vector<uint8_t> out(vertices.size(), 0xEE);
        ConvertVertices(layout, out.data());
        uint16_t wide[4];
        std::memcpy(wide, &out[4], 8);
        if (mapped) {
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), (std::vector<uint8_t>{12, 11, 10, 13}));
            EXPECT_EQ(std::vector<uint16_t>(wide, wide + 4), (std::vector<uint16_t>{65535, 11, 10, 13}));
            // 255 stays; 9 lies past the palette and becomes 0.
            EXPECT_EQ(std::vector<uint8_t>(out.begin() + 12, out.begin() + 16), (std::vector<uint8_t>{10, 0, 11, 255}));
        } else {
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), (std::vector<uint8_t>{2, 1, 0, 3}));
            EXPECT_EQ(std::vector<uint16_t>(wide, wide + 4), (std::vector<uint16_t>{65535, 1, 0, 3}));
            EXPECT_EQ(out[15], 255u);
        }
    }
}

TEST(VertexLayoutTest, ConvertersRewriteTheirElementsIntoNativeForm) {
    struct Case {
        const char* what;
        VertexElementConverter converter;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    };
    const Case cases[] = {
        {"10:10:10:2 all ones", Packed10_10_10_2To8, {0xFF, 0xFF, 0xFF, 0xFF}, {255, 255, 255, 255}},
        {"10:10:10:2 without w", Packed10_10_10_2To8, {0x3F, 0xFF, 0xFF, 0xFF}, {255, 255, 255, 63}},
        {"10:10:10:2 fields", Packed10_10_10_2To8, {0x40, 0x40, 0x10, 0x04}, {1, 1, 1, 127}},
        {"11:11:10", Packed11_11_10To8, {0x01, 0x00, 0x40, 0x08}, {1, 1, 1, 255}},
        {"two shorts", Swap16x2, {0x12, 0x34, 0xAB, 0xCD}, {0x34, 0x12, 0xCD, 0xAB}},
        {"two words", Swap32x2, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}},
        {"four words",
         Swap32x4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9, 16, 15, 14, 13}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(c.out.size(), 0);
        c.converter(out.data(), c.in.data(), nullptr, 0);
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(VertexLayoutTest, DeclarationsOutsideTheirDataOrTheirVertexAreRefused) {
    struct Case {
        const char* what;
        std::vector<DeclaredElement> declaration;
        uint32_t stride;
        size_t vertexBytes;
        std::function<void(MeshFixture&)> spoil;
    };
    std::vector<DeclaredElement> many(33, {0, 0x2C83A4, 11, 0});
    const Case cases[] = {
        {"an element past its vertex", {{12, kFloat3, kUsagePosition, 0}}, 20, 40, nullptr},
        {"more vertices than data", {{0, kFloat3, kUsagePosition, 0}}, 12, 24, [](MeshFixture& m) { m.PutBig(12, 3); }},
        {"a declaration offset outside", {}, 12, 12, [](MeshFixture& m) { m.PutRelative(24, 1u << 30); }},
        {"a declaration without its end", {}, 12, 12, [](MeshFixture& m) { m.PutRelative(24, m.bytes.size() - 6); }},
        {"more than 32 elements", many, 12, 12, nullptr},
    };
    for (const Case& c : cases) {
        MeshFixture mesh(c.declaration, c.stride, std::vector<uint8_t>(c.vertexBytes, 0));
        if (c.spoil) c.spoil(mesh);
        VertexLayout layout;
        const RecordView view = mesh.View();
        EXPECT_FALSE(ParseVertexDeclaration(&layout, view, 0, nullptr, 0)) << c.what;
        EXPECT_TRUE(view.Failed()) << c.what;
    }
}

}  // namespace
}  // namespace rk::vadrel
