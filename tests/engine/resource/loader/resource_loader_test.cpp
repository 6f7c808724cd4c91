#include "engine/resource/loader/resource_loader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/string/basic_string.h"
#include "engine/resource/load/file_loader.h"
#include "engine/resource/load/load_operation_table.h"
#include "engine/resource/loader/resource_loader_list.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/packfile_info.h"
#include "engine/resource/resource/res_raw_data.h"
#include "engine/resource/uri/uri.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"

namespace {

using rk::fnd::FileLoader;
using rk::fnd::ManagedResource;
using rk::fnd::Packfile;
using rk::fnd::ResourceLoader;
using rk::fnd::ResourceLoaderList;
using rk::fnd::ResRawData;
using rk::fnd::TempUri;

// A file loader with its workers and the loader list, over the test's pack folder.
class ResourceLoaderTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        test::PackFolderTest::SetUp();
        list_ = new (&heap_) ResourceLoaderList(&heap_);
        ResourceLoaderList::GetSingletonNode().instance = list_;
        fileLoader_ = new (&heap_) FileLoader(&heap_);
        ASSERT_NE(fileLoader_, nullptr);
        FileLoader::GetSingletonNode().instance = fileLoader_;
        rk::fnd::FileLoaderSetupInfo setup;
        setup.bufferHeapSize = 4u << 20;
        setup.bufferChunkSize = 64u << 10;
        setup.allocator = &heap_;
        fileLoader_->Initialize(setup);
    }
    void TearDown() override {
        fileLoader_->Shutdown();
        FileLoader::GetSingletonNode().instance = nullptr;
        delete fileLoader_;
        ResourceLoaderList::GetSingletonNode().instance = nullptr;
        delete list_;
        test::PackFolderTest::TearDown();
    }

    // A loader from the heap, with the reference its owner holds.
    ResourceLoader* MakeLoader() {
        auto* loader = new (&heap_) ResourceLoader(&heap_);
        loader->AddRef();
        return loader;
    }

    static void LoadAsync(ResourceLoader* loader, const char* uri, const rk::fnd::ResourceTypeInfo* type) {
        const TempUri path(uri);
        loader->LoadResource(path, type, 0, ResourceLoader::kModeAsync, rk::fnd::ResourceLoadOptions{});
    }

    static void ExpectEntries(Packfile* pack, const std::vector<pactool::PacEntry>& entries) {
        for (const auto& want : entries) {
            ManagedResource* got = pack->GetResource(ResRawData::GetTypeInfo(), want.name.c_str());
            ASSERT_NE(got, nullptr) << want.name;
            ASSERT_EQ(got->GetSize(), want.data.size()) << want.name;
            EXPECT_EQ(std::memcmp(got->GetData(), want.data.data(), want.data.size()), 0) << want.name;
        }
    }

    ResourceLoaderList* list_ = nullptr;
    FileLoader* fileLoader_ = nullptr;
};

struct AsyncCase {
    pactool::Compression compression;
    uint32_t splits;
    bool wide;
    bool bigEndian;
};
class ResourceLoaderPackTest : public ResourceLoaderTest, public ::testing::WithParamInterface<AsyncCase> {};

// A pack loaded on the loader threads arrives whole (split packs linked, bytes intact),
// is adopted by the loader and entered in the resource manager.
TEST_P(ResourceLoaderPackTest, LoadsThePackOnTheLoaderThreads) {
    pactool::PacOptions options;
    options.compression = GetParam().compression;
    options.chunkSize = 0x2000;
    options.splitCount = GetParam().splits;
    options.wide = GetParam().wide;
    options.bigEndian = GetParam().bigEndian;
    const auto entries = test::RawEntries("e", 6);
    WritePack("data/stage.pac", entries, options);

    ResourceLoader* loader = MakeLoader();
    LoadAsync(loader, "native:data/stage.pac", Packfile::GetTypeInfo());
    EXPECT_EQ(loader->GetRequestCount(), 1u);
    loader->WaitAndUpdate();
    EXPECT_EQ(loader->GetRequestCount(), 0u);
    ASSERT_EQ(loader->GetLoadedCount(), 1u);
    auto* pack = static_cast<Packfile*>(loader->GetLoadedAt(0));
    EXPECT_STREQ(pack->GetName(), "stage");
    EXPECT_TRUE(pack->IsComplete());
    ExpectEntries(pack, entries);
    EXPECT_EQ(manager_->GetResource("stage", Packfile::GetTypeInfo()), pack);
    EXPECT_EQ(loader->FindResource("data/stage.pac", Packfile::GetTypeInfo()), pack);
    loader->Release();
}
INSTANTIATE_TEST_SUITE_P(Table, ResourceLoaderPackTest, ::testing::Values(
    AsyncCase{pactool::Compression::kNone, 0, false, false},
    AsyncCase{pactool::Compression::kDeflate, 0, false, true},
    AsyncCase{pactool::Compression::kZlib, 2, false, false},
    AsyncCase{pactool::Compression::kGzip, 1, false, true},
    AsyncCase{pactool::Compression::kLz4, 0, false, false},
    AsyncCase{pactool::Compression::kLz4, 3, true, true},
    AsyncCase{pactool::Compression::kLz4, 2, false, false}));

TEST_F(ResourceLoaderTest, SamePackRequestedTwiceSharesOneLoad) {
    WritePack("stage.pac", test::RawEntries("e", 4), pactool::PacOptions{});
    ResourceLoader* first = MakeLoader();
    ResourceLoader* second = MakeLoader();
    LoadAsync(first, "native:stage.pac", Packfile::GetTypeInfo());
    LoadAsync(second, "native:stage.pac", Packfile::GetTypeInfo());
    // The operation stays in the table until both requests are collected.
    EXPECT_EQ(fileLoader_->GetOperationTable()->GetCount(), 1u);
    first->WaitAndUpdate();
    second->WaitAndUpdate();
    ASSERT_EQ(first->GetLoadedCount(), 1u);
    ASSERT_EQ(second->GetLoadedCount(), 1u);
    EXPECT_EQ(first->GetLoadedAt(0), second->GetLoadedAt(0));
    EXPECT_EQ(fileLoader_->GetOperationTable()->GetCount(), 0u);
    first->Release();
    second->Release();
}

TEST_F(ResourceLoaderTest, CancellingOneRequestLeavesTheOtherItsPack) {
    const auto entries = test::RawEntries("e", 4);
    pactool::PacOptions options;
    options.compression = pactool::Compression::kLz4;
    options.splitCount = 1;
    WritePack("stage.pac", entries, options);
    ResourceLoader* quitter = MakeLoader();
    ResourceLoader* keeper = MakeLoader();
    LoadAsync(quitter, "native:stage.pac", Packfile::GetTypeInfo());
    LoadAsync(keeper, "native:stage.pac", Packfile::GetTypeInfo());
    quitter->CancelRequests();
    quitter->WaitAndUpdate();
    keeper->WaitAndUpdate();
    EXPECT_EQ(quitter->GetLoadedCount(), 0u);
    ASSERT_EQ(keeper->GetLoadedCount(), 1u);
    auto* pack = static_cast<Packfile*>(keeper->GetLoadedAt(0));
    EXPECT_TRUE(pack->IsComplete());
    ExpectEntries(pack, entries);
    quitter->Release();
    keeper->Release();
}

// Cancelling everything and finishing returns once every operation has stopped, and
// nothing of a cancelled load is adopted, however far it had got.
TEST_F(ResourceLoaderTest, CancelAllThenFinishAllAdoptsNothing) {
    ResourceLoader* loader = MakeLoader();
    for (int i = 0; i < 6; ++i) {
        pactool::PacOptions options;
        options.compression = pactool::Compression::kDeflate;
        options.splitCount = i % 3;
        const std::string name = "p" + std::to_string(i) + ".pac";
        WritePack(name, test::RawEntries("e", 4), options);
        LoadAsync(loader, ("native:" + name).c_str(), Packfile::GetTypeInfo());
    }
    list_->CancelAll();
    list_->FinishAll();
    EXPECT_EQ(loader->GetRequestCount(), 0u);
    EXPECT_EQ(loader->GetLoadedCount(), 0u);
    EXPECT_EQ(manager_->GetResource("p0", Packfile::GetTypeInfo()), nullptr);
    EXPECT_EQ(fileLoader_->GetOperationTable()->GetCount(), 0u);
    loader->Release();
}

TEST_F(ResourceLoaderTest, MissingFileYieldsNothingAndIsCollected) {
    ResourceLoader* loader = MakeLoader();
    LoadAsync(loader, "native:absent.pac", Packfile::GetTypeInfo());
    LoadAsync(loader, "native:absent.bin", ResRawData::GetTypeInfo());
    loader->WaitAndUpdate();
    EXPECT_EQ(loader->GetRequestCount(), 0u);
    EXPECT_EQ(loader->GetLoadedCount(), 0u);
    loader->Release();
}

// A plain archive has no head: the pack operation finishes without a pack.
TEST_F(ResourceLoaderTest, PlainArchiveIsNotTakenByThePackLoad) {
    pactool::PacOptions options;
    options.version = 3;
    WritePack("old.pac", test::RawEntries("e", 3), options);
    ResourceLoader* loader = MakeLoader();
    LoadAsync(loader, "native:old.pac", Packfile::GetTypeInfo());
    loader->WaitAndUpdate();
    EXPECT_EQ(loader->GetLoadedCount(), 0u);
    loader->Release();
}

TEST_F(ResourceLoaderTest, SingleFileLoadsIntoItsType) {
    folder_.Write("root/notes.bin", "twelve bytes");
    ResourceLoader* loader = MakeLoader();
    const TempUri path("notes.bin");
    loader->LoadResource(path, ResRawData::GetTypeInfo(), 0, ResourceLoader::kModeWait, rk::fnd::ResourceLoadOptions{});
    // Mode 0 is collected before it returns, through "native:".
    ASSERT_EQ(loader->GetLoadedCount(), 1u);
    ManagedResource* notes = loader->GetLoadedAt(0);
    EXPECT_STREQ(notes->GetName(), "notes");
    ASSERT_EQ(notes->GetSize(), 12u);
    EXPECT_EQ(std::memcmp(notes->GetData(), "twelve bytes", 12), 0);
    loader->Release();
}

// A resource someone else already loaded is adopted without touching any file.
TEST_F(ResourceLoaderTest, LoadFileAdoptsWhatTheManagerHolds) {
    ManagedResource* present = ManagedResource::CreateSimple(ResRawData::GetTypeInfo(), "notes", &heap_);
    ASSERT_NE(present, nullptr);
    manager_->AddResource(present, ResRawData::GetTypeInfo());
    ResourceLoader* loader = MakeLoader();
    loader->LoadFile("nowhere/notes.bin", ResourceLoader::kModeAsync);
    EXPECT_EQ(loader->GetRequestCount(), 0u);
    ASSERT_EQ(loader->GetLoadedCount(), 1u);
    EXPECT_EQ(loader->GetLoadedAt(0), present);
    loader->Release();
}

struct LanguageCase {
    bool plain;
    bool variant;
    size_t loaded;
};
class ResourceLoaderLanguageTest : public ResourceLoaderTest, public ::testing::WithParamInterface<LanguageCase> {};

// With the language "en", 'ui/title.pac' brings 'ui/title_en.pac' along; either may be
// missing.
TEST_P(ResourceLoaderLanguageTest, LoadsThePlainFileAndItsLanguageVariant) {
    list_->SetLanguage("en");
    if (GetParam().plain) WritePack("ui/title.pac", test::RawEntries("plain", 2), pactool::PacOptions{});
    if (GetParam().variant) WritePack("ui/title_en.pac", test::RawEntries("english", 2), pactool::PacOptions{});
    ResourceLoader* loader = MakeLoader();
    loader->LoadFile("ui/title.pac", ResourceLoader::kModeNative);
    loader->WaitAndUpdate();
    ASSERT_EQ(loader->GetLoadedCount(), GetParam().loaded);
    EXPECT_EQ(manager_->GetResource("title", Packfile::GetTypeInfo()) != nullptr, GetParam().plain);
    EXPECT_EQ(manager_->GetResource("title_en", Packfile::GetTypeInfo()) != nullptr, GetParam().variant);
    loader->Release();
}
INSTANTIATE_TEST_SUITE_P(Table, ResourceLoaderLanguageTest, ::testing::Values(
    LanguageCase{true, true, 2}, LanguageCase{true, false, 1}, LanguageCase{false, true, 1},
    LanguageCase{false, false, 0}));

struct PathCase {
    const rk::fnd::ResourceTypeInfo* (*type)();
    const char* uri;
    const char* language;
    const char* resolved;
};
class ResolvePathTest : public ResourceLoaderTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ResolvePathTest, DefaultDeviceAndLanguageVariant) {
    ResourceLoader* loader = MakeLoader();
    TempUri uri(GetParam().uri);
    ASSERT_TRUE(loader->ResolvePath(&uri, GetParam().type(), GetParam().language));
    EXPECT_STREQ(uri.GetText(), GetParam().resolved);
    loader->Release();
}
INSTANTIATE_TEST_SUITE_P(Table, ResolvePathTest, ::testing::Values(
    PathCase{&Packfile::GetTypeInfo, "ui/title.pac", nullptr, "cri:ui/title.pac"},
    PathCase{&Packfile::GetTypeInfo, "native:ui/title.pac", "", "native:ui/title.pac"},
    PathCase{&Packfile::GetTypeInfo, "ui/title.pac", "en", "cri:ui/title_en.pac"},
    PathCase{&Packfile::GetTypeInfo, "title.pac", "fr", "cri:title_fr.pac"},
    // The pack table's resolver gives a name without extension its default one first.
    PathCase{&Packfile::GetTypeInfo, "ui/title", "de", "cri:ui/title_de.pac"},
    PathCase{&rk::fnd::PackfileInfo::GetTypeInfo, "ui/title", "de", "cri:ui/title_de"}));


TEST_F(ResourceLoaderTest, PreloadsShareOneOperationAndLoadsRunApart) {
    WritePack("stage.pac", test::RawEntries("e", 3), pactool::PacOptions{});
    ResourceLoader* loader = MakeLoader();
    const TempUri uri("native:stage.pac");
    loader->Preload(uri, Packfile::GetTypeInfo(), 0, 256, 0);
    loader->Preload(uri, Packfile::GetTypeInfo(), 0, 256, 0);
    EXPECT_EQ(fileLoader_->GetOperationTable()->GetCount(), 1u);
    LoadAsync(loader, "native:stage.pac", Packfile::GetTypeInfo());
    EXPECT_EQ(fileLoader_->GetOperationTable()->GetCount(), 2u);
    loader->WaitAndUpdate();
    // Only the load yields a resource; staging makes nothing.
    EXPECT_EQ(loader->GetLoadedCount(), 1u);
    EXPECT_EQ(fileLoader_->GetOperationTable()->GetCount(), 0u);
    loader->Release();
}

class ReadyListener final : public ResourceLoader::Listener {
public:
    void OnResourceLoaded(ManagedResource* resource) override { loaded.push_back(resource); }
    void OnResourceReady(ManagedResource* resource) override { ready.push_back(resource); }
    std::vector<ManagedResource*> loaded;
    std::vector<ManagedResource*> ready;
};

// A pack whose head names a pack that is not loaded waits for it; once it arrives in the
// resource manager the pack is ready, and the next update stops listening.
TEST_F(ResourceLoaderTest, PackWaitsUntilItsNamedSplitArrives) {
    pactool::PacOptions options;
    options.extendedHead = true;
    options.splitCount = 1;
    WritePack("stage.pac", test::RawEntries("e", 4), options);
    ResourceLoader* loader = MakeLoader();
    ReadyListener listener;
    ASSERT_TRUE(loader->AddListener(&listener));
    LoadAsync(loader, "native:stage.pac", Packfile::GetTypeInfo());
    loader->WaitAndUpdate();
    ASSERT_EQ(loader->GetLoadedCount(), 1u);
    ManagedResource* pack = loader->GetLoadedAt(0);
    EXPECT_EQ(listener.loaded, std::vector<ManagedResource*>{pack});
    EXPECT_TRUE(listener.ready.empty());
    EXPECT_EQ(loader->GetWaitingPackCount(), 1u);
    EXPECT_TRUE(loader->IsListening());

    ManagedResource* split = ManagedResource::CreateSimple(Packfile::GetTypeInfo(), "stage_000", &heap_);
    ASSERT_NE(split, nullptr);
    manager_->AddResource(split, Packfile::GetTypeInfo());
    EXPECT_EQ(loader->GetWaitingPackCount(), 0u);
    EXPECT_EQ(listener.ready, std::vector<ManagedResource*>{pack});
    loader->Update();
    EXPECT_FALSE(loader->IsListening());
    loader->RemoveListener(&listener);
    loader->Release();
}

TEST_F(ResourceLoaderTest, LoadersJoinAndLeaveTheList) {
    EXPECT_EQ(list_->GetLoaderCount(), 0u);
    ResourceLoader* loader = MakeLoader();
    EXPECT_EQ(list_->GetLoaderCount(), 1u);
    loader->Release();
    EXPECT_EQ(list_->GetLoaderCount(), 0u);
}

}  // namespace
