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
#include "tools/game_data/pack_sources.h"

namespace cutin_test {

class EffectLayoutPackTest : public test::PackFolderTest {
protected:
    void SetUp() override {
        PackFolderTest::SetUp();
        world_.Create(&heap_, true);
        if (HasFatalFailure()) return;
        const std::filesystem::path data = std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "data";
        std::vector<std::string> sources;
        for (const auto& entry : std::filesystem::directory_iterator(data / "ui/ingame_effect")) {
            sources.push_back(entry.path().string());
        }
        ASSERT_FALSE(sources.empty());
        game_data::SourceError error;
        ASSERT_TRUE(game_data::BuildPack(folder_ / "root/ui/ingame_effect.pac", (data / "palette.yaml").string(), sources, &error))
            << error.ToString();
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

    // What holds scene players goes before the pack and the game.
    virtual void ReleaseLayouts() {}

    app_picture::ScreenGame world_;
    rk::fnd::Packfile* pack_ = nullptr;
};

}  // namespace cutin_test
