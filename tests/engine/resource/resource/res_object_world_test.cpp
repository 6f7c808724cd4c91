#include "engine/resource/resource/res_object_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tests/engine/resource/resource/held_pack_test.h"

namespace {

using rk::game::ObjectWorldObjectList;
using rk::game::ResObjectWorld;

void WorldPut64(pactool::Bytes& b, size_t at, uint64_t v) { std::memcpy(&b[at], &v, 8); }
void WorldPut32(pactool::Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

// A world of three placed objects: the list 16 bytes in leads to three entry pointers,
// each entry's record starts with a pointer to its name.
pactool::Bytes WorldFile() {
    pactool::BinaBlock block;
    pactool::Bytes& d = block.data;
    d.assign(104, 0);
    WorldPut64(d, 16, 32);
    WorldPut32(d, 24, 3);
    const char* names[] = {"ring", "box", "cone"};
    for (uint64_t i = 0; i < 3; ++i) {
        WorldPut64(d, 32 + 8 * i, 56 + 8 * i);      // entry i
        WorldPut64(d, 56 + 8 * i, 80 + 8 * i);      // its name
        std::memcpy(&d[80 + 8 * i], names[i], std::strlen(names[i]) + 1);
    }
    block.offsets = {16, 32, 40, 48, 56, 64, 72};
    return test::WrittenBinaFile(block);
}

class ResObjectWorldTest : public test::HeldPackTest {};

// The type is one the registry knows by name, so that packs make it through its record.
TEST_F(ResObjectWorldTest, TheRegistryKnowsTheTypeAndItsFactoryMakesTheResource) {
    const rk::fnd::ResourceTypeInfo* type = ResObjectWorld::GetTypeInfo();
    EXPECT_STREQ(type->typeName, "ResObjectWorld");
    EXPECT_EQ(rk::fnd::ResourceTypeRegistry::GetInstance()->FindTypeByName("ResObjectWorld"), type);
    EXPECT_NE(manager_->GetResourceTable(type), nullptr);
    rk::fnd::ManagedResource* made = rk::fnd::ManagedResource::CreateSimple(type, "empty", &heap_);
    ASSERT_NE(made, nullptr);
    made->AddRef();
    auto* world = dynamic_cast<ResObjectWorld*>(made);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetObjectList(), nullptr) << "no data loaded";
    made->Release();
}

// A world loaded from a pack is found through the resource manager, and its object list
// reads the placed objects' names through the resolved offsets.
TEST_F(ResObjectWorldTest, AWorldInAPackIsReadThroughTheResourceManager) {
    pactool::PacEntry entry;
    entry.type = "ResObjectWorld";
    entry.name = "stage_objects";
    entry.extension = "gedit";
    entry.bina = true;
    entry.data = WorldFile();
    ASSERT_NE(LoadHeldPack("world.pac", "world", entry), nullptr);
    manager_->AddResource(pack_, rk::fnd::Packfile::GetTypeInfo());  // as a loader enters what it loaded

    rk::fnd::ManagedResource* found = manager_->GetResource("stage_objects", ResObjectWorld::GetTypeInfo());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, static_cast<rk::fnd::Packfile*>(pack_)->GetResource(ResObjectWorld::GetTypeInfo(), "stage_objects"));
    auto* world = dynamic_cast<ResObjectWorld*>(found);
    ASSERT_NE(world, nullptr);
    const ObjectWorldObjectList* list = world->GetObjectList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(list), static_cast<const uint8_t*>(world->GetData()) + 16);
    ASSERT_EQ(list->count, 3u);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list->count; ++i) names.emplace_back(list->entries[i]->name);
    EXPECT_EQ(names, (std::vector<std::string>{"ring", "box", "cone"}));
}

// Data that cannot hold the list, or whose list reaches outside the data, gives no list
// rather than reads past the bytes; unloading forgets the data.
TEST(ResObjectWorldData, DamagedDataGivesNoList) {
    alignas(8) uint8_t data[64] = {};
    auto* list = reinterpret_cast<ObjectWorldObjectList*>(data + 16);
    const auto* inside = reinterpret_cast<const rk::game::ObjectWorldEntry* const*>(data + 32);
    const rk::game::ObjectWorldEntry* elsewhere[1] = {};
    struct Case {
        const char* name;
        uint64_t size;
        const rk::game::ObjectWorldEntry* const* entries;
        uint32_t count;
        bool listed;
    };
    const Case cases[] = {
        {"four entries inside the data", 64, inside, 4, true},
        {"an empty list", 64, nullptr, 0, true},
        {"one entry too many", 64, inside, 5, false},
        {"a count that wraps", 64, inside, 0xFFFFFFFFu, false},
        {"entries outside the data", 64, elsewhere, 1, false},
        {"shorter than the list", 31, inside, 0, false},
        {"no bytes", 0, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->entries = c.entries;
        list->count = c.count;
        ResObjectWorld world(nullptr);
        world.OnLoad(c.size != 0 ? data : nullptr, c.size, nullptr);
        EXPECT_EQ(world.GetObjectList() != nullptr, c.listed);
        world.OnUnload(data, c.size);
        EXPECT_EQ(world.GetObjectList(), nullptr);
    }
}

}  // namespace
