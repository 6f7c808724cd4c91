#pragma once
// The match's effect layouts (start call, cut-ins) built from their sources in the tree by the
// game data tool, loaded as a pack, with a game whose UI manager the layouts are made through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tests/src/app/screen_game.h"
#include "tests/support/temp_directory.h"
#include "tools/game_data/pack_sources.h"

namespace cutin_test {

class EffectLayoutPackTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        const std::string& built = BuiltPackFolder();
        ASSERT_FALSE(built.empty());
        std::error_code copied;
        std::filesystem::create_directories(folder_ / "root/ui", copied);
        std::filesystem::copy(built, folder_ / "root/ui", std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive, copied);
        ASSERT_FALSE(copied) << copied.message();
        rk::fnd::ManagedResource* loaded = rk::fnd::LoadPackfileNow(&heap_, "ui/ingame_effect.pac", "ingame_effect",
                                                                    rk::fnd::Packfile::GetTypeInfo());
        ASSERT_NE(loaded, nullptr);
        loaded->AddRef();
        pack_ = static_cast<rk::fnd::Packfile*>(loaded);
        manager_->AddResource(pack_, rk::fnd::Packfile::GetTypeInfo());
    }

    void TearDown() override {
        ReleaseLayouts();
        if (pack_ != nullptr) {
            pack_->OnUnload(pack_->GetData(), pack_->GetSize());
            pack_->Release();
        }
        world_.Destroy();
        PackFolderTest::TearDown();
    }

    // The pack is built once for the test program (every character's cut-ins make it large):
    // the folder it lies in, empty when it could not be built.
    static const std::string& BuiltPackFolder() {
        static test_support::TempDirectory folder{"fallblock-effect-pack-"};
        static const std::string built = [] {
            const std::filesystem::path data = std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "data";
            std::vector<std::string> sources;
            for (const auto& entry : std::filesystem::directory_iterator(data / "ui/ingame_effect")) {
                sources.push_back(entry.path().string());
            }
            game_data::SourceError error;
            const std::filesystem::path pack = std::filesystem::path(folder.Path()) / "ingame_effect.pac";
            if (sources.empty() || !game_data::BuildPack(pack.string(), (data / "palette.yaml").string(), sources, &error)) {
                ADD_FAILURE() << error.ToString();
                return std::string();
            }
            return folder.Path();
        }();
        return built;
    }

    // What holds scene players goes before the pack and the game.
    virtual void ReleaseLayouts() {}

    app_picture::ScreenGame world_;
    rk::fnd::Packfile* pack_ = nullptr;
};

}  // namespace cutin_test
