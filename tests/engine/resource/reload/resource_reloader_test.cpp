#include "engine/resource/reload/resource_reloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/virtual_archive.h"
#include "engine/resource/resource/res_raw_data.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"

namespace rk::fnd {
namespace {

struct FileEntry {
    std::string source;
    std::string type;
    std::string path;
};

ReloaderMessage UpdateMessage(uint32_t operation, const std::string& group, const std::vector<FileEntry>& files) {
    ReloaderMessage message(ResourceReloader::kUpdateFileList);
    message.WriteU32(operation);
    message.WriteText(group);
    message.WriteU32(static_cast<uint32_t>(files.size()));
    for (const FileEntry& file : files) {
        message.WriteText(file.source);
        message.WriteText(file.type);
        message.WriteText(file.path);
    }
    return message;
}

ReloaderMessage ReloadMessage(const std::vector<std::string>& names) {
    ReloaderMessage message(ResourceReloader::kReload);
    for (const std::string& name : names) message.WriteText(name);
    return message;
}

// Every waiting reply as "kind:text|text|...", u32 values as numbers.
std::vector<std::string> TakeReplies(ResourceReloader& reloader) {
    std::vector<std::string> replies;
    ReloaderMessage reply;
    while (reloader.TakeReply(&reply)) {
        std::string line = std::to_string(reply.GetKind()) + ":";
        if (reply.GetKind() == ResourceReloader::kUpdateFileList) {
            uint32_t removed = 0;
            EXPECT_TRUE(reply.ReadU32(&removed));
            line += std::to_string(removed);
        }
        std::string text;
        while (reply.ReadText(&text)) line += "|" + text;
        replies.push_back(line);
    }
    return replies;
}

struct RecordingListener final : ResourceReloadListener {
    void OnBeforeReplace(ManagedResource* r) override { events.push_back(std::string("before ") + r->GetName()); }
    void OnAfterReplace(ManagedResource* r) override { events.push_back(std::string("after ") + r->GetName()); }
    std::vector<std::string> events;
};

pactool::PacEntry Raw(const std::string& name, const std::string& data) {
    pactool::PacEntry entry;
    entry.type = "ResRawData";
    entry.name = name;
    entry.extension = "bin";
    entry.data = test::Text(data);
    return entry;
}

class ResourceReloaderTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        ReloaderAccess access;
        access.enabled = true;
        reloader_ = ResourceReloader::Install(&heap_, manager_, access, 8);
        ASSERT_NE(reloader_, nullptr);
    }
    void TearDown() override {
        for (auto& pack : packs_) {
            pack.pack->OnUnload(pack.pack->GetData(), pack.pack->GetSize());
        }
        if (VirtualArchive* archive = reloader_->GetVirtualArchive()) {
            archive->OnUnload(nullptr, 0);
        }
        manager_->SetOverrideProvider(nullptr);  // the reloader goes with it
        manager_->CollectGarbage();
        packs_.clear();
        PackFolderTest::TearDown();
    }

    // A pack made from entries and registered with the manager, as a load leaves it.
    Packfile* AddPack(const char* name, const std::vector<pactool::PacEntry>& entries) {
        pactool::Bytes archive;
        std::string error;
        EXPECT_TRUE(pactool::BuildArchive(entries, 4, false, 8, &archive, &error)) << error;
        LoadedPack loaded;
        loaded.buffer = test::Aligned(archive);
        loaded.pack = static_cast<Packfile*>(ManagedResource::CreateSimple(Packfile::GetTypeInfo(), name, &heap_));
        loaded.pack->SetData(loaded.buffer->Data());
        loaded.pack->SetSize(archive.size());
        loaded.pack->Load(loaded.buffer->Data(), archive.size(), nullptr);
        manager_->AddResource(loaded.pack, Packfile::GetTypeInfo());
        packs_.push_back(std::move(loaded));
        return packs_.back().pack;
    }

    struct LoadedPack {
        std::unique_ptr<pactool::AlignedBuffer> buffer;
        Packfile* pack = nullptr;
    };
    std::vector<LoadedPack> packs_;
    ResourceReloader* reloader_ = nullptr;
};

TEST(ResourceReloaderAccessTest, TheReloaderIsOffUnlessTurnedOn) {
    test_support::CountingAllocator allocator;
    ReloaderAccess access;
    EXPECT_FALSE(access.enabled);
    EXPECT_EQ(ResourceReloader::Install(&allocator, nullptr, access), nullptr);
    EXPECT_FALSE(ReloaderAccess::FromConfig().enabled);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ResourceReloaderAccessTest, NamedPathsStayBelowTheRoot) {
    const struct {
        const char* path;
        const char* confined;
    } cases[] = {
        {"chr/player.bin", "native:chr/player.bin"},
        {"a\\b.bin", "native:a\\b.bin"},
        {"./x.bin", "native:./x.bin"},
        {"../secret.bin", nullptr},
        {"chr/../../etc/passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share", nullptr},
        {"host:C:/x", nullptr},
        {"C:\\x", nullptr},
        {"a//b", nullptr},
        {"a\nb", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::string confined = "untouched";
        const bool accepted = ConfinePath(c.path, "native:", &confined);
        EXPECT_EQ(accepted, c.confined != nullptr) << c.path;
        EXPECT_EQ(confined, c.confined != nullptr ? c.confined : "untouched") << c.path;
    }
}

TEST(ResourceReloaderAccessTest, OnlyLoopbackPeersAreAccepted) {
    const uint8_t local4[4] = {127, 0, 0, 1};
    const uint8_t other4[4] = {192, 168, 1, 2};
    const uint8_t local6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const uint8_t mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127, 0, 0, 9};
    const uint8_t mappedOther[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 9};
    EXPECT_TRUE(IsLoopbackPeer(local4, 4));
    EXPECT_FALSE(IsLoopbackPeer(other4, 4));
    EXPECT_TRUE(IsLoopbackPeer(local6, 16));
    EXPECT_TRUE(IsLoopbackPeer(mapped, 16));
    EXPECT_FALSE(IsLoopbackPeer(mappedOther, 16));
    EXPECT_FALSE(IsLoopbackPeer(local4, 3));
    EXPECT_FALSE(IsLoopbackPeer(nullptr, 4));
}

TEST(ReloaderMessageTest, ReadsStopAtTheEndOfTheMessage) {
    ReloaderMessage message;
    message.WriteU32(0x01020304);
    message.WriteText("abc");
    message.WriteBool(true);
    EXPECT_EQ(message.GetBytes().size(), 9u);
    EXPECT_EQ(message.GetBytes()[0], 1);
    uint32_t value = 0;
    std::string text;
    bool flag = false;
    ASSERT_TRUE(message.ReadU32(&value));
    EXPECT_EQ(value, 0x01020304u);
    ASSERT_TRUE(message.ReadText(&text));
    EXPECT_EQ(text, "abc");
    ASSERT_TRUE(message.ReadBool(&flag));
    EXPECT_TRUE(message.AtEnd());
    EXPECT_FALSE(message.ReadU32(&value));
    EXPECT_FALSE(message.ReadBool(&flag));
    message.SetBytes({'x', 'y'});  // no terminator
    EXPECT_FALSE(message.ReadText(&text));
    message.SetBytes({0, 0, 1});
    EXPECT_FALSE(message.ReadU32(&value));
}

TEST_F(ResourceReloaderTest, FileListTracksValidFilesAndRepliesPerChange) {
    ReloaderMessage option(ResourceReloader::kSetOption);
    option.WriteBool(true);
    reloader_->HandleMessage(option);
    EXPECT_EQ(reloader_->GetOptions(), ResourceReloader::kOptionFlag);

    ReloaderMessage reset(ResourceReloader::kReset);
    reloader_->HandleMessage(reset);
    EXPECT_TRUE(TakeReplies(*reloader_).empty()) << "nothing tracked: no reply";

    auto update = UpdateMessage(0, "enemy", {{"enemy.bin", "ResRawData", "edit/enemy.bin"},
                                             {"secret.bin", "ResRawData", "../secret.bin"},
                                             {"odd.bin", "NoSuchType", "edit/odd.bin"}});
    reloader_->HandleMessage(update);
    EXPECT_EQ(TakeReplies(*reloader_),
              (std::vector<std::string>{"2:0|enemy.bin|ResRawData|native:edit/enemy.bin"}));
    EXPECT_TRUE(reloader_->IsTracked("enemy.bin"));
    EXPECT_FALSE(reloader_->IsTracked("secret.bin"));
    ASSERT_NE(reloader_->GetVirtualArchive(), nullptr);
    EXPECT_EQ(manager_->GetResource("ResourceReloader", VirtualArchive::GetTypeInfo()), reloader_->GetVirtualArchive());

    // Replacing the group's files drops the old ones first.
    auto replace = UpdateMessage(0, "enemy", {{"boss.bin", "ResRawData", "edit/boss.bin"}});
    reloader_->HandleMessage(replace);
    EXPECT_EQ(TakeReplies(*reloader_), (std::vector<std::string>{"2:1|enemy.bin",
                                                                 "2:0|boss.bin|ResRawData|native:edit/boss.bin"}));
    EXPECT_EQ(reloader_->GetTrackedFileCount(), 1u);
    auto remove = UpdateMessage(1, "enemy", {});
    reloader_->HandleMessage(remove);
    EXPECT_EQ(TakeReplies(*reloader_), (std::vector<std::string>{"2:1|boss.bin"}));
    EXPECT_EQ(reloader_->GetGroupCount(), 0u);
    EXPECT_EQ(reloader_->GetTrackedFileCount(), 0u);
}

TEST_F(ResourceReloaderTest, BrokenFileListsApplyWhatWasCompleteAndStop) {
    auto message = UpdateMessage(0, "a", {{"a.bin", "ResRawData", "edit/a.bin"}});
    std::vector<uint8_t> bytes = message.GetBytes();
    // A second entry claiming a million files it does not hold.
    ReloaderMessage tail;
    tail.WriteU32(0);
    tail.WriteText("b");
    tail.WriteU32(1000000);
    tail.WriteText("b.bin");
    bytes.insert(bytes.end(), tail.GetBytes().begin(), tail.GetBytes().end());
    message.SetBytes(bytes);
    reloader_->HandleMessage(message);
    EXPECT_TRUE(reloader_->IsTracked("a.bin"));
    EXPECT_EQ(reloader_->GetGroupCount(), 1u);
    // Cut in the middle of a text.
    auto cut = UpdateMessage(0, "c", {{"c.bin", "ResRawData", "edit/c.bin"}});
    std::vector<uint8_t> cutBytes = cut.GetBytes();
    cutBytes.resize(cutBytes.size() - 3);
    cut.SetBytes(cutBytes);
    reloader_->HandleMessage(cut);
    EXPECT_FALSE(reloader_->IsTracked("c.bin"));
    ReloaderMessage unknown(77);
    reloader_->HandleMessage(unknown);
}

TEST_F(ResourceReloaderTest, ReloadReplacesTheResourceInEveryPackHoldingIt) {
    AddPack(ResourceReloader::kShaderPackName, {Raw("shader_a", "S")});
    AddPack("stage1", {Raw("enemy", "old1"), Raw("tree", "T")});
    AddPack("stage2", {Raw("enemy", "old2")});
    folder_.MakeDirectory("root/edit");
    folder_.Write("root/edit/enemy.bin", "new enemy bytes");
    RecordingListener listener;
    reloader_->AddListener(&listener);
    auto update = UpdateMessage(0, "enemy", {{"enemy.bin", "ResRawData", "edit/enemy.bin"}});
    reloader_->HandleMessage(update);
    TakeReplies(*reloader_);

    auto reload = ReloadMessage({"enemy.bin"});
    reloader_->HandleMessage(reload);
    EXPECT_EQ(TakeReplies(*reloader_), (std::vector<std::string>{"3:|enemy.bin|enemy.bin", "3:|enemy.bin|enemy.bin"}));
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"before enemy", "before enemy", "after enemy", "after enemy"}));
    reloader_->RemoveListener(&listener);
}

TEST_F(ResourceReloaderTest, AFileNoPackHoldsGoesIntoTheArchive) {
    folder_.MakeDirectory("root/edit");
    folder_.Write("root/edit/fresh.bin", "fresh");
    auto update = UpdateMessage(0, "fresh", {{"fresh.bin", "ResRawData", "edit/fresh.bin"},
                                             {"gone.bin", "ResRawData", "edit/gone.bin"}});
    reloader_->HandleMessage(update);
    TakeReplies(*reloader_);
    auto early = ReloadMessage({"fresh.bin"});
    reloader_->HandleMessage(early);  // no shader pack loaded yet: nothing reloads
    EXPECT_EQ(reloader_->GetVirtualArchive()->GetResource("fresh", ResRawData::GetTypeInfo()), nullptr);
    AddPack(ResourceReloader::kShaderPackName, {Raw("shader_a", "S")});
    auto reload = ReloadMessage({"fresh.bin"});
    reloader_->HandleMessage(reload);
    ManagedResource* loaded = reloader_->GetVirtualArchive()->GetResource("fresh", ResRawData::GetTypeInfo());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSize(), 5u);
    EXPECT_EQ(reloader_->GetResource(nullptr, "fresh.bin", ResRawData::GetTypeInfo()), loaded);
    // The unreadable file of the group left nothing behind.
    EXPECT_EQ(reloader_->GetVirtualArchive()->GetResource("gone", ResRawData::GetTypeInfo()), nullptr);
    EXPECT_TRUE(TakeReplies(*reloader_).empty()) << "a first load is not a replacement";
}

TEST_F(ResourceReloaderTest, ReplyRingDropsTheOldest) {
    for (uint32_t i = 0; i < 10; ++i) {
        ReloaderMessage reply(i);
        reloader_->PostReply(reply);
    }
    EXPECT_EQ(reloader_->GetReplyCount(), 8u);
    ReloaderMessage oldest;
    ASSERT_TRUE(reloader_->TakeReply(&oldest));
    EXPECT_EQ(oldest.GetKind(), 2u);
}

}  // namespace
}  // namespace rk::fnd
