#include "src/game/skin_buffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/game/color_universal_manager.h"
#include "src/graphic/res_tex.h"
#include "tests/src/game/param/resource_fixture.h"

namespace {

namespace fs = std::filesystem;

fs::path g_contentRoot;

bool LookupInRoot(uint32_t contentNumber, std::string* folder) {
    const fs::path item = g_contentRoot / std::to_string(contentNumber);
    if (!fs::exists(item)) return false;
    *folder = item.string();
    return true;
}

class SkinBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_contentRoot = fs::temp_directory_path() / ("skin_buffer_test_" + std::to_string(::getpid()));
        fs::create_directories(g_contentRoot);
        SkinBuffer::SetContentFolderLookup(&LookupInRoot);
    }
    void TearDown() override {
        SkinBuffer::SetContentFolderLookup(nullptr);
        SkinBuffer::SetGumoSkin(0);
        SkinBuffer::SetKlotanSkin(0);
        fs::remove_all(g_contentRoot);
    }
    static void WriteFile(uint32_t content, const std::string& name, size_t size, uint8_t fill) {
        const fs::path data = g_contentRoot / std::to_string(content) / "data";
        fs::create_directories(data);
        std::ofstream(data / name, std::ios::binary) << std::string(size, static_cast<char>(fill));
    }
};

TEST_F(SkinBufferTest, DownloadedBlobSkinKeepsItsIdAndGeometry) {
    WriteFile(401, "dlc_skin_face_p01.dat", SkinBuffer::kGeometrySize, 7);
    SkinBuffer::SetGumoSkin(17);
    EXPECT_EQ(SkinBuffer::GetGumoSkinId(), 17);
    std::vector<uint8_t> geometry(SkinBuffer::kGeometrySize);
    SkinBuffer::GetGumoSkinGeometry(geometry.data());
    EXPECT_EQ(geometry, std::vector<uint8_t>(SkinBuffer::kGeometrySize, 7));
    EXPECT_TRUE(SkinBuffer::GetGumoSkinPackage().empty());
    EXPECT_NE(SkinBuffer::GetGumoSkinPackagePath().find("dlc_skin_p01.dat"), std::string::npos);
}

TEST_F(SkinBufferTest, FaceFileOfAnyOtherSizeFallsBackToSkinZero) {
    for (const size_t size : {size_t{239}, size_t{241}, size_t{0}}) {
        WriteFile(402, "dlc_skin_face_p02.dat", size, 9);
        SkinBuffer::SetGumoSkin(18);
        EXPECT_EQ(SkinBuffer::GetGumoSkinId(), 0) << size;
        std::vector<uint8_t> geometry(SkinBuffer::kGeometrySize, 1);
        SkinBuffer::GetGumoSkinGeometry(geometry.data());
        EXPECT_EQ(geometry, std::vector<uint8_t>(SkinBuffer::kGeometrySize, 0)) << size;
        EXPECT_EQ(SkinBuffer::GetGumoSkinPackage(), SkinBuffer::kGumoPackage);
    }
}

TEST_F(SkinBufferTest, MissingItemsAndIdsOutsideTheTablesFallBack) {
    for (const int32_t id : {19, 62, -1}) {
        SkinBuffer::SetGumoSkin(id);
        EXPECT_EQ(SkinBuffer::GetGumoSkinId(), 0) << id;
    }
    SkinBuffer::SetGumoSkin(16);
    EXPECT_EQ(SkinBuffer::GetGumoSkinId(), 16);

    SkinBuffer::SetKlotanSkin(16);
    EXPECT_EQ(SkinBuffer::GetKlotanSkinId(), 0);
    WriteFile(501, "dlc_skin_t01.dat", 10, 1);
    SkinBuffer::SetKlotanSkin(16);
    EXPECT_EQ(SkinBuffer::GetKlotanSkinId(), 16);
    EXPECT_NE(SkinBuffer::GetKlotanSkinPackagePath().find("dlc_skin_t01.dat"), std::string::npos);
    SkinBuffer::SetKlotanSkin(15);
    EXPECT_EQ(SkinBuffer::GetKlotanSkinId(), 15);
    EXPECT_EQ(SkinBuffer::GetKlotanSkinPackage(), SkinBuffer::kKlotanPackage);
}

TEST_F(SkinBufferTest, TextureNamesFollowTheColourFilter) {
    SkinBuffer::SetGumoSkin(3);
    const std::string base = SkinBuffer::GetGumoSkinTextureName(false, 2);
    EXPECT_EQ(SkinBuffer::GetGumoSkinTextureName(true, 2), base + "_cvd2");
    SkinBuffer::SetKlotanSkin(4);
    EXPECT_EQ(SkinBuffer::GetKlotanSkinTextureName(true), "klotan_monochrome");
    EXPECT_NE(SkinBuffer::GetKlotanSkinTextureName(false), "klotan_monochrome");
}

}  // namespace

namespace skin_texture {

// The skin textures are looked up by name; with an empty resource manager the names asked
// for are the ones it logs as missing.
class SkinTextureTest : public app::rfl::test::ResourceFixture {
protected:
    void TearDown() override {
        ColorUniversalManager::Destroy();
        SkinBuffer::SetGumoSkin(0);
        SkinBuffer::SetKlotanSkin(0);
        ResourceFixture::TearDown();
    }
    // The one texture name a load asked for.
    std::string AskedName(ResTex* (*load)(TaskBase*)) {
        manager->ClearMissingNames();
        const std::unique_ptr<ResTex> texture(load(nullptr));
        EXPECT_NE(texture, nullptr);
        const std::vector<std::string> names = manager->GetMissingNames();
        if (names.size() != 1) return "asked " + std::to_string(names.size()) + " names";
        return names[0].substr(names[0].find(' ') + 1);
    }
};

TEST_F(SkinTextureTest, TheFilterPicksTheVariantOrTheMonochromeBlocks) {
    SkinBuffer::SetGumoSkin(3);
    SkinBuffer::SetKlotanSkin(5);
    EXPECT_EQ(AskedName(&SkinBuffer::LoadGumoSkinTexture), "blob_skin_03");
    EXPECT_EQ(AskedName(&SkinBuffer::LoadKlotanSkinTexture), "block_skin_05");

    ColorUniversalManager* colour = ColorUniversalManager::Create();
    colour->SetSettings(true, 2, 10);
    colour->Refresh();
    colour->SetOffContext();
    EXPECT_EQ(AskedName(&SkinBuffer::LoadGumoSkinTexture), "blob_skin_03_cvd2");
    EXPECT_EQ(AskedName(&SkinBuffer::LoadKlotanSkinTexture), "klotan_monochrome");
}

}  // namespace skin_texture
