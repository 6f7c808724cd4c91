#include "engine/text/text_quad_batch.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/text/glyph_atlas.h"

namespace rk::font {
namespace {

class RecordingSink final : public PlainTextVertexSink {
public:
    void Draw(const DrawCall& call) override {
        draws.push_back(call);
        vertices.emplace_back(call.vertices, call.vertices + static_cast<size_t>(call.vertexCount) * call.stride);
    }
    std::vector<DrawCall> draws;
    std::vector<std::vector<uint8_t>> vertices;
};

TEST(TextQuadBatch, OneDrawCallPerRunOfTheSamePage) {
    RecordingSink sink;
    TextQuadBatch batch(&sink);
    batch.Reserve(64);
    GlyphTextureRef pageA;
    GlyphTextureRef pageB;
    struct Case {
        std::vector<GlyphTextureRef*> pages;
        uint32_t draws;
    };
    for (const Case& c : {Case{{&pageA, &pageA}, 1}, Case{{&pageA, &pageB, &pageA}, 3}, Case{{}, 0}}) {
        sink.draws.clear();
        batch.Begin(7);
        for (GlyphTextureRef* page : c.pages) {
            batch.SetPageTexture(page);
            ASSERT_TRUE(batch.EmitQuad());
        }
        batch.End();
        EXPECT_EQ(sink.draws.size(), c.draws);
        EXPECT_EQ(batch.GetDrawCallCount(), c.draws);
    }
}

TEST(TextQuadBatch, ColourBytesAreRgbaInMemory) {
    RecordingSink sink;
    TextQuadBatch batch(&sink);
    batch.Reserve(4);
    GlyphTextureRef page;
    batch.Begin(0);
    batch.SetPageTexture(&page);
    batch.SetColor(0x80FF0000u);
    batch.SetOffset({10.0f, 20.0f});
    batch.SetCorner(3, {1.0f, 2.0f});
    batch.SetTextureRect(0.1f, 0.2f, 0.3f, 0.4f);
    ASSERT_TRUE(batch.EmitQuad());
    batch.End();
    ASSERT_EQ(sink.vertices.size(), 1u);
    const std::vector<uint8_t>& bytes = sink.vertices[0];
    ASSERT_EQ(bytes.size(), 4u * sizeof(TextVertex));
    EXPECT_EQ(bytes[8], 0xFF);
    EXPECT_EQ(bytes[9], 0x00);
    EXPECT_EQ(bytes[10], 0x00);
    EXPECT_EQ(bytes[11], 0x80);
    TextVertex last{};
    std::memcpy(&last, bytes.data() + 3 * sizeof(TextVertex), sizeof(last));
    EXPECT_FLOAT_EQ(last.x, 11.0f);
    EXPECT_FLOAT_EQ(last.y, 22.0f);
    EXPECT_FLOAT_EQ(last.u, 0.3f);
    EXPECT_FLOAT_EQ(last.v, 0.4f);
}

class FadeSink final : public TextQuadSink {
public:
    void OnQuad(QuadSinkRecord* record) override {
        indices.push_back(record->quadIndex);
        record->alpha = 0;
        record->corners[0].x = 99.0f;
    }
    std::vector<uint32_t> indices;
};

TEST(TextQuadBatch, QuadSinkChangesAlphaAndCornersButTheQuadIsStillWritten) {
    RecordingSink sink;
    FadeSink fade;
    TextQuadBatch batch(&sink);
    batch.Reserve(8);
    batch.SetQuadSink(&fade);
    GlyphTextureRef page;
    batch.Begin(0);
    batch.SetPageTexture(&page);
    batch.SetColor(0xFF123456u);
    ASSERT_TRUE(batch.EmitQuad());
    ASSERT_TRUE(batch.EmitQuad());
    batch.End();
    EXPECT_EQ(fade.indices, (std::vector<uint32_t>{0, 1}));
    ASSERT_EQ(sink.draws.size(), 1u);
    EXPECT_EQ(sink.draws[0].vertexCount, 8u);
    TextVertex first{};
    std::memcpy(&first, sink.vertices[0].data(), sizeof(first));
    EXPECT_EQ(first.color, 0x00563412u);
    EXPECT_FLOAT_EQ(first.x, 99.0f);
}

TEST(TextQuadBatch, AFullBatchFlushesInsteadOfWritingPastItsBuffer) {
    RecordingSink sink;
    TextQuadBatch batch(&sink);
    batch.Reserve(8);  // room for two quads
    GlyphTextureRef page;
    batch.Begin(0);
    batch.SetPageTexture(&page);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(batch.EmitQuad());
    }
    batch.End();
    ASSERT_EQ(sink.draws.size(), 3u);
    EXPECT_EQ(sink.draws[0].vertexCount, 8u);
    EXPECT_EQ(sink.draws[2].vertexCount, 4u);
    TextQuadBatch empty(&sink);
    empty.Reserve(3);
    empty.Begin(0);
    EXPECT_FALSE(empty.EmitQuad());
}

}  // namespace
}  // namespace rk::font
