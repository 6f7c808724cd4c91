#include "engine/render/gfx/resource/res_model_instance_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/resource/resource_archive.h"
#include "tests/support/counting_allocator.h"
#include "tools/model_writer/relocatable_writer.h"

namespace {

using rk::gfnd::ResModelInstanceInfo;

// The instance form: magic, version, the name table and the rows, pointers into itself.
struct InstanceForm {
    alignas(8) uint8_t bytes[160] = {};

    explicit InstanceForm(uint32_t version = 1) {
        std::memcpy(bytes, "MINS", 4);
        for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(version >> (24 - 8 * i));
        Pointer(ResModelInstanceInfo::kNamesAt, bytes + 32);
        Pointer(ResModelInstanceInfo::kRowsAt, bytes + 64);
        Pointer(32, bytes + 112);       // first name entry
        Pointer(40, bytes + 120);       // second name entry: the one used
        std::memcpy(bytes + 112, "first", 6);
        std::memcpy(bytes + 120, "rock_07", 8);
        for (int i = 0; i < 12; ++i) {
            const float value = static_cast<float>(i);
            std::memcpy(bytes + 64 + 4 * i, &value, 4);
        }
    }
    void Pointer(uint64_t at, const void* target) {
        const uint64_t address = reinterpret_cast<uintptr_t>(target);
        std::memcpy(bytes + at, &address, 8);
    }
};

TEST(ResModelInstanceInfo, ReadsTheInstanceForm) {
    test_support::CountingAllocator heap;
    ResModelInstanceInfo resource(&heap);
    InstanceForm form;
    const char* reason = nullptr;
    ASSERT_TRUE(resource.Parse(form.bytes, sizeof(form.bytes), &reason)) << reason;
    const rk::vadrel::ModelInstanceInfo* info = resource.GetInstanceInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetFirstName()->GetText(), "rock_07");
    EXPECT_STREQ(info->GetSecondName()->GetText(), "rock_07");
    EXPECT_EQ(info->GetMatrix()[11], 11.0f);
}

TEST(ResModelInstanceInfo, RefusesInstanceFormsThatDoNotFit) {
    test_support::CountingAllocator heap;
    ResModelInstanceInfo resource(&heap);
    const struct {
        const char* name;
        void (*damage)(InstanceForm&);
    } cases[] = {
        {"version 2", [](InstanceForm& f) { f.bytes[7] = 2; }},
        {"name table outside", [](InstanceForm& f) { f.Pointer(ResModelInstanceInfo::kNamesAt, f.bytes + 4096); }},
        {"rows run past the end", [](InstanceForm& f) { f.Pointer(ResModelInstanceInfo::kRowsAt, f.bytes + 150); }},
        {"name outside", [](InstanceForm& f) { f.Pointer(40, f.bytes - 64); }},
        {"name never ends", [](InstanceForm& f) { std::memset(f.bytes + 120, 'x', 40); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstanceForm good;
        ASSERT_TRUE(resource.Parse(good.bytes, sizeof(good.bytes)));
        InstanceForm form;
        c.damage(form);
        const char* reason = nullptr;
        EXPECT_FALSE(resource.Parse(form.bytes, sizeof(form.bytes), &reason));
        EXPECT_NE(reason, nullptr);
        EXPECT_EQ(resource.GetInstanceInfo(), nullptr);
    }
    InstanceForm form;
    EXPECT_FALSE(resource.Parse(form.bytes, 20));  // shorter than the header
}

TEST(ResModelInstanceInfo, ReadsTheRelocatableFormAndLeavesItsBytesAsTheyWere) {
    modelwriter::RelocatableWriter data;
    data.Reserve(12 + 48);
    data.NameOffset(0, "tree_a");
    data.Offset(4, 12);
    data.NameOffset(8, "tree_b");
    for (uint32_t i = 0; i < 12; ++i) data.PutFloat(12 + 4 * i, static_cast<float>(i) * 0.5f);
    modelwriter::BlockForm blockForm;
    blockForm.version = 2;
    auto bytes = modelwriter::FinishBlock(data, blockForm);
    const auto original = bytes;

    test_support::CountingAllocator heap;
    ResModelInstanceInfo resource(&heap);
    const char* reason = nullptr;
    ASSERT_TRUE(resource.Parse(bytes.data(), bytes.size(), &reason)) << reason;
    EXPECT_EQ(bytes, original);
    EXPECT_STREQ(resource.GetInstanceInfo()->GetFirstName()->GetText(), "tree_a");
    EXPECT_STREQ(resource.GetInstanceInfo()->GetSecondName()->GetText(), "tree_b");
    EXPECT_EQ(resource.GetInstanceInfo()->GetMatrix()[3], 1.5f);

    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 40);
    EXPECT_FALSE(resource.Parse(cut.data(), cut.size()));
    EXPECT_EQ(resource.GetInstanceInfo(), nullptr);
}

TEST(ResModelInstanceInfo, TerrainInstanceInfoReadsOnlyTheRelocatableForm) {
    modelwriter::RelocatableWriter data;
    data.Reserve(12 + 48);
    data.NameOffset(0, "cliff_a");
    data.Offset(4, 12);
    data.NameOffset(8, "cliff_b");
    modelwriter::BlockForm blockForm;
    blockForm.version = 2;
    auto bytes = modelwriter::FinishBlock(data, blockForm);

    test_support::CountingAllocator heap;
    rk::gfnd::ResVantelTerrainInstanceInfo terrain(&heap);
    terrain.Load(bytes.data(), bytes.size(), nullptr);
    ASSERT_NE(terrain.GetInstanceInfo(), nullptr);
    EXPECT_STREQ(terrain.GetInstanceInfo()->GetSecondName()->GetText(), "cliff_b");
    InstanceForm form;
    terrain.Load(form.bytes, sizeof(form.bytes), nullptr);
    EXPECT_EQ(terrain.GetInstanceInfo(), nullptr);
    terrain.Load(nullptr, 0, nullptr);
    EXPECT_EQ(terrain.GetInstanceInfo(), nullptr);
}

}  // namespace
