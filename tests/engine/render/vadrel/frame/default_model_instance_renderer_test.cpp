#include "engine/render/vadrel/frame/default_model_instance_renderer.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/mesh_resource.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rk::vadrel {
namespace {

TEST(DefaultModelInstanceRendererTest, KeysTakeTheHintLayerOneLowerOrLayerSix) {
    struct Case {
        DrawKey a, b;
        uint32_t sequence;
        DrawKey expected;
    };
    const Case cases[] = {
        {{0, 0x10}, {0, 0}, 2, {0, 0x60000012}},
        {{0, 0x10}, {0, 0x50000000}, 2, {0, 0x40000012}},
        {{0, 0x10}, {0, 0x1000000F}, 0, {0, 0x00000010}},
        {{DrawKey::kKeyUnchanged, 0x10}, {0, 0x50000000}, 9, {DrawKey::kKeyUnchanged, 0x40000010}},
    };
    DefaultModelInstanceRenderer renderer;
    for (const Case& c : cases) {
        DrawKey out{};
        EXPECT_TRUE(renderer.CombineDrawKeys(nullptr, c.a, c.b, out, c.sequence));
        EXPECT_EQ(out.flags, c.expected.flags);
        EXPECT_EQ(out.key, c.expected.key) << std::hex << c.b.key;
    }
}

// One mesh of the given pass drawn by one material item in the given draw pass.
struct PassCase {
    const char* drawPass;
    const char* meshPass;
    bool excluded;
};

TEST(DefaultModelInstanceRendererTest, DepthOnlyPassesDrawOnlyTheirSurfaceKind) {
    const PassCase cases[] = {
        {"shadowpass", "opaque", false},
        {"shadowpass", "punchthrough", true},
        {"shadowpass", "transparent", true},
        {"zprepass", "opaque", false},
        {"heightmappass", "punchthrough", true},
        {"shadowpass_punchthrough", "opaque", true},
        {"shadowpass_punchthrough", "punchthrough", false},
        {"zprepass_pt", "transparent", true},
        {"opaque", "transparent", false},
    };
    DefaultModelInstanceRenderer renderer;
    for (const PassCase& c : cases) {
        NameSymbolEntry* drawPass = NameSymbolTable::Intern(c.drawPass);
        NameSymbolEntry* meshPass = NameSymbolTable::Intern(c.meshPass);
        MeshResource* model = MeshResource::Create(1, 1, 1, 1, 0, nullptr);
        ASSERT_NE(model, nullptr);
        model->AddRef();
        *model->GetMeshGroup(0) = {0, 1, 1, 0};
        meshPass->AddRef();
        *model->GetMesh(0) = {meshPass, nullptr, 0, 1, 0, 0};
        GeometryDrawItem geometry{};
        const DrawItem* geometries[1] = {&geometry};
        const uint16_t materials[1] = {0};
        MaterialDrawItem pass{};
        pass.inputsA[1] = reinterpret_cast<uint64_t>(drawPass);
        const MaterialDrawItemList list{&pass, 1, 0};
        ModelInstanceDescription description{};
        description.sourceModel = model;
        description.geometries = geometries;
        description.materialIndices = materials;
        description.materialLists = &list;
        description.materialCount = 1;

        ScratchAllocator scratch(true);
        InstanceDrawItems items;
        items.scratch = &scratch;
        ASSERT_EQ(renderer.BuildDrawItems(description, items), 1u);
        EXPECT_EQ((items.items[0].flags & MeshDrawItem::kExcluded) != 0, c.excluded) << c.drawPass << " " << c.meshPass;
        items.ReleaseResources();
        model->Release();
        drawPass->Release();
        meshPass->Release();
    }
}

}  // namespace
}  // namespace rk::vadrel
