#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/packfile_resource_table.h"
#include "engine/resource/resource/res_lua_data.h"
#include "engine/resource/resource/res_raw_data.h"
#include "tests/engine/resource/pack_test_support.h"

namespace {

using pactool::Bytes;
using rk::fnd::ManagedResource;
using rk::fnd::Packfile;

pactool::PacEntry Entry(const std::string& type, const std::string& name, const std::string& data) {
    pactool::PacEntry entry;
    entry.type = type;
    entry.name = name;
    entry.extension = "dat";
    entry.data = test::Text(data);
    return entry;
}

// A pack over its own aligned copy of an archive, loaded as a loader would.
struct LoadedPack {
    std::unique_ptr<pactool::AlignedBuffer> buffer;
    Packfile* pack = nullptr;

    LoadedPack(const Bytes& archive, const char* name) : buffer(test::Aligned(archive)) {
        pack = static_cast<Packfile*>(
            ManagedResource::CreateSimple(Packfile::GetTypeInfo(), name, rk::fnd::GetGlobalAllocator()));
        pack->AddRef();
        pack->SetData(buffer->Data());
        pack->SetSize(archive.size());
        pack->Load(buffer->Data(), archive.size(), nullptr);
    }
    ~LoadedPack() {
        pack->OnUnload(pack->GetData(), pack->GetSize());
        pack->Release();
    }
    [[nodiscard]] uint8_t Status() const { return reinterpret_cast<rk::fnd::PacHeader*>(buffer->Data())->loadStatus; }
};

// The archives of a root and its split packs as the tool writes them.
std::vector<Bytes> SplitArchives(const std::vector<pactool::PacEntry>& entries, uint32_t splits) {
    pactool::PacOptions options;
    options.splitCount = splits;
    std::vector<pactool::PackFile> files;
    std::string error;
    EXPECT_TRUE(pactool::BuildPackFiles("root.pac", entries, options, &files, &error)) << error;
    std::vector<Bytes> archives;
    for (const auto& file : files) {
        const uint32_t offset = rk::fnd::LoadU32(file.bytes.data() + 16);
        archives.emplace_back(file.bytes.begin() + offset, file.bytes.end());
    }
    return archives;
}

class PackfileTest : public test::ResourceSystemTest {};

TEST_F(PackfileTest, PackWithoutSplitsIsCompleteAndFindsItsResources) {
    const std::vector<pactool::PacEntry> entries = {Entry("ResRawData", "logo", "LOGO"),
                                                    Entry("ResRawData", "logo_big", "BIGLOGO"),
                                                    Entry("ResLuaData", "boot", "return 1")};
    const uint64_t before = heap_.LiveBlocks();
    {
        Bytes archive;
        std::string error;
        ASSERT_TRUE(pactool::BuildArchive(entries, 4, false, 8, &archive, &error));
        LoadedPack loaded(archive, "title");
        EXPECT_EQ(loaded.Status(), 0x1B);
        EXPECT_TRUE(loaded.pack->IsComplete());
        EXPECT_EQ(loaded.pack->GetContainedResourceCount(), 3u);
        EXPECT_EQ(loaded.pack->GetResourceCount(rk::fnd::ResRawData::GetTypeInfo()), 2);
        ManagedResource* big = loaded.pack->GetResource(rk::fnd::ResRawData::GetTypeInfo(), "logo_big");
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->GetSize(), 7u);
        EXPECT_EQ(std::memcmp(big->GetData(), "BIGLOGO", 7), 0);
        auto* lua = static_cast<rk::fnd::ResLuaData*>(
            loaded.pack->GetResource(rk::fnd::ResLuaData::GetTypeInfo(), "boot"));
        ASSERT_NE(lua, nullptr);
        EXPECT_EQ(lua->GetLoadedData(), lua->GetData());
        EXPECT_EQ(loaded.pack->GetResource(rk::fnd::ResRawData::GetTypeInfo(), "log"), nullptr);
        EXPECT_EQ(loaded.pack->GetResourceCount(Packfile::GetTypeInfo()), 0);
    }
    EXPECT_EQ(heap_.LiveBlocks(), before);
}

TEST_F(PackfileTest, TypeTheRegistryDoesNotKnowIsSkipped) {
    Bytes archive;
    std::string error;
    ASSERT_TRUE(pactool::BuildArchive({Entry("ResRawData", "a", "1"), Entry("ResNoSuchType", "b", "2")}, 4,
                                      false, 8, &archive, &error));
    LoadedPack loaded(archive, "mixed");
    EXPECT_EQ(loaded.pack->GetContainedResourceCount(), 1u);
    EXPECT_NE(loaded.pack->GetResource(rk::fnd::ResRawData::GetTypeInfo(), "a"), nullptr);
}

TEST_F(PackfileTest, DamagedArchiveCreatesNothing) {
    Bytes archive;
    std::string error;
    ASSERT_TRUE(pactool::BuildArchive({Entry("ResRawData", "a", "1")}, 4, false, 8, &archive, &error));
    archive.resize(archive.size() - 2);
    LoadedPack loaded(archive, "cut");
    EXPECT_EQ(loaded.pack->GetContainedResourceCount(), 0u);
    EXPECT_FALSE(loaded.pack->IsComplete());
}

// A file shorter than a header, an empty one among them, is refused before any of its header
// is read: the bytes are held in a block of exactly their size.
TEST_F(PackfileTest, FilesShorterThanAHeaderCreateNothing) {
    Bytes archive;
    std::string error;
    ASSERT_TRUE(pactool::BuildArchive({Entry("ResRawData", "a", "1")}, 4, false, 8, &archive, &error));
    for (const size_t size : {size_t{1}, size_t{4}, sizeof(rk::fnd::PacHeader) - 1}) {
        const auto bytes = std::make_unique<uint8_t[]>(size);
        std::memcpy(bytes.get(), archive.data(), size);
        auto* pack = static_cast<Packfile*>(
            ManagedResource::CreateSimple(Packfile::GetTypeInfo(), "short", rk::fnd::GetGlobalAllocator()));
        pack->AddRef();
        pack->SetData(bytes.get());
        pack->SetSize(size);
        pack->Load(bytes.get(), size, nullptr);
        EXPECT_EQ(pack->GetContainedResourceCount(), 0u) << size;
        pack->OnUnload(pack->GetData(), pack->GetSize());
        pack->Release();
    }
}

// A file that arrives with a load status was loaded by nobody: it is checked like any other
// and refused, and nothing reads its tables. Trusting a "created" status handed out the
// unchecked dependency table, whose count and records a loader then read anywhere.
TEST_F(PackfileTest, ArchiveArrivingWithALoadStatusIsRefusedAndItsTablesAreNotRead) {
    const std::vector<Bytes> archives = SplitArchives({Entry("ResRawData", "a", "1"), Entry("ResRawData", "b", "2")}, 1);
    {
        LoadedPack control(archives[0], "root");
        ASSERT_NE(control.pack->GetDependencyTable(), nullptr);
    }
    for (const uint8_t status : {uint8_t{0x01}, uint8_t{0x03}, uint8_t{0x19}, uint8_t{0x1B}}) {
        Bytes archive = archives[0];
        archive[offsetof(rk::fnd::PacHeader, loadStatus)] = status;
        LoadedPack loaded(archive, "root");
        EXPECT_EQ(loaded.pack->GetContainedResourceCount(), 0u) << int{status};
        EXPECT_EQ(loaded.pack->GetDependencyTable(), nullptr) << int{status};
        EXPECT_FALSE(loaded.pack->IsComplete()) << int{status};

        auto staged = test::Aligned(archive);
        Packfile* pack = static_cast<Packfile*>(
            ManagedResource::CreateSimple(Packfile::GetTypeInfo(), "staged", rk::fnd::GetGlobalAllocator()));
        pack->AddRef();
        EXPECT_FALSE(pack->ResolveInPlace(staged->Data(), archive.size())) << int{status};
        pack->SetData(staged->Data());
        EXPECT_EQ(pack->GetDependencyTable(), nullptr) << int{status};
        pack->Release();
    }
}

TEST_F(PackfileTest, SplitPacksAreCountedDownAndTheirResourcesMoveToTheRoot) {
    const std::vector<pactool::PacEntry> entries = {
        Entry("ResRawData", "r0", "root"), Entry("ResRawData", "s0", "first split"),
        Entry("ResLuaData", "s1", "second split")};
    const std::vector<Bytes> archives = SplitArchives(entries, 2);
    ASSERT_EQ(archives.size(), 3u);
    LoadedPack root(archives[0], "root");
    EXPECT_EQ(root.Status(), 0x19);
    EXPECT_FALSE(root.pack->IsComplete());
    EXPECT_EQ(root.pack->GetResource(rk::fnd::ResRawData::GetTypeInfo(), "s0"), nullptr);
    auto* header = reinterpret_cast<rk::fnd::PacHeader*>(root.buffer->Data());
    EXPECT_EQ(header->splitsRemaining, 2);

    LoadedPack first(archives[1], "root_000");
    root.pack->LinkSplitPack(first.pack);
    EXPECT_EQ(header->splitsRemaining, 1);
    EXPECT_FALSE(root.pack->IsComplete());
    ManagedResource* moved = root.pack->GetResource(rk::fnd::ResRawData::GetTypeInfo(), "s0");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(std::memcmp(moved->GetData(), "first split", 11), 0);
    EXPECT_EQ(first.pack->GetContainedResourceCount(), 0u);

    LoadedPack second(archives[2], "root_001");
    root.pack->LinkSplitPack(second.pack);
    EXPECT_EQ(header->splitsRemaining, 0);
    EXPECT_TRUE(root.pack->IsComplete());
    EXPECT_EQ(root.pack->GetContainedResourceCount(), 3u);

    root.pack->LinkSplitPack(first.pack);  // a third link changes nothing
    EXPECT_EQ(header->splitsRemaining, 0);
    EXPECT_EQ(root.pack->GetContainedResourceCount(), 3u);
}

TEST_F(PackfileTest, SplitNamesTrackWhatHasBeenLinked) {
    const std::vector<Bytes> archives = SplitArchives({Entry("ResRawData", "a", "1"), Entry("ResRawData", "b", "2")}, 1);
    LoadedPack root(archives[0], "root");
    root.pack->AddSplitName("root_000");
    root.pack->AddSplitName("root_000");
    EXPECT_FALSE(root.pack->IsSplitLinked("root_000"));
    EXPECT_TRUE(root.pack->IsSplitLinked("never_named"));
    qel::ut::Array<const char*> pending(rk::fnd::GetGlobalAllocator());
    root.pack->GetPendingSplitNames(&pending);
    EXPECT_EQ(pending.Count(), 1u);
    LoadedPack split(archives[1], "root_000");
    root.pack->OnSplitPackLoaded(split.pack);
    EXPECT_TRUE(root.pack->AreAllSplitsLinked());
}

}  // namespace
