#include "engine/render/gfx/pipeline/engine_model_cell_drawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"

namespace {

using namespace rk;
using gfx::EngineSkinningPalette;

constexpr float kPaletteIdentityRows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

// A row-vector matrix that turns a quarter about z and then moves by (mx, my, mz).
void PaletteTestMatrix(float mx, float my, float mz, float out[16]) {
    const float matrix[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, mx, my, mz, 1};
    std::memcpy(out, matrix, sizeof(matrix));
}

bool PaletteNodeIsIdentity(const EngineSkinningPalette& palette, uint32_t node) {
    return std::memcmp(palette.rows[node * EngineSkinningPalette::kRowsPerNode], kPaletteIdentityRows,
                       sizeof(kPaletteIdentityRows)) == 0;
}

// Rows 0..2 of a node: the matrix's first three columns, so that row j dotted with
// (position, 1) is the moved coordinate j.
void ExpectPaletteNodeIs(const EngineSkinningPalette& palette, uint32_t node, const float matrix[16]) {
    for (uint32_t column = 0; column < 3; ++column) {
        for (uint32_t row = 0; row < 4; ++row) {
            EXPECT_EQ(palette.rows[node * 3 + column][row], matrix[row * 4 + column])
                << "node " << node << ", column " << column << ", row " << row;
        }
    }
}

// The palette the skinned fill uploads: the instance's node rows as the pose wrote them,
// the identity for every node the instance lacks (whatever the buffer held before), and
// no more nodes than the program's palette holds.
TEST(EngineSkinningPaletteTest, TheInstancesNodesThenTheIdentity) {
    struct Case {
        const char* name;
        uint32_t nodes;       // the instance's nodes; below 2 it is not skinned
        uint32_t posedNode;   // the node given a matrix
        uint32_t copied;      // the nodes the palette takes from the instance
        bool posedReached;    // whether the posed node is among them
    };
    const Case cases[] = {
        {"a skinned model of three nodes", 3, 1, 3, true},
        {"a single node is not skinned", 1, 0, 0, false},
        // A vertex of a large model names any of its nodes: none past 256 falls back.
        {"a 300-node model's last node", 300, 299, 300, true},
        {"a 300-node model's node 256", 300, 256, 300, true},
        {"the last node the palette holds", EngineSkinningPalette::kMostNodes + 5, EngineSkinningPalette::kMostNodes - 1,
         EngineSkinningPalette::kMostNodes, true},
        {"a node past the palette", EngineSkinningPalette::kMostNodes + 5, EngineSkinningPalette::kMostNodes,
         EngineSkinningPalette::kMostNodes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vadrel::RefPtr<vadrel::VisualModelInstance> instance(new vadrel::VisualModelInstance());
        instance->SetupHistories(c.nodes);
        float posed[16];
        PaletteTestMatrix(0.5f, 2.0f, -1.0f, posed);
        instance->SetNodeMatrix(c.posedNode, posed);

        auto palette = std::make_unique<EngineSkinningPalette>();
        std::memset(palette.get(), 0x7F, sizeof(EngineSkinningPalette));  // stale rows of an earlier draw
        EXPECT_EQ(gfx::FillEngineSkinningPalette(*instance.Get(), palette.get()), c.copied);
        uint32_t identities = 0;
        for (uint32_t n = 0; n < EngineSkinningPalette::kMostNodes; ++n) {
            if (n == c.posedNode && c.posedReached) {
                ExpectPaletteNodeIs(*palette, n, posed);
            } else if (PaletteNodeIsIdentity(*palette, n)) {
                ++identities;
            }
        }
        EXPECT_EQ(identities, EngineSkinningPalette::kMostNodes - (c.posedReached ? 1u : 0u));
    }
}

// An instance that is not a visual model's has no nodes of its own: an identity palette.
TEST(EngineSkinningPaletteTest, APlainInstanceGivesTheIdentity) {
    vadrel::RefPtr<vadrel::ModelInstance> instance(new vadrel::ModelInstance());
    auto palette = std::make_unique<EngineSkinningPalette>();
    std::memset(palette.get(), 0, sizeof(EngineSkinningPalette));
    EXPECT_EQ(gfx::FillEngineSkinningPalette(*instance.Get(), palette.get()), 0u);
    for (uint32_t n = 0; n < EngineSkinningPalette::kMostNodes; ++n) EXPECT_TRUE(PaletteNodeIsIdentity(*palette, n)) << n;
}

// The skinned programs read the palette the engine uploads: a block of as many nodes as the
// buffer holds, so that a vertex of a large model is moved by its own node and only an
// index past the palette falls back to its last node.
TEST(EngineSkinningPaletteTest, TheSkinnedProgramsReadTheWholePalette) {
    const std::string rows = "vadrel_bone_matrix[" + std::to_string(EngineSkinningPalette::kMostNodes * 3) + "]";
    const std::string lastNode = std::to_string(EngineSkinningPalette::kMostNodes - 1) + "u)";
    for (const char* program : {"model_gbuffer_skinned_vs", "model_transparent_skinned_vs", "shadow_depth_skinned_vs"}) {
        SCOPED_TRACE(program);
        std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + program + ".glsl");
        ASSERT_TRUE(file.good());
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find(rows), std::string::npos) << "the program's palette is not the engine's";
        EXPECT_NE(text.str().find(lastNode), std::string::npos) << "the fallback is not the palette's last node";
    }
}

}  // namespace
