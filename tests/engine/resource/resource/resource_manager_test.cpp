#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/res_lua_data.h"
#include "engine/resource/resource/res_name_extra.h"
#include "engine/resource/resource/res_raw_data.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_name_index.h"
#include "engine/resource/resource/resource_name_resolver.h"
#include "engine/resource/resource/resource_table.h"
#include "tests/engine/resource/pack_test_support.h"
#include "tools/pactool/bina_writer.h"

namespace {

using rk::fnd::ManagedResource;
using rk::fnd::ResourceTypeInfo;

class ResourceManagerTest : public test::ResourceSystemTest {
protected:
    ManagedResource* Make(const ResourceTypeInfo* type, const char* name) {
        return ManagedResource::CreateSimple(type, name, rk::fnd::GetGlobalAllocator());
    }
};

// Records what it hears, and for removals what the resource's state was at that moment.
struct Recorder final : rk::fnd::ResourceManager::ResourceListener {
    std::vector<std::string> events;
    void OnResourceAdded(ManagedResource* r) override { events.push_back(std::string("+") + r->GetName()); }
    void OnResourceRemoved(ManagedResource* r) override { events.push_back(std::string("-") + r->GetName()); }
};

TEST_F(ResourceManagerTest, RegistryAnswersByExtensionClassNameAndType) {
    const auto* registry = rk::fnd::ResourceTypeRegistry::GetInstance();
    EXPECT_EQ(registry->FindTypeByExtension("pac"), rk::fnd::Packfile::GetTypeInfo());
    for (const char* unknown : {"", "PAC", "nope"}) {
        EXPECT_EQ(registry->FindTypeByExtension(unknown), rk::fnd::ResRawData::GetTypeInfo()) << unknown;
    }
    EXPECT_EQ(registry->FindTypeByName("ResRawData"), rk::fnd::ResRawData::GetTypeInfo());
    EXPECT_EQ(registry->FindTypeByName("ResPacGeneral"), nullptr);
    EXPECT_STREQ(registry->FindExtensionOfType(rk::fnd::ResReflection::GetTypeInfo()), "rfl");
    EXPECT_EQ(registry->FindExtensionOfType(rk::fnd::ResLuaData::GetTypeInfo()), nullptr);
    qel::ut::Array<const ResourceTypeInfo*> types(rk::fnd::GetGlobalAllocator());
    types.PushBack(nullptr);
    registry->GetAllTypes(&types);
    EXPECT_EQ(types.Count(), 1 + registry->GetTypeCount());
    EXPECT_GE(registry->GetTypeCount(), 15u);
}

TEST_F(ResourceManagerTest, LookupUsesTheStemAndEmptyNamesFindNothing) {
    manager_->CreateTables();
    ManagedResource* data = Make(rk::fnd::ResRawData::GetTypeInfo(), "stage01");
    manager_->AddResource(data, rk::fnd::ResRawData::GetTypeInfo());
    EXPECT_EQ(manager_->GetResource("data/stage/stage01.bin.gz", rk::fnd::ResRawData::GetTypeInfo()), data);
    EXPECT_EQ(manager_->GetResource("Stage01", rk::fnd::ResRawData::GetTypeInfo()), nullptr);
    EXPECT_EQ(manager_->GetResource("stage01", rk::fnd::ResLuaData::GetTypeInfo()), nullptr);
    EXPECT_EQ(manager_->GetResource("", rk::fnd::ResRawData::GetTypeInfo()), nullptr);
    EXPECT_EQ(manager_->GetResource(nullptr, rk::fnd::ResRawData::GetTypeInfo()), nullptr);
    EXPECT_EQ(manager_->LoadResource(nullptr, "stage01.bin", rk::fnd::ResRawData::GetTypeInfo()), data);
}

// Needed names that are not there are counted once each, in the order first missed; a probe
// with GetResource counts nothing.
TEST_F(ResourceManagerTest, RequiredNamesThatAreMissingAreCountedOnce) {
    manager_->CreateTables();
    ManagedResource* data = Make(rk::fnd::ResRawData::GetTypeInfo(), "stage01");
    manager_->AddResource(data, rk::fnd::ResRawData::GetTypeInfo());
    EXPECT_EQ(manager_->GetRequiredResource("stage01", rk::fnd::ResRawData::GetTypeInfo()), data);
    EXPECT_EQ(manager_->GetResource("stage02", rk::fnd::ResRawData::GetTypeInfo()), nullptr);
    EXPECT_EQ(manager_->GetMissingNameCount(), 0u);

    EXPECT_EQ(manager_->GetRequiredResource("stage02", rk::fnd::ResRawData::GetTypeInfo()), nullptr);
    EXPECT_EQ(manager_->GetRequiredResource("stage02", rk::fnd::ResRawData::GetTypeInfo()), nullptr);
    EXPECT_EQ(manager_->GetRequiredResource("stage01", rk::fnd::ResLuaData::GetTypeInfo()), nullptr);
    manager_->ReportMissingName("ui/ui_title", rk::fnd::Packfile::GetTypeInfo());
    EXPECT_EQ(manager_->GetMissingNameCount(), 3u);
    EXPECT_EQ(manager_->GetMissingNames(),
              (std::vector<std::string>{"ResRawData stage02", "ResLuaData stage01", "Packfile ui/ui_title"}));
    manager_->ClearMissingNames();
    EXPECT_EQ(manager_->GetMissingNameCount(), 0u);
}

TEST_F(ResourceManagerTest, GarbageIsCollectedOnlyOnceNobodyElseHoldsIt) {
    manager_->CreateTables();
    Recorder recorder;
    manager_->AddListener(&recorder, rk::fnd::ResRawData::GetTypeInfo());
    ManagedResource* data = Make(rk::fnd::ResRawData::GetTypeInfo(), "kept");
    manager_->AddResource(data, rk::fnd::ResRawData::GetTypeInfo());
    data->AddRef();  // another holder
    manager_->CollectGarbage();
    EXPECT_EQ(manager_->GetResource("kept", rk::fnd::ResRawData::GetTypeInfo()), data);
    data->Release();
    manager_->CollectGarbage();
    EXPECT_EQ(manager_->GetResource("kept", rk::fnd::ResRawData::GetTypeInfo()), nullptr);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"+kept", "-kept"}));
    manager_->RemoveListener(&recorder, rk::fnd::ResRawData::GetTypeInfo());
}

TEST_F(ResourceManagerTest, PackNotifiesContainedTypesOncePerResource) {
    manager_->CreateTables();
    std::vector<pactool::PacEntry> entries;
    for (const char* name : {"a", "b"}) {
        pactool::PacEntry e;
        e.type = "ResLuaData";
        e.name = name;
        e.data = test::Text("x");
        entries.push_back(e);
    }
    pactool::Bytes archive;
    std::string error;
    ASSERT_TRUE(pactool::BuildArchive(entries, 4, false, 8, &archive, &error));
    auto buffer = test::Aligned(archive);
    auto* pack = static_cast<rk::fnd::Packfile*>(Make(rk::fnd::Packfile::GetTypeInfo(), "pack"));
    pack->SetData(buffer->Data());
    pack->SetSize(archive.size());
    pack->Load(buffer->Data(), archive.size(), nullptr);
    Recorder lua;
    Recorder packs;
    manager_->AddListener(&lua, rk::fnd::ResLuaData::GetTypeInfo());
    manager_->AddListener(&packs, rk::fnd::Packfile::GetTypeInfo());
    manager_->AddResource(pack, rk::fnd::Packfile::GetTypeInfo());
    EXPECT_EQ(lua.events, (std::vector<std::string>{"+a", "+b"}));
    EXPECT_EQ(packs.events, (std::vector<std::string>{"+pack"}));
    EXPECT_NE(manager_->GetResource("b", rk::fnd::ResLuaData::GetTypeInfo()), nullptr);
    EXPECT_EQ(manager_->GetResourceList(rk::fnd::ResLuaData::GetTypeInfo()).Count(), 2u);
    manager_->RemoveListener(&lua, rk::fnd::ResLuaData::GetTypeInfo());
    manager_->RemoveListener(&lua, rk::fnd::ResLuaData::GetTypeInfo());  // not registered: no change
    manager_->CollectGarbage();
    EXPECT_EQ(packs.events, (std::vector<std::string>{"+pack", "-pack"}));
    EXPECT_EQ(manager_->GetResource("b", rk::fnd::ResLuaData::GetTypeInfo()), nullptr);
}

TEST_F(ResourceManagerTest, NameIndexLetsTheNextDuplicateAnswer) {
    rk::fnd::ResourceNameIndex index(nullptr);
    ManagedResource* first = Make(rk::fnd::ResRawData::GetTypeInfo(), "same");
    ManagedResource* second = Make(rk::fnd::ResRawData::GetTypeInfo(), "same");
    qel::fnd::IAllocator* allocator = rk::fnd::GetGlobalAllocator();
    rk::fnd::ResourceNameIndex* counted = new (allocator) rk::fnd::ResourceNameIndex(allocator);
    counted->AddRef();
    counted->Add(first);
    counted->Add(second);
    EXPECT_EQ(counted->Find("same"), first);
    counted->Remove(first);
    EXPECT_EQ(counted->Find("same"), second);
    counted->Remove(second);
    EXPECT_EQ(counted->Find("same"), nullptr);
    counted->Release();
    first->AddRef();
    first->Release();
    second->AddRef();
    second->Release();
}

TEST(AppendDefaultExtensionTest, AddsTheExtensionOnlyWhereItIsMissing) {
    char buffer[16];
    EXPECT_STREQ(rk::fnd::AppendDefaultExtension("pac", "title", buffer, sizeof(buffer)), "title.pac");
    EXPECT_STREQ(rk::fnd::AppendDefaultExtension("pac", "title.bin", buffer, sizeof(buffer)), "title.bin");
    EXPECT_STREQ(rk::fnd::AppendDefaultExtension(nullptr, "title", buffer, sizeof(buffer)), "title");
    EXPECT_STREQ(rk::fnd::AppendDefaultExtension("pac", "a_rather_long_name", buffer, sizeof(buffer)),
                 "a_rather_long_n");
}

TEST_F(ResourceManagerTest, ResourceClassesInterpretTheirBytes) {
    EXPECT_EQ(ManagedResource::CreateSimple(nullptr, "x", nullptr), nullptr);

    auto* reflection = static_cast<rk::fnd::ResReflection*>(Make(rk::fnd::ResReflection::GetTypeInfo(), "p"));
    reflection->AddRef();
    int loaded = 1;
    int replaced = 2;
    reflection->OnLoad(&loaded, sizeof(loaded), nullptr);
    EXPECT_EQ(reflection->GetData(nullptr), &loaded);
    reflection->SetData(nullptr, &replaced);
    reflection->OnUnload(&loaded, sizeof(loaded));
    EXPECT_EQ(reflection->GetData(nullptr), &replaced);
    reflection->Release();

    auto* extra = static_cast<rk::fnd::ResNameExtra*>(Make(rk::fnd::ResNameExtra::GetTypeInfo(), "n"));
    extra->AddRef();
    alignas(8) uint8_t versioned[12] = {1, 2, 3, 4, 0, 0, 0, 1, 'p', 'a', 'y', 0};
    extra->SetData(versioned);
    extra->OnLoad(versioned, sizeof(versioned), nullptr);
    EXPECT_EQ(extra->GetPayload(), versioned + 8);
    EXPECT_EQ(extra->GetData(), versioned + 8);
    alignas(8) uint8_t plain[12] = {1, 2, 3, 4, 5, 0, 0, 1};
    extra->SetData(plain);
    extra->OnLoad(plain, sizeof(plain), nullptr);
    EXPECT_EQ(extra->GetPayload(), plain);
    extra->Release();
}

TEST_F(ResourceManagerTest, BinaTypeOverAFileBufferUsesTheDataBlock) {
    pactool::BinaBlock block;
    block.data = test::Text("reflected block!");
    pactool::Bytes bina;
    std::string error;
    ASSERT_TRUE(pactool::WriteBina({block}, pactool::BinaOptions{}, &bina, &error));
    qel::fnd::IAllocator* allocator = rk::fnd::GetGlobalAllocator();
    const uint64_t before = heap_.LiveBlocks();
    for (const bool isBina : {true, false}) {
        const pactool::Bytes bytes = isBina ? bina : test::Text("plain bytes here");
        auto* file = new (allocator) rk::fnd::FileBuffer(allocator);
        file->AddRef();
        ASSERT_NE(file->Allocate(allocator, bytes.size(), 64), nullptr);
        file->CopyFrom(bytes.data(), bytes.size());
        file->GetPath().SetText("native:data/param/game.rfl");
        ManagedResource* resource =
            ManagedResource::CreateFromTypeInfo(allocator, file, "game", rk::fnd::ResReflection::GetTypeInfo());
        ASSERT_NE(resource, nullptr);
        resource->AddRef();
        EXPECT_STREQ(resource->GetFileName(), "game");
        EXPECT_STREQ(resource->GetDirectory(), "data/param");
        if (isBina) {
            EXPECT_EQ(std::memcmp(resource->GetData(), "reflected block!", 16), 0);
            EXPECT_EQ(resource->GetSize(), 16u);
        } else {
            EXPECT_EQ(resource->GetData(), file->GetData());
        }
        file->Release();
        resource->Release();
    }
    EXPECT_EQ(heap_.LiveBlocks(), before);
}

}  // namespace
