#pragma once
// Resource tests over one pack written to the root folder and loaded, held until the case
// ends, and the binary files such packs carry.
#include <gtest/gtest.h>

#include <string>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tools/pactool/bina_writer.h"

namespace test {

// The binary file of one block; a block the writer refuses fails the calling test.
inline pactool::Bytes WrittenBinaFile(const pactool::BinaBlock& block) {
    pactool::Bytes file;
    std::string error;
    EXPECT_TRUE(pactool::WriteBina({block}, pactool::BinaOptions{}, &file, &error)) << error;
    return file;
}

class HeldPackTest : public PackFolderTest {
protected:
    // Writes the pack `file` of the one `entry` and loads it as `name`; the pack, held by the
    // test, or null when it does not load.
    rk::fnd::ManagedResource* LoadHeldPack(const std::string& file, const std::string& name,
                                           const pactool::PacEntry& entry) {
        WritePack(file, {entry}, pactool::PacOptions{});
        pack_ = rk::fnd::LoadPackfileNow(&heap_, file.c_str(), name.c_str(), rk::fnd::Packfile::GetTypeInfo());
        if (pack_ != nullptr) pack_->AddRef();
        return pack_;
    }
    void TearDown() override {
        if (pack_ != nullptr) {
            pack_->OnUnload(pack_->GetData(), pack_->GetSize());
            pack_->Release();
        }
        PackFolderTest::TearDown();
    }

    rk::fnd::ManagedResource* pack_ = nullptr;
};

}  // namespace test
