#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/registration/singleton_node.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "tests/engine/resource/pack_test_support.h"

namespace test {

// Pack entries of raw data whose bytes tell them apart; the first one is large enough to
// span several compression chunks.
inline std::vector<pactool::PacEntry> RawEntries(const std::string& prefix, int count) {
    std::vector<pactool::PacEntry> entries;
    for (int i = 0; i < count; ++i) {
        pactool::PacEntry entry;
        entry.type = "ResRawData";
        entry.name = prefix + std::to_string(i);
        entry.extension = "bin";
        if (i == 0) {
            entry.data.resize(40000);
            for (size_t b = 0; b < entry.data.size(); ++b) entry.data[b] = static_cast<uint8_t>((b * 13) ^ (b >> 7));
        } else {
            entry.data = Text(prefix + " payload " + std::to_string(i));
        }
        entries.push_back(entry);
    }
    return entries;
}

// A resource system with a file system whose "native:" root is a fresh folder.
class PackFolderTest : public ResourceSystemTest {
protected:
    void SetUp() override {
        ResourceSystemTest::SetUp();
        manager_->CreateTables();
        ASSERT_TRUE(folder_.IsValid());
        folder_.MakeDirectory("root");
        fileSystem_ = new (&heap_) rk::fnd::FileSystem(&heap_);
        ASSERT_NE(fileSystem_, nullptr);
        ASSERT_TRUE(fileSystem_->GetFileAccess()->AddRoot((folder_ / "root").c_str(), 0));
        rk::fnd::FileSystem::GetSingletonNode().instance = fileSystem_;
    }
    void TearDown() override {
        rk::fnd::FileSystem::GetSingletonNode().instance = nullptr;
        delete fileSystem_;
        ResourceSystemTest::TearDown();
    }

    // Writes the pack (and its split packs) below the root folder.
    void WritePack(const std::string& relative, const std::vector<pactool::PacEntry>& entries,
                   const pactool::PacOptions& options) {
        std::vector<pactool::PackFile> files;
        std::string error;
        const size_t slash = relative.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : relative.substr(0, slash + 1);
        const std::string file = slash == std::string::npos ? relative : relative.substr(slash + 1);
        ASSERT_TRUE(pactool::BuildPackFiles(file, entries, options, &files, &error)) << error;
        for (const auto& made : files) {
            folder_.Write("root/" + dir + made.name, std::string(made.bytes.begin(), made.bytes.end()));
        }
    }

    TempDirectory folder_;
    rk::fnd::FileSystem* fileSystem_ = nullptr;
};

}  // namespace test
