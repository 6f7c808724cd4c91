#include "engine/render/resource/occluder_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/render/base/scratch_allocator.h"

namespace {

namespace vr = rk::vadrel;

TEST(OccluderCollection, StripsBecomeTriangleLists) {
    struct Case {
        const char* name;
        std::vector<uint16_t> strip;
        std::vector<uint16_t> list;
    };
    const Case cases[] = {
        {"alternating winding", {0, 1, 2, 3}, {0, 1, 2, 3, 2, 1}},
        {"restart skips and resets", {0, 1, 0xFFFF, 2, 3, 4}, {2, 3, 4}},
        {"restart mid strip", {0, 1, 2, 3, 0xFFFF, 4, 5, 6, 7}, {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}},
        {"too short", {0, 1}, {}},
        {"only restarts", {0xFFFF, 0xFFFF, 0xFFFF}, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> out(c.strip.size() * 3 + 1, 0xABCD);
        const uint32_t written = vr::ConvertTriangleStrip(c.strip.data(), static_cast<uint32_t>(c.strip.size()), out.data());
        out.resize(written);
        EXPECT_EQ(out, c.list) << c.name;
    }
}

TEST(OccluderCollection, CullModeComesFromTheRenderStateKeyWhenSpecified) {
    const uint64_t specified = uint64_t{1} << 43;
    EXPECT_EQ(vr::GetOccluderCullMode(0), 0u);
    EXPECT_EQ(vr::GetOccluderCullMode(uint64_t{2} << 41), 0u);
    EXPECT_EQ(vr::GetOccluderCullMode(specified | (uint64_t{2} << 41)), 2u);
    EXPECT_EQ(vr::GetOccluderCullMode(specified | (uint64_t{1} << 41) | 0xFFFF), 1u);
}

TEST(OccluderCollection, OnlyLargeBoxesForTheirDistanceQualify) {
    vr::Frustum frustum{};
    frustum.nearCentre[0] = 0;
    frustum.nearCentre[1] = 0;
    frustum.nearCentre[2] = 0;
    vr::Matrix44 matrix{};
    matrix.m[2][3] = -1.0f;  // w grows with the distance down -z
    const float threshold = 0.3f * 0.25f;
    const float nearMin[3] = {-1, -1, -11}, nearMax[3] = {1, 1, -9};     // diagonal^2 12, w 9
    const float farMin[3] = {-1, -1, -101}, farMax[3] = {1, 1, -99};     // w 99: (99 * 0.075)^2 > 12
    EXPECT_TRUE(vr::IsLargeEnoughOccluder(nearMin, nearMax, frustum, matrix, threshold));
    EXPECT_FALSE(vr::IsLargeEnoughOccluder(farMin, farMax, frustum, matrix, threshold));
}

TEST(OccluderCollection, GeometryOfAtMost1024VerticesIsSubmitted) {
    for (uint32_t vertexCount : {1024u, 1025u}) {
        vr::ScratchAllocator allocator;
        auto buffer = std::make_unique<vr::OcclusionBuffer>();
        buffer->Reset();
        std::vector<float> positions(size_t{vertexCount} * 3, 0.0f);
        // A screen-filling quad in pixels at depth 0.5 in the first four vertices.
        const float quad[4][3] = {{-1, -1, 0.5f}, {321, -1, 0.5f}, {321, 193, 0.5f}, {-1, 193, 0.5f}};
        for (int v = 0; v < 4; ++v) std::copy(quad[v], quad[v] + 3, positions.begin() + v * 3);
        const uint16_t list[] = {0, 1, 2};
        const uint16_t strip[] = {3, 0, 2};  // one triangle, wound the other way
        const vr::OccluderIndexRange ranges[] = {{3, list, 3}, {4, strip, 3}, {2, list, 3}};
        const vr::OccluderGeometry geometry{positions.data(), 12, vertexCount, ranges, 3};
        const vr::Matrix44 identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        vr::OccluderBatch batch(*buffer, allocator, 3);
        const bool submitted = vr::SubmitOccluderGeometry(batch, allocator, identity, 0, geometry);
        EXPECT_EQ(submitted, vertexCount == 1024u);
        EXPECT_EQ(batch.Flush(), vertexCount == 1024u);
        if (vertexCount != 1024u) continue;
        ASSERT_TRUE(buffer->AllocateIfUsed(allocator));
        for (uint32_t tile = 0; tile < vr::kOcclusionTileCount; ++tile) buffer->RasterizeTile(tile);
        EXPECT_FLOAT_EQ(buffer->GetDepth(300, 10), 0.5f);  // from the list triangle
        EXPECT_FLOAT_EQ(buffer->GetDepth(10, 180), 0.5f);  // from the strip triangle
    }
}

TEST(OccluderCollection, OneSegmentSetsEachUsedViewUp) {
    std::atomic<uint32_t> mask{0};
    std::atomic<int> winners{0};
    std::vector<std::thread> segments;
    for (int s = 0; s < 4; ++s) {
        segments.emplace_back([&] {
            if (vr::MarkOccluderViewUsed(mask, 5)) ++winners;
        });
    }
    for (auto& segment : segments) segment.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_EQ(mask.load(), 1u << 5);
    EXPECT_TRUE(vr::MarkOccluderViewUsed(mask, 0));
}

}  // namespace
