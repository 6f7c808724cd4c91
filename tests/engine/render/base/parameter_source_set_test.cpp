#include "engine/render/base/parameter_source_set.h"

#include <gtest/gtest.h>

#include "engine/render/base/render_resource.h"

namespace rk::vadrel {
namespace {

NameSymbol gScale("pss_scale");
NameSymbol gMap("pss_map");

class CountedTexture final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

// A block layout of one constant array (two rows) and one texture.
struct BlockLayout {
    NameSymbolEntry* constantNames[1] = {gScale.GetEntry()};
    NameSymbolEntry* textureNames[1] = {gMap.GetEntry()};
    NameSymbolEntry* const* names[kParameterKindCount] = {nullptr, nullptr, constantNames, textureNames};
    Float4ArraySlot constants[1] = {{nullptr, 2, 0}};
    IRenderResource* textures[1] = {nullptr};
    const void* defaults[kParameterKindCount] = {nullptr, nullptr, constants, textures};
    uint32_t counts[kParameterKindCount] = {0, 0, 1, 1, 0, 0, 0};
    ParameterLayout layout{names, defaults, counts};
};

struct HeldSourceSet {
    explicit HeldSourceSet(const ParameterSourceDeclaration& declaration)
        : set(ParameterSourceSet::Create(declaration)) {
        set->AddRef();
    }
    ~HeldSourceSet() { set->Release(); }
    ParameterSourceSet* set;
};

TEST(ParameterSourceSetTest, WithoutBlocksItPointsAtTheDeclaration) {
    int external = 0;
    const void* sources[2] = {&external, &external};
    const uint32_t types[2] = {5, 0x13};  // only the low four bits name the type
    const ParameterSourceDeclaration declaration{sources, types, 2, true};
    EXPECT_EQ(ParameterSourceSet::ComputeSize(declaration), 0u);
    HeldSourceSet held(declaration);
    EXPECT_EQ(held.set->GetBlockCount(), 0u);
    EXPECT_EQ(held.set->GetSource(1), &external);
    EXPECT_EQ(held.set->GetSourceType(1), 3u);
    EXPECT_EQ(held.set->GetBlockIndex(), nullptr);
    EXPECT_EQ(held.set->GetValueSet(0), nullptr);
}

TEST(ParameterSourceSetTest, BlocksBecomeValueSetsThatHoldTheirObjects) {
    BlockLayout block;
    int external = 0;
    const void* sources[3] = {&block.layout, &external, &block.layout};
    const uint32_t types[3] = {2, 5, 2};
    const ParameterSourceDeclaration declaration{sources, types, 3, true};
    const uint64_t blockSize = ParameterLayout::GetTotalSize(block.layout);
    EXPECT_EQ(ParameterSourceSet::ComputeSize(declaration), 2 * blockSize + (3 + 6 * 2) * 8 + 2 * 2);

    auto* texture = new CountedTexture();
    texture->AddRef();
    {
        HeldSourceSet held(declaration);
        ParameterSourceSet& set = *held.set;
        ASSERT_EQ(set.GetBlockCount(), 2u);
        EXPECT_EQ(set.GetSource(0), set.GetValueSet(0));
        EXPECT_EQ(set.GetSource(1), &external);
        EXPECT_EQ(set.GetSource(2), set.GetValueSet(1));
        ASSERT_NE(set.GetBlockIndex(), nullptr);
        EXPECT_EQ(set.GetBlockIndex()[0], 0u);
        EXPECT_EQ(set.GetBlockIndex()[1], 2u);
        // The two blocks are separate storage.
        const float row[8] = {1, 1, 1, 1, 2, 2, 2, 2};
        EXPECT_TRUE(set.GetValueSet(0)->SetFloat4Array(0, row, 2));
        EXPECT_EQ(set.GetValueSet(1)->GetFloat4ArrayData(0)[4], 0.0f);
        set.GetValueSet(1)->SetTexture(0, texture);
        EXPECT_EQ(texture->GetRefCount(), 2u);
    }
    EXPECT_EQ(texture->GetRefCount(), 1u);
    texture->Release();
}

}  // namespace
}  // namespace rk::vadrel
