#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/cache/file_buffer.h"
#include "engine/resource/cache/file_cache.h"
#include "engine/resource/cache/file_cache_entry.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/load/cache_store_command.h"
#include "engine/resource/load/create_packfile_command.h"
#include "engine/resource/load/decompress_command.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/load/load_cancel_state.h"
#include "engine/resource/load/open_file_command.h"
#include "engine/resource/load/read_file_command.h"
#include "engine/resource/load/read_pack_head_command.h"
#include "engine/resource/load/release_command.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/res_raw_data.h"
#include "tests/engine/resource/load/load_test_support.h"
#include "tests/engine/resource/pack_test_support.h"

namespace {

using rk::fnd::FileBuffer;
using rk::fnd::FileCache;
using rk::fnd::LoadCommandContext;
using rk::fnd::ReadFileCommand;

// A reader over test bytes that counts how often the device is asked.
class CountingReader final : public rk::fnd::FileReader {
public:
    CountingReader(qel::fnd::IAllocator* allocator, std::vector<uint8_t> bytes)
        : FileReader(allocator), bytes_(std::move(bytes)) {}
    using FileReader::Read;
    uint64_t Read(void* buffer, int64_t offset, uint64_t size) override {
        reads.fetch_add(1);
        if (offset >= 0) position_ = std::min<uint64_t>(static_cast<uint64_t>(offset), bytes_.size());
        const uint64_t n = std::min<uint64_t>(size, bytes_.size() - position_);
        if (n != 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    bool IsOpen() const override { return true; }
    void Close() override {}
    uint64_t GetSize() const override { return bytes_.size(); }
    uint64_t GetPosition() const override { return position_; }
    std::atomic<int> reads{0};

private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

class LoadCommandsTest : public test::ResourceSystemTest {
protected:
    void TearDown() override {
        if (cache_ != nullptr) {
            FileCache::GetSingletonNode().instance = nullptr;
            cache_.reset();
        }
        for (auto* object : held_) object->Release();
        held_.clear();
        test::ResourceSystemTest::TearDown();
    }

    CountingReader* Reader(std::vector<uint8_t> bytes) {
        auto* reader = new (&heap_) CountingReader(&heap_, std::move(bytes));
        reader->AddRef();
        held_.push_back(reader);
        return reader;
    }

    FileCache& InstallCache() {
        cache_ = std::make_unique<CacheHolder>(&heap_);
        rk::fnd::FileCacheSetupInfo setup;
        setup.allocator = &heap_;
        setup.size = 1 << 20;
        cache_->cache.Initialize(setup);
        FileCache::GetSingletonNode().instance = &cache_->cache;
        return cache_->cache;
    }

    template <class T>
    T* Hold(T* object) {
        object->AddRef();
        held_.push_back(object);
        return object;
    }

    struct CacheHolder {
        explicit CacheHolder(qel::fnd::IAllocator* allocator) : cache(allocator) {}
        FileCache cache;
    };
    std::unique_ptr<CacheHolder> cache_;
    std::vector<rk::fnd::ReferencedObject*> held_;
};

struct ReadCase {
    const char* what;
    uint64_t fileSize;
    uint64_t fileOffset;
    uint64_t readSize;
    uint64_t exactSize;
    bool ok;
    uint64_t bytes;  // bytes the buffer holds afterwards
};

class ReadFileCommandTest : public LoadCommandsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFileCommandTest, ReadsTheRangeItWasAskedFor) {
    const ReadCase& c = GetParam();
    const std::vector<uint8_t> file = Pattern(c.fileSize);
    auto* read = Hold(new (&heap_) ReadFileCommand(&heap_, Reader(file)));
    read->SetRange(c.fileOffset, c.readSize);
    read->SetBuffer(&heap_, 8 + c.fileSize + 256, 8, 16);
    read->SetExactSize(c.exactSize);
    LoadCommandContext context;
    read->Execute(context);

    EXPECT_EQ(read->IsSuccessful(), c.ok);
    EXPECT_EQ(context.retry, 0);
    FileBuffer* buffer = read->GetBuffer();
    EXPECT_EQ(buffer->GetOffset(), 8u);
    EXPECT_EQ(buffer->GetBytesDone(), c.bytes);
    if (c.bytes != 0) {
        EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(buffer->GetData()) + 8, file.data() + c.fileOffset, c.bytes), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadFileCommandTest,
    ::testing::Values(ReadCase{"read size 0: the whole file", 1000, 0, 0, 0, true, 1000},
                      ReadCase{"a read size beyond the file: the whole file", 1000, 0, 5000, 0, true, 1000},
                      ReadCase{"a range", 1000, 100, 300, 0, true, 300},
                      ReadCase{"read size 0 from an offset: the rest of the file", 1000, 600, 0, 0, true, 400},
                      ReadCase{"exact size met", 1000, 0, 64, 64, true, 64},
                      ReadCase{"exact size beyond the file: a short read fails", 100, 0, 0, 200, false, 100},
                      ReadCase{"a range that does not fit the buffer is refused", 100, 0, 0, 8 + 100 + 256 + 16, false, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(LoadCommandsTest, AReadIsAddedToTheCacheAndTheNextOneIsServedFromIt) {
    FileCache& cache = InstallCache();
    const std::vector<uint8_t> file = Pattern(300);

    auto* first = Hold(new (&heap_) ReadFileCommand(&heap_, Reader(file)));
    first->SetBuffer(&heap_, 0, 0, 16);
    first->SetFileName("data/a.bin");
    LoadCommandContext context;
    first->Execute(context);
    ASSERT_TRUE(first->IsSuccessful());
    EXPECT_FALSE(first->WasServedFromCache());
    EXPECT_TRUE(first->WasAddedToCache());
    ASSERT_NE(cache.Find("data/a.bin"), nullptr);

    CountingReader* device = Reader(std::vector<uint8_t>(300, 0xEE));
    auto* second = Hold(new (&heap_) ReadFileCommand(&heap_, device));
    second->SetBuffer(&heap_, 64 + 300, 64, 64);
    second->SetFileName("data/a.bin");
    second->Execute(context);
    ASSERT_TRUE(second->IsSuccessful());
    EXPECT_TRUE(second->WasServedFromCache());
    EXPECT_EQ(device->reads.load(), 0) << "the device was not touched";
    FileBuffer* buffer = second->GetBuffer();
    EXPECT_EQ(buffer->GetBytesDone(), 300u) << "the cached size, not the rounded block";
    EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(buffer->GetData()) + 64, file.data(), file.size()), 0);
    EXPECT_FALSE(cache.Find("data/a.bin")->IsLocked());
}

TEST_F(LoadCommandsTest, WithoutMemoryAReadRetriesOnlyWhenAsked) {
    struct NoMemory final : qel::fnd::IAllocator {
        void* Alloc(uint64_t, int32_t) override { return nullptr; }
        void Free(void*) override {}
    } none;
    for (const bool retry : {false, true}) {
        auto* read = Hold(new (&heap_) ReadFileCommand(&heap_, Reader(Pattern(64))));
        read->SetBuffer(&none, 64, 0, 16);
        read->SetRetryWhenOutOfMemory(retry);
        LoadCommandContext context;
        read->Execute(context);
        EXPECT_FALSE(read->IsSuccessful());
        EXPECT_EQ(context.retry, retry ? 1 : 0);
    }
}

TEST_F(LoadCommandsTest, CacheStoreFillsAnEntryWithTheRange) {
    FileCache& cache = InstallCache();
    const std::vector<uint8_t> file = Pattern(500);
    auto* store = Hold(new (&heap_) rk::fnd::CacheStoreCommand(&heap_, Reader(file)));
    store->SetName("split_000.pac");
    store->SetRange(100, 0);
    LoadCommandContext context;
    store->Execute(context);
    ASSERT_TRUE(store->WasStored());
    rk::fnd::FileCacheEntry* entry = cache.Find("split_000.pac");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsFilled());
    EXPECT_FALSE(entry->IsLocked());
    EXPECT_EQ(entry->GetBuffer()->GetBytesDone(), 400u);
    EXPECT_EQ(std::memcmp(entry->GetData(), file.data() + 100, 400), 0);
}

// A body compressed by the pack tool, placed at the tail of a buffer big enough for the
// unpacked bytes, decompressed in place.
struct CodecCase {
    const char* what;
    pactool::Compression compression;
    uint32_t chunkSize;
    bool withChunks;
};

class DecompressCommandTest : public LoadCommandsTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(DecompressCommandTest, DecompressesInPlace) {
    const CodecCase& c = GetParam();
    const pactool::Bytes input = test::Text(std::string(200000, 'x') + "tail of the body, different bytes");
    pactool::Bytes packed;
    std::vector<pactool::ChunkSizes> chunks;
    std::string error;
    ASSERT_TRUE(pactool::CompressBody(input, c.compression, c.chunkSize, &packed, &chunks, &error)) << error;

    auto align64 = [](uint64_t x) { return (x + 63) & ~uint64_t{63}; };
    const uint64_t capacity = align64(std::max<uint64_t>(packed.size(), input.size()));
    auto* buffer = Hold(new (&heap_) FileBuffer(&heap_));
    ASSERT_NE(buffer->Allocate(&heap_, capacity, 64), nullptr);
    const uint64_t offset = capacity - align64(packed.size());
    std::memcpy(static_cast<uint8_t*>(buffer->GetData()) + offset, packed.data(), packed.size());
    buffer->SetResult(packed.size(), offset);

    rk::fnd::DecompressCommand* command = nullptr;
    if (c.compression == pactool::Compression::kLz4) {
        auto* lz4 = new (&heap_) rk::fnd::Lz4Command(&heap_, buffer, &heap_);
        if (c.withChunks) {
            for (const auto& chunk : chunks) ASSERT_TRUE(lz4->AddChunk(rk::fnd::PacChunk{chunk.compressed, chunk.size}));
        }
        command = lz4;
    } else if (c.compression == pactool::Compression::kDeflate) {
        command = new (&heap_) rk::fnd::RawDeflateCommand(&heap_, buffer, &heap_);
    } else {
        command = new (&heap_) rk::fnd::DeflateCommand(&heap_, buffer, &heap_);
    }
    Hold(command);
    EXPECT_EQ(command->GetKind(), rk::fnd::LoadCommandKind::kJob);
    LoadCommandContext context;
    command->Execute(context);
    ASSERT_TRUE(command->IsSuccessful());
    EXPECT_EQ(buffer->GetOffset(), 0u);
    EXPECT_EQ(buffer->GetBytesDone(), capacity);
    EXPECT_EQ(std::memcmp(buffer->GetData(), input.data(), input.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, DecompressCommandTest,
    ::testing::Values(CodecCase{"raw deflate", pactool::Compression::kDeflate, 0x10000, false},
                      CodecCase{"zlib header", pactool::Compression::kZlib, 0x10000, false},
                      CodecCase{"gzip header", pactool::Compression::kGzip, 0x10000, false},
                      CodecCase{"LZ4 chunks", pactool::Compression::kLz4, 0x10000, true},
                      CodecCase{"LZ4 without a chunk list: one chunk", pactool::Compression::kLz4, 0x100000, false}),
    [](const ::testing::TestParamInfo<CodecCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(LoadCommandsTest, ADecompressionOfGarbageFails) {
    auto* buffer = Hold(new (&heap_) FileBuffer(&heap_));
    ASSERT_NE(buffer->Allocate(&heap_, 256, 64), nullptr);
    std::memset(buffer->GetData(), 0xA5, 256);
    buffer->SetResult(64, 192);
    auto* command = Hold(new (&heap_) rk::fnd::DeflateCommand(&heap_, buffer, &heap_));
    LoadCommandContext context;
    command->Execute(context);
    EXPECT_FALSE(command->IsSuccessful());
}

std::vector<pactool::PacEntry> Entries(int count) {
    std::vector<pactool::PacEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({"ResRawData", "item" + std::to_string(i), "bin", test::Text(std::string(3000 + i * 100, 'a' + i)), false});
    }
    return entries;
}

struct HeadCase {
    const char* what;
    int version;
    pactool::Compression compression;
    uint32_t splitCount;
    bool extended;
    bool found;
    bool longHead;  // the head runs past the probe
};

class ReadPackHeadCommandTest : public LoadCommandsTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(ReadPackHeadCommandTest, ReadsTheHeadOfAPackFile) {
    const HeadCase& c = GetParam();
    pactool::PacOptions options;
    options.version = c.version;
    options.compression = c.compression;
    options.chunkSize = 0x1000;
    options.splitCount = c.splitCount;
    options.extendedHead = c.extended;
    std::vector<pactool::PackFile> files;
    std::string error;
    ASSERT_TRUE(pactool::BuildPackFiles("root.pac", Entries(6), options, &files, &error)) << error;
    const pactool::Bytes& root = files.front().bytes;

    auto* command = Hold(new (&heap_) rk::fnd::ReadPackHeadCommand(&heap_, Reader(root)));
    LoadCommandContext context;
    command->Execute(context);
    ASSERT_EQ(command->HasHead(), c.found);
    const rk::fnd::PackHeadInfo& head = command->GetHeadInfo();
    if (!c.found) {
        EXPECT_EQ(head.headSize, 0u);
        return;
    }
    EXPECT_EQ(head.headSize != 0, c.longHead);
    EXPECT_EQ(head.compression, pactool::HeadCompressionValue(c.compression));
    EXPECT_EQ(head.splitNames.Count(), c.splitCount);
    for (uint32_t i = 0; i < c.splitCount; ++i) {
        EXPECT_NE(std::string(head.splitNames[i].GetCString()).find("root_"), std::string::npos);
    }
    EXPECT_LE(head.bodyOffset + head.storedSize, root.size());
    if (c.compression == pactool::Compression::kLz4) {
        EXPECT_GT(head.chunks.Count(), 1u);
        EXPECT_EQ(head.chunks.Count(), static_cast<uint64_t>(head.chunkCount));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heads, ReadPackHeadCommandTest,
    ::testing::Values(HeadCase{"a plain archive has no head", 3, pactool::Compression::kNone, 0, false, false, false},
                      HeadCase{"an uncompressed head: the probe alone", 4, pactool::Compression::kNone, 0, false, true, false},
                      HeadCase{"LZ4 chunks in the head", 4, pactool::Compression::kLz4, 0, false, true, true},
                      HeadCase{"an extended head with split names", 4, pactool::Compression::kLz4, 2, true, true, true}),
    [](const ::testing::TestParamInfo<HeadCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(LoadCommandsTest, CreatesAPackfileOverALoadedBuffer) {
    pactool::Bytes archive;
    std::string error;
    ASSERT_TRUE(pactool::BuildArchive(Entries(3), 3, false, 8, &archive, &error)) << error;
    auto* buffer = Hold(new (&heap_) FileBuffer(&heap_));
    ASSERT_NE(buffer->Allocate(&heap_, archive.size(), 64), nullptr);
    std::memcpy(buffer->GetData(), archive.data(), archive.size());
    buffer->SetResult(archive.size(), 0);

    auto* create = Hold(new (&heap_) rk::fnd::CreatePackfileCommand(&heap_, buffer, "stage", &heap_));
    create->GetPath().SetText("native:data/stage.pac");
    EXPECT_EQ(create->GetKind(), rk::fnd::LoadCommandKind::kResource);
    LoadCommandContext context;
    create->Execute(context);
    ASSERT_TRUE(create->IsSuccessful());
    auto* pack = static_cast<rk::fnd::Packfile*>(create->GetResource());
    ASSERT_NE(pack, nullptr);
    EXPECT_STREQ(pack->GetName(), "stage");
    EXPECT_EQ(pack->GetResourceCount(rk::fnd::ResRawData::GetTypeInfo()), 3);
    pack->OnUnload(pack->GetData(), pack->GetSize());
}

TEST_F(LoadCommandsTest, AReleaseCommandLetsGoEvenWhenDroppedUnrun) {
    for (const bool run : {true, false}) {
        CountingReader* reader = Reader(Pattern(4));
        reader->AddRef();  // the command's
        const uint32_t before = reader->GetReferenceCount();
        auto* release = new (&heap_) rk::fnd::ReleaseCommand(&heap_, reader);
        release->AddRef();
        if (run) {
            LoadCommandContext context;
            release->Execute(context);
            EXPECT_EQ(reader->GetReferenceCount(), before - 1);
        }
        release->Release();
        EXPECT_EQ(reader->GetReferenceCount(), before - 1);
    }
}

TEST_F(LoadCommandsTest, CommandsSeeTheirOperationsCancelState) {
    auto* state = Hold(new (&heap_) rk::fnd::LoadCancelState(&heap_));
    auto* command = Hold(loadtest::MakeCommand(&heap_, rk::fnd::LoadCommandKind::kIo, 0, nullptr));
    command->Release();  // Hold took its own
    EXPECT_FALSE(command->IsCancelled());
    command->SetCancelState(state);
    EXPECT_FALSE(command->IsCancelled());
    state->Cancel();
    EXPECT_TRUE(command->IsCancelled());
    EXPECT_TRUE(command->IsKindOf(rk::fnd::LoadCommand::ClassRecord));
    EXPECT_EQ(rk::fnd::LoadCommandCast<ReadFileCommand>(command), nullptr);
}

}  // namespace

namespace {

// A device that is not ready until told so.
class SleepyDevice final : public rk::fnd::FileDevice::FileDeviceBase {
public:
    explicit SleepyDevice(qel::fnd::IAllocator* allocator) : FileDeviceBase(allocator) {}
    using FileDevice::IsAvailable;
    bool IsAvailable(const char*) override { return ready; }
    rk::fnd::FileReader* OpenRead(const char*) override { return nullptr; }
    rk::fnd::FileWriter* OpenWrite(const char*) override { return nullptr; }
    bool EnumerateDirectory(const char*, DirectoryList*) override { return false; }
    bool IsFile(const char*) override { return false; }
    bool IsDirectory(const char*) override { return false; }
    bool ready = false;
};

class OpenFileCommandTest : public test::EngineMemoryTest {
protected:
    void SetUp() override {
        test::EngineMemoryTest::SetUp();
        ASSERT_TRUE(tmp_.IsValid());
        tmp_.MakeDirectory("raw/data");
        tmp_.Write("raw/data/a.bin", "twelve bytes");
        fs_ = new (&heap_) rk::fnd::FileSystem(&heap_);
        ASSERT_TRUE(fs_->GetFileAccess()->AddRoot((tmp_ / "raw").c_str(), 0));
        rk::fnd::FileSystem::GetSingletonNode().instance = fs_;
    }
    void TearDown() override {
        rk::fnd::FileSystem::GetSingletonNode().instance = nullptr;
        delete fs_;
        test::EngineMemoryTest::TearDown();
    }

    // Runs an open command for `path`; answers the context's retry and whether a stream came.
    std::pair<bool, bool> Open(const char* path, bool checkExists) {
        auto* open = new (&heap_) rk::fnd::OpenFileCommand(&heap_, path, checkExists);
        open->AddRef();
        LoadCommandContext context;
        open->Execute(context);
        const bool stream = open->GetStream() != nullptr;
        EXPECT_TRUE(open->IsSuccessful()) << "a missing file is the operation's business, not a failure";
        open->Release();
        return {context.retry != 0, stream};
    }

    test::TempDirectory tmp_;
    rk::fnd::FileSystem* fs_ = nullptr;
};

TEST_F(OpenFileCommandTest, OpensWhatExistsAndRetriesWhileTheDeviceIsNotReady) {
    EXPECT_EQ(Open("native:data/a.bin", true), std::make_pair(false, true));
    EXPECT_EQ(Open("native:data/missing.bin", true), std::make_pair(false, false));
    EXPECT_EQ(Open("native:data/missing.bin", false), std::make_pair(false, false));

    auto* device = new (&heap_) SleepyDevice(&heap_);
    ASSERT_TRUE(fs_->RegisterDevice("slow:", device));
    EXPECT_EQ(Open("slow:data/a.bin", false), std::make_pair(true, false));
    device->ready = true;
    EXPECT_EQ(Open("slow:data/a.bin", false), std::make_pair(false, false));
}

TEST_F(OpenFileCommandTest, HandsItsStreamOver) {
    auto* open = new (&heap_) rk::fnd::OpenFileCommand(&heap_, "native:data/a.bin", false);
    open->AddRef();
    LoadCommandContext context;
    open->Execute(context);
    rk::fnd::FileReader* stream = open->TakeStream();
    open->Release();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetSize(), 12u);
    stream->Release();
}

}  // namespace
