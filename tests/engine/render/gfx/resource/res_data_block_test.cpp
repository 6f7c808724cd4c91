#include "engine/render/gfx/resource/res_data_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "tests/support/counting_allocator.h"

namespace {

using namespace rk::gfnd;

// A block of `bytes` whose first and second words are given (8-byte aligned storage).
std::vector<uint64_t> MakeBlock(uint32_t first, uint32_t version, size_t bytes = 64) {
    std::vector<uint64_t> block((bytes + 7) / 8, 0);
    std::memcpy(block.data(), &first, 4);
    std::memcpy(reinterpret_cast<uint8_t*>(block.data()) + 4, &version, 4);
    reinterpret_cast<uint8_t*>(block.data())[12] = 0xAB;  // shows whose bytes are installed
    return block;
}

bool AllZero(const void* data, uint64_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint64_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

struct TypeCase {
    const char* name;
    const rk::fnd::ResourceTypeInfo* type;
    uint32_t first;
    uint32_t goodVersion;
    uint32_t badVersion;
    uint64_t fallbackBytes;  // 0: no data at all
};

TEST(ResDataBlock, InstallsBlocksThatPassTheCheckAndFallsBackOtherwise) {
    const TypeCase cases[] = {
        {"probe", ResProbe::GetTypeInfo(), 0, 2, 1, 256},
        {"decal point cloud", ResDecalPointCloud::GetTypeInfo(), 0, 1, 2, 0},
        {"terrain material", GetTerrainMaterialTypeInfo(), 0, 1, 0, 0},
        {"atmospheric fog", ResAtmosphericFog::GetTypeInfo(), 0, 1, 3, 256},
        {"density instance", ResDensityInstance::GetTypeInfo(), 0, 2, 1, 88},
        {"density setting", ResDensitySetting::GetTypeInfo(), 0, 7, 6, 520},
        {"density point cloud", ResDensityPointCloud::GetTypeInfo(), 0, 3, 4, 32},
    };
    test_support::CountingAllocator heap;
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.type, nullptr);
        EXPECT_EQ(c.type->flags & rk::fnd::ResourceTypeInfo::kFlagBina, rk::fnd::ResourceTypeInfo::kFlagBina);
        for (bool good : {true, false}) {
            rk::fnd::ManagedResource* made = c.type->create(&heap);
            ASSERT_NE(made, nullptr);
            made->AddRef();  // made with no reference
            auto* resource = static_cast<ResDataBlock*>(made);
            auto block = MakeBlock(c.first, good ? c.goodVersion : c.badVersion);
            resource->OnLoad(block.data(), block.size() * 8, nullptr);
            if (good) {
                EXPECT_TRUE(resource->HasOwnData());
                EXPECT_EQ(resource->GetDataBlock(), block.data());
            } else if (c.fallbackBytes == 0) {
                EXPECT_EQ(resource->GetDataBlock(), nullptr);
            } else {
                EXPECT_FALSE(resource->HasOwnData());
                ASSERT_NE(resource->GetDataBlock(), nullptr);
                EXPECT_EQ(resource->GetDataBlockSize(), c.fallbackBytes);
                EXPECT_TRUE(AllZero(resource->GetDataBlock(), c.fallbackBytes));
            }
            made->Release();
        }
    }
    // A block too short to hold the word it is checked by passes no check.
    ResDensitySetting setting(&heap);
    const uint32_t shortBlock = 7;
    setting.OnLoad(const_cast<uint32_t*>(&shortBlock), sizeof(shortBlock), nullptr);
    EXPECT_FALSE(setting.HasOwnData());
    ResVertexLinkInfo link(&heap);
    auto linkBlock = MakeBlock(1, 0);
    link.OnLoad(linkBlock.data(), linkBlock.size() * 8, nullptr);
    EXPECT_EQ(link.GetDataBlock(), nullptr);
    linkBlock = MakeBlock(0, 99);
    link.OnLoad(linkBlock.data(), linkBlock.size() * 8, nullptr);
    EXPECT_EQ(link.GetDataBlock(), linkBlock.data());
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(ResDataBlock, ReloadInstallsACopyOnlyWhenItPasses) {
    test_support::CountingAllocator heap;
    {
        ResDensityInstance density(&heap);
        auto first = MakeBlock(0, 2);
        density.OnLoad(first.data(), first.size() * 8, nullptr);

        auto second = MakeBlock(0, 2, 96);
        reinterpret_cast<uint8_t*>(second.data())[12] = 0xCD;
        density.OnReload(second.data(), second.size() * 8);
        ASSERT_NE(density.GetDataBlock(), second.data());  // a copy of its own
        EXPECT_EQ(static_cast<const uint8_t*>(density.GetDataBlock())[12], 0xCD);
        EXPECT_EQ(density.GetDataBlockSize(), 96u);
        second.assign(second.size(), 0);  // the caller's bytes may go
        EXPECT_EQ(static_cast<const uint8_t*>(density.GetDataBlock())[12], 0xCD);
        EXPECT_EQ(heap.LiveBlocks(), 1u);

        auto bad = MakeBlock(0, 3);
        density.OnReload(bad.data(), bad.size() * 8);
        EXPECT_EQ(static_cast<const uint8_t*>(density.GetDataBlock())[12], 0xCD);
        EXPECT_EQ(heap.LiveBlocks(), 1u);

        auto third = MakeBlock(0, 2);
        density.OnReload(third.data(), third.size() * 8);
        EXPECT_EQ(static_cast<const uint8_t*>(density.GetDataBlock())[12], 0xAB);
        EXPECT_EQ(heap.LiveBlocks(), 1u);  // the previous copy went

        heap.SetRefuseAll(true);
        auto unstored = MakeBlock(0, 2);
        reinterpret_cast<uint8_t*>(unstored.data())[12] = 0x11;
        density.OnReload(unstored.data(), unstored.size() * 8);
        EXPECT_EQ(static_cast<const uint8_t*>(density.GetDataBlock())[12], 0xAB);
        heap.SetRefuseAll(false);

        ResVertexLinkInfo link(&heap);
        auto linkBlock = MakeBlock(0, 0);
        link.OnLoad(linkBlock.data(), linkBlock.size() * 8, nullptr);
        auto newLink = MakeBlock(0, 0);
        link.OnReload(newLink.data(), newLink.size() * 8);
        EXPECT_EQ(link.GetDataBlock(), linkBlock.data());  // this type does not reload
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
    EXPECT_EQ(heap.ForeignFrees(), 0u);
}

}  // namespace
