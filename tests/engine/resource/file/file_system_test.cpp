#include "engine/resource/file/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/core/config/config_file.h"
#include "engine/core/config/config_read_stream.h"
#include "engine/core/config/config_store.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/resource/file/file_reader.h"
#include "engine/resource/file/file_writer.h"
#include "engine/resource/file/nvme_file_device.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/uri/uri.h"
#include "platform/os/environment.h"
#include "tests/engine/resource/resource_test_support.h"

namespace {

using rk::fnd::FileDevice;
using rk::fnd::FileSystem;
using rk::fnd::TempUri;

// --- Routing rule ----------------------------------------------------------------------------

struct RouteCase {
    const char* path;
    FileSystem::PathRoute route;
};
class PathRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PathRouteTest, SchemeVariableDriveOrPlain) {
    EXPECT_EQ(FileSystem::GetPathRoute(GetParam().path), GetParam().route);
}
INSTANTIATE_TEST_SUITE_P(Table, PathRouteTest, ::testing::Values(
    RouteCase{"native:data/a.bin", FileSystem::PathRoute::kScheme},
    RouteCase{"foo:x", FileSystem::PathRoute::kScheme},
    RouteCase{"C:\\save\\a.dat", FileSystem::PathRoute::kHost},
    RouteCase{"%USERPROFILE%\\a.dat", FileSystem::PathRoute::kHost},
    RouteCase{"data/%LANG%/a.bin", FileSystem::PathRoute::kHost},
    RouteCase{"data/a.bin", FileSystem::PathRoute::kDefault},
    RouteCase{"/data/a.bin", FileSystem::PathRoute::kDefault},
    RouteCase{"", FileSystem::PathRoute::kDefault}));

// A device that answers yes to everything and remembers the URI objects it was handed.
class SpyDevice final : public FileDevice::FileDeviceBase {
public:
    explicit SpyDevice(qel::fnd::IAllocator* allocator) : FileDeviceBase(allocator) {}
    using FileDevice::IsFile;
    using FileDevice::Rename;

    bool IsFile(const rk::fnd::Uri& uri) override {
        seenUri = &uri;
        seenText = uri.GetText();
        return true;
    }
    bool Rename(const rk::fnd::Uri& from, const rk::fnd::Uri& to) override {
        seenText = std::string(from.GetText()) + ">" + to.GetText();
        return true;
    }
    rk::fnd::FileReader* OpenRead(const char*) override { return nullptr; }
    rk::fnd::FileWriter* OpenWrite(const char*) override { return nullptr; }
    bool EnumerateDirectory(const char*, DirectoryList*) override { return false; }
    bool IsFile(const char* path) override {
        seenText = path;
        return true;
    }
    bool IsDirectory(const char*) override { return true; }

    const rk::fnd::Uri* seenUri = nullptr;
    std::string seenText;
};

// A file system over a fresh folder: the image root is <tmp>/image/x64/raw.
class FileSystemTest : public test::EngineMemoryTest {
protected:
    void SetUp() override {
        test::EngineMemoryTest::SetUp();
        ASSERT_TRUE(tmp_.IsValid());
        tmp_.MakeDirectory("image/x64/raw");
        root_ = tmp_ / "image/x64/raw";
        fs_ = new (&heap_) FileSystem(&heap_);
        ASSERT_NE(fs_, nullptr);
        ASSERT_TRUE(fs_->GetFileAccess()->AddRoot(root_.c_str(), 0));
    }
    void TearDown() override {
        delete fs_;
        EXPECT_EQ(heap_.LiveBlocks(), 1u);  // only the temporary allocator's area is left
        test::EngineMemoryTest::TearDown();
    }

    void WriteUnderRoot(const std::string& relative, const std::string& content) {
        tmp_.Write("image/x64/raw/" + relative, content);
    }
    bool ExistsUnderRoot(const std::string& relative) {
        return tmp_.Exists("image/x64/raw/" + relative);
    }
    std::string ReadAll(const char* path) {
        rk::fnd::FileReader* reader = fs_->OpenRead(path);
        if (reader == nullptr) return "<null>";
        std::string text(reader->GetSize(), '\0');
        const uint64_t read = reader->Read(text.data(), 0, text.size());
        reader->Release();
        return read == text.size() ? text : "<short>";
    }
    std::vector<std::string> List(const char* path, bool* ok) {
        FileDevice::DirectoryList list(&heap_);
        *ok = fs_->EnumerateDirectory(path, &list);
        std::vector<std::string> names;
        for (const FileDevice::DirectoryEntry& e : list) {
            names.push_back(std::string(e.path) + ((e.flags & FileDevice::kDirectoryFlag) ? "/" : ""));
        }
        FileDevice::FreeEntries(&list);
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDirectory tmp_;
    std::string root_;
    FileSystem* fs_ = nullptr;
};

// Loader threads route paths without touching any heap: short paths live on the stack, so
// routing works even on a thread that has no temporary allocator.
TEST_F(FileSystemTest, RoutingShortPathsAllocatesNothing) {
    WriteUnderRoot("data/a.bin", "a");
    const std::string variable = test::UniqueVariableName("SHORT");
    platform::os::SetEnvironmentVariable(variable.c_str(), root_.c_str());
    const std::string viaVariable = "%" + variable + "%/data/a.bin";
    EXPECT_TRUE(fs_->IsFile(viaVariable.c_str()));  // the first expansion fills the cache

    rk::fnd::DestroyThreadTempAllocator();
    const uint64_t before = heap_.Allocations();
    EXPECT_TRUE(fs_->IsFile("data/a.bin"));
    EXPECT_TRUE(fs_->IsFile("native:data\\a.bin"));
    EXPECT_TRUE(fs_->IsDirectory("native:data"));
    EXPECT_FALSE(fs_->IsFile("host:data/a.bin"));
    EXPECT_FALSE(fs_->IsFile("foo:data/a.bin"));
    EXPECT_EQ(heap_.Allocations(), before);
    ASSERT_TRUE(rk::fnd::CreateThreadTempAllocator(rk::fnd::ThreadTempAllocator::kDefaultSize));
    platform::os::SetEnvironmentVariable(variable.c_str(), nullptr);
}

TEST_F(FileSystemTest, StartsWithNativeHostAndNvmeInThatOrder) {
    EXPECT_EQ(fs_->GetDeviceCount(), 3u);
    EXPECT_STREQ(fs_->GetDefaultDeviceName(), "native:");
    EXPECT_NE(fs_->FindDevice("native:"), nullptr);
    EXPECT_NE(fs_->FindDevice("host:"), nullptr);
    ASSERT_NE(fs_->FindDevice("nvme:"), nullptr);
    EXPECT_TRUE(fs_->FindDevice("nvme:")->IsKindOf(rk::fnd::NvmeFileDevice::ClassRecord));
    EXPECT_EQ(fs_->FindDevice("native"), nullptr);
    EXPECT_EQ(fs_->FindDevice("NATIVE:"), nullptr);
}

TEST_F(FileSystemTest, SchemeDeviceGetsTheVeryUriAndUnknownSchemesFail) {
    EXPECT_FALSE(fs_->IsFile("cri:sound/a.snd"));
    EXPECT_EQ(fs_->OpenRead("foo:x"), nullptr);
    EXPECT_FALSE(fs_->IsFile("foo:x"));
    EXPECT_FALSE(fs_->IsFile(TempUri("foo:x")));

    auto* spy = new (&heap_) SpyDevice(&heap_);
    ASSERT_TRUE(fs_->RegisterDevice("cri:", spy));
    const TempUri uri("cri:sound/a.snd");
    EXPECT_TRUE(fs_->IsFile(uri));
    EXPECT_EQ(spy->seenUri, &uri);
    EXPECT_TRUE(fs_->IsFile("cri:movie/b.mov"));
    EXPECT_EQ(spy->seenText, "cri:movie/b.mov");
    EXPECT_EQ(spy->GetReferenceCount(), 1u);
}

TEST_F(FileSystemTest, FifthRegistrationLeavesTheInlineTableAndLaterDuplicatesAreNeverFound) {
    auto* spyA = new (&heap_) SpyDevice(&heap_);
    auto* spyB = new (&heap_) SpyDevice(&heap_);
    auto* spyNative = new (&heap_) SpyDevice(&heap_);
    ASSERT_TRUE(fs_->RegisterDevice("cri:", spyA));
    ASSERT_TRUE(fs_->RegisterDevice("fifth:", spyB));
    ASSERT_TRUE(fs_->RegisterDevice("native:", spyNative));
    EXPECT_EQ(fs_->GetDeviceCount(), 6u);
    EXPECT_EQ(fs_->FindDevice("fifth:"), spyB);
    EXPECT_EQ(fs_->FindDevice("cri:"), spyA);
    EXPECT_NE(fs_->FindDevice("native:"), spyNative);
    EXPECT_FALSE(fs_->IsFile("native:missing.bin"));
    EXPECT_FALSE(fs_->IsFile("missing.bin"));
    EXPECT_TRUE(spyNative->seenText.empty());
}

TEST_F(FileSystemTest, NullDeviceRegistrationIsAnEntryThatFails) {
    ASSERT_TRUE(fs_->RegisterDevice("cri:", nullptr));
    EXPECT_EQ(fs_->GetDeviceCount(), 4u);
    EXPECT_FALSE(fs_->IsFile("cri:a"));
}

TEST_F(FileSystemTest, PlainAndNativePathsReadUnderTheRoot) {
    WriteUnderRoot("data/a.bin", "alpha");
    EXPECT_TRUE(fs_->IsFile("data/a.bin"));
    EXPECT_TRUE(fs_->IsFile("data\\a.bin"));
    EXPECT_TRUE(fs_->IsFile("native:data/a.bin"));
    EXPECT_EQ(ReadAll("data/a.bin"), "alpha");
    EXPECT_EQ(ReadAll("native:data\\a.bin"), "alpha");
    EXPECT_FALSE(fs_->IsDirectory("data/a.bin"));
    EXPECT_TRUE(fs_->IsDirectory("data"));
    // A leading '/' makes the text a path of the machine: it is not looked up under the root.
    EXPECT_FALSE(fs_->IsFile("/data/a.bin"));
    EXPECT_TRUE(fs_->IsFile((root_ + "/data/a.bin").c_str()));
}

TEST_F(FileSystemTest, NativeLooksUnderEveryRootInOrder) {
    const std::string second = tmp_ / "second";
    tmp_.Write("second/only-second.bin", "from second");
    tmp_.Write("second/both.bin", "from second");
    WriteUnderRoot("both.bin", "from first");
    ASSERT_TRUE(fs_->GetFileAccess()->AddRoot(second.c_str(), 5));
    EXPECT_TRUE(fs_->IsFile("only-second.bin"));
    EXPECT_EQ(ReadAll("only-second.bin"), "from second");
    EXPECT_EQ(ReadAll("native:both.bin"), "from first");
}

// A root holding something of the file's name that is not a regular file (a folder, a pipe)
// has no such file: the reader is the next root's file, and the pipe does not block.
TEST_F(FileSystemTest, NativePassesOverRootsWhoseEntryIsNoRegularFile) {
    const std::string second = tmp_ / "second";
    tmp_.Write("second/folder.bin", "folder's stand-in");
    tmp_.Write("second/pipe.bin", "pipe's stand-in");
    tmp_.MakeDirectory("image/x64/raw/folder.bin");
    ASSERT_EQ(::mkfifo((root_ + "/pipe.bin").c_str(), 0600), 0);
    ASSERT_TRUE(fs_->GetFileAccess()->AddRoot(second.c_str(), 5));
    EXPECT_EQ(ReadAll("folder.bin"), "folder's stand-in");
    EXPECT_EQ(ReadAll("native:pipe.bin"), "pipe's stand-in");
}

TEST_F(FileSystemTest, OpeningAFolderForReadingAnswersNull) {
    tmp_.MakeDirectory("image/x64/raw/folder");
    EXPECT_EQ(fs_->OpenRead("folder"), nullptr);
    EXPECT_EQ(fs_->OpenRead("native:missing.bin"), nullptr);
}

TEST_F(FileSystemTest, ReaderContinuesFromItsPosition) {
    WriteUnderRoot("seq.bin", "0123456789");
    rk::fnd::FileReader* reader = fs_->OpenRead("seq.bin");
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->IsOpen());
    EXPECT_EQ(reader->GetSize(), 10u);
    char buffer[8] = {};
    EXPECT_EQ(reader->Read(buffer, 2, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    EXPECT_EQ(reader->Read(buffer, -1, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "56");
    EXPECT_EQ(reader->Read(buffer, 4), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(reader->GetPosition(), 10u);
    EXPECT_EQ(reader->Read(buffer, 4), 0u);
    rk::fnd::FileReadRequest request{buffer, 0, 2, 7, 9};
    EXPECT_EQ(reader->Read(request), 2u);
    EXPECT_EQ(std::string(buffer, 2), "01");
    reader->Close();
    EXPECT_FALSE(reader->IsOpen());
    EXPECT_EQ(reader->Read(buffer, 0, 2), 0u);
    EXPECT_EQ(reader->GetSize(), 0u);
    reader->Release();
}

TEST_F(FileSystemTest, WriteCreatesOrEmptiesTheFileUnderTheRoot) {
    ASSERT_TRUE(fs_->CreateDirectories("save/slot"));
    EXPECT_TRUE(fs_->IsDirectory("native:save/slot"));
    for (const std::string& content : {std::string("a longer first content"), std::string("short")}) {
        rk::fnd::FileWriter* writer = fs_->OpenWrite("save/slot/a.dat");
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(writer->IsOpen());
        EXPECT_EQ(writer->Write(content.data(), content.size()), content.size());
        writer->Release();
        EXPECT_EQ(tmp_.Read("image/x64/raw/save/slot/a.dat"), content);
    }
    rk::fnd::FileWriter* failed = fs_->OpenWrite("no-such-folder/a.dat");
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->IsOpen());
    EXPECT_EQ(failed->Write("x", 1), 0u);
    failed->Release();
}

TEST_F(FileSystemTest, EnumerationIsRelativeToTheFirstRootWithOrWithoutSeparator) {
    WriteUnderRoot("data/a.bin", "a");
    WriteUnderRoot("data/sub/b.bin", "b");
    bool ok = false;
    const std::vector<std::string> expected = {"data\\a.bin", "data\\sub/"};
    EXPECT_EQ(List("data", &ok), expected);
    EXPECT_TRUE(ok);
    EXPECT_EQ(List("native:data/", &ok), expected);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(List("missing", &ok).empty());
    EXPECT_FALSE(ok);
}

TEST_F(FileSystemTest, EnumerationOfAnAbsoluteFolderKeepsFullPaths) {
    tmp_.Write("elsewhere/x.bin", "x");
    bool ok = false;
    const std::string folder = tmp_ / "elsewhere";
    const std::vector<std::string> names = List(("host:" + folder).c_str(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(names.size(), 1u);
    std::string expected = folder + "\\x.bin";
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(names[0], expected);
}

TEST_F(FileSystemTest, HostPathsAreNotLookedUpUnderTheRoots) {
    const std::string name = "only-under-root-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".bin";
    WriteUnderRoot(name, "x");
    EXPECT_TRUE(fs_->IsFile(name.c_str()));
    EXPECT_FALSE(fs_->IsFile(("host:" + name).c_str()));
    EXPECT_TRUE(fs_->IsFile(("host:" + root_ + "/" + name).c_str()));
    EXPECT_EQ(ReadAll(("host:" + root_ + "\\" + name).c_str()), "x");
}

TEST_F(FileSystemTest, VariableTextsGoToHostAndUnsetVariablesVanish) {
    const std::string name = "var-target-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".bin";
    WriteUnderRoot(name, "v");
    const std::string abs = test::UniqueVariableName("ABS");
    const std::string rel = test::UniqueVariableName("REL");
    const std::string unset = test::UniqueVariableName("UNSET");
    platform::os::SetEnvironmentVariable(abs.c_str(), root_.c_str());
    platform::os::SetEnvironmentVariable(rel.c_str(), name.c_str());

    EXPECT_TRUE(fs_->IsFile(("%" + abs + "%/" + name).c_str()));
    EXPECT_TRUE(fs_->IsFile(("%" + abs + "%%" + unset + "%/" + name).c_str()));
    // A relative value stays relative to the working folder on "host:", but the same text
    // behind "native:" is looked up under the root.
    EXPECT_FALSE(fs_->IsFile(("%" + rel + "%").c_str()));
    EXPECT_TRUE(fs_->IsFile(("native:%" + rel + "%").c_str()));

    platform::os::SetEnvironmentVariable(abs.c_str(), nullptr);
    platform::os::SetEnvironmentVariable(rel.c_str(), nullptr);
}

TEST_F(FileSystemTest, RenameWithAPlainTextSendsBothTextsUnchangedToTheDefaultDevice) {
    WriteUnderRoot("a", "content");
    // "native:a" is not a scheme to the native device's text form: it names no file here.
    EXPECT_FALSE(fs_->Rename("native:a", "b"));
    EXPECT_TRUE(ExistsUnderRoot("a"));
    EXPECT_FALSE(ExistsUnderRoot("b"));
    EXPECT_TRUE(fs_->Rename("a", "b"));
    EXPECT_TRUE(ExistsUnderRoot("b"));
    EXPECT_TRUE(fs_->Rename("native:b", "native:c"));
    EXPECT_EQ(tmp_.Read("image/x64/raw/c"), "content");
}

TEST_F(FileSystemTest, UriRenameGoesToTheDeviceOfTheFirstUri) {
    auto* spy = new (&heap_) SpyDevice(&heap_);
    ASSERT_TRUE(fs_->RegisterDevice("cri:", spy));
    EXPECT_TRUE(fs_->Rename("cri:a", "host:b"));
    EXPECT_EQ(spy->seenText, "cri:a>host:b");
    EXPECT_FALSE(fs_->Rename("foo:a", "cri:b"));
}

TEST_F(FileSystemTest, CreateDirectoriesUriFormRoutesEachLevelAsPlainText) {
    // The scheme is dropped and the levels are plain paths: they land under the root.
    EXPECT_TRUE(fs_->CreateDirectories(TempUri("host:made/here")));
    EXPECT_TRUE(ExistsUnderRoot("made/here"));
}

TEST_F(FileSystemTest, HostCreateDirectoriesKeepsTheMachineRoot) {
    const std::string target = tmp_ / "abs/p/q";
    FileDevice* host = fs_->FindDevice("host:");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->CreateDirectories(target.c_str()));
    EXPECT_TRUE(tmp_.Exists("abs/p/q"));
}

TEST_F(FileSystemTest, DeleteRemovesFilesAndTreesButNotWhatLinksPointTo) {
    WriteUnderRoot("tree/a.bin", "a");
    WriteUnderRoot("tree/deep/b.bin", "b");
    tmp_.Write("outside/keep.bin", "keep");
    std::filesystem::create_directory_symlink(tmp_ / "outside", root_ + "/tree/link");
    WriteUnderRoot("single.bin", "s");

    EXPECT_TRUE(fs_->Delete("single.bin"));
    EXPECT_FALSE(ExistsUnderRoot("single.bin"));
    EXPECT_TRUE(fs_->Delete("native:tree"));
    EXPECT_FALSE(ExistsUnderRoot("tree"));
    EXPECT_EQ(tmp_.Read("outside/keep.bin"), "keep");
    EXPECT_FALSE(fs_->Delete("tree"));
}

// Every one of these names the image root or a folder that holds it.
class DeleteGuardTest : public FileSystemTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeleteGuardTest, RefusesToRemoveTheRoot) {
    WriteUnderRoot("data/keep.bin", "keep");
    std::string path = GetParam();
    if (path.rfind("host-root:", 0) == 0) {
        path = "host:" + root_ + path.substr(10);
    }
    EXPECT_FALSE(fs_->Delete(path.c_str())) << path;
    EXPECT_EQ(tmp_.Read("image/x64/raw/data/keep.bin"), "keep") << path;
}
INSTANTIATE_TEST_SUITE_P(Table, DeleteGuardTest, ::testing::Values(
    "", "native:", "\\", ".", "./", "data/..", "data\\..\\", "..", "../..",
    "native:../../x64", "host-root:", "host-root:/", "host-root:/..", "host-root:/data/../..",
    "host:", "host:."));

TEST_F(FileSystemTest, ProtectedPathsIncludeTheMachineRootAndEveryAncestorOfARoot) {
    rk::fnd::Win32FileAccess* access = fs_->GetFileAccess();
    EXPECT_TRUE(access->IsProtectedFromDelete("/"));
    EXPECT_TRUE(access->IsProtectedFromDelete("\\"));
    EXPECT_TRUE(access->IsProtectedFromDelete("/tmp/.."));
    EXPECT_TRUE(access->IsProtectedFromDelete(""));
    EXPECT_TRUE(access->IsProtectedFromDelete(tmp_.Path().c_str()));
    EXPECT_TRUE(access->IsProtectedFromDelete((root_ + "\\").c_str()));
    EXPECT_FALSE(access->IsProtectedFromDelete((root_ + "/data").c_str()));
    EXPECT_FALSE(access->IsProtectedFromDelete((tmp_ / "image/x64/other").c_str()));
}

TEST_F(FileSystemTest, NvmeDeviceIsInert) {
    FileDevice::FileDeviceBase* base = fs_->FindDevice("nvme:");
    ASSERT_NE(base, nullptr);
    auto* nvme = static_cast<rk::fnd::NvmeFileDevice*>(base);
    WriteUnderRoot("data/a.bin", "a");
    EXPECT_EQ(fs_->OpenRead("nvme:data/a.bin"), nullptr);
    EXPECT_EQ(fs_->OpenWrite("nvme:data/b.bin"), nullptr);
    EXPECT_FALSE(fs_->IsFile("nvme:data/a.bin"));
    EXPECT_FALSE(fs_->IsDirectory("nvme:data"));
    EXPECT_TRUE(fs_->IsAvailable("nvme:data/a.bin"));
    EXPECT_FALSE(fs_->Delete("nvme:data/a.bin"));
    EXPECT_FALSE(base->CreateDirectories("x/y"));
    EXPECT_FALSE(nvme->IsUsable());
    EXPECT_EQ(nvme->BeginBatch(), 0xFFFFFFFFu);
    EXPECT_EQ(nvme->HasBatchFailed(), 2u);
    EXPECT_FALSE(nvme->EndBatch(0xFFFFFFFFu));
    EXPECT_TRUE(ExistsUnderRoot("data/a.bin"));
    EXPECT_FALSE(ExistsUnderRoot("data/b.bin"));
}

TEST_F(FileSystemTest, ConfigurationFilesAreReadThroughTheDevices) {
    WriteUnderRoot("base_engine_config.lua", "configurations = { app = { lang = 'de' } }");
    fs_->MakeConfigFileSource();

    rk::fnd::ConfigReadStream* stream =
        rk::fnd::OpenConfigFile(&heap_, "base_engine_config.lua", true);
    ASSERT_NE(stream, nullptr);
    {
        rk::fnd::ConfigStore store(&heap_);
        EXPECT_TRUE(store.MergeFile(stream, "base_engine_config.lua"));
        EXPECT_STREQ(store.GetString("app", "lang", "en"), "de");
    }
    stream->Release();
    EXPECT_EQ(rk::fnd::OpenConfigFile(&heap_, "project\\engine_config.lua", true), nullptr);

    tmp_.Write("image/x64/raw/project/engine_config.lua", "configurations = {}");
    rk::fnd::ConfigReadStream* nested =
        rk::fnd::OpenConfigFile(&heap_, "project\\engine_config.lua", true);
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->IsOpen());
    nested->Release();

    // Once the file system is gone, nothing is read through it any more.
    delete fs_;
    fs_ = nullptr;
    EXPECT_EQ(rk::fnd::OpenConfigFile(&heap_, "base_engine_config.lua", true), nullptr);
    fs_ = new (&heap_) FileSystem(&heap_);
}

class FileSystemSingletonTest : public test::EngineMemoryTest {};

TEST_F(FileSystemSingletonTest, MadeOnceThereIsADefaultAllocatorAndNeverDestroyed) {
    qel::fnd::SingletonNode& node = FileSystem::GetSingletonNode();
    EXPECT_EQ(node.order, qel::fnd::ToOrder(qel::fnd::SingletonOrder::kFileSystem));
    ASSERT_NE(node.create, nullptr);
    ASSERT_NE(node.destroy, nullptr);

    rk::fnd::SetGlobalAllocatorHolder(nullptr);
    EXPECT_EQ(FileSystem::Create(), nullptr);
    rk::fnd::SetGlobalAllocatorHolder(&holder_);

    // What the singleton pass makes is the source of the configuration files at once.
    test::TempDirectory tmp;
    tmp.Write("raw/revision.lua", "configurations = { build = { revision = 42 } }");
    FileSystem* fs = FileSystem::Create();
    ASSERT_NE(fs, nullptr);
    ASSERT_TRUE(fs->GetFileAccess()->AddRoot((tmp / "raw").c_str(), 0));
    rk::fnd::ConfigReadStream* stream = rk::fnd::OpenConfigFile(&heap_, "revision.lua", true);
    ASSERT_NE(stream, nullptr);
    {
        rk::fnd::ConfigStore store(&heap_);
        EXPECT_TRUE(store.MergeFile(stream, "revision.lua"));
        EXPECT_EQ(store.GetInt("build", "revision", 0), 42);
    }
    stream->Release();

    // The shutdown pass leaves it alone.
    node.destroy(fs);
    EXPECT_TRUE(fs->IsFile("revision.lua"));
    delete fs;
    EXPECT_EQ(rk::fnd::OpenConfigFile(&heap_, "revision.lua", true), nullptr);
}

}  // namespace
