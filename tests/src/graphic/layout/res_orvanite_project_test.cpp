// Layout projects from legacy archives: the layout member (packed or not), the texture
// archive whose members are found by name, and the clear refusals of damaged archives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "src/graphic/layout/res_orvanite_project.h"
#include "src/system/file/narc_archive.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/src/graphic/layout/scene_player_fixture.h"
#include "tools/default_texture_writer/default_texture_writer.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using NamedMember = std::pair<std::string, Bytes>;

constexpr int32_t kProjectMember = 0;
constexpr int32_t kTextureMember = 1;
constexpr uint32_t kTextureSide = 4;
constexpr size_t kNameTableHeaderBytes = 8;
constexpr size_t kEmptyNameTableBytes = 16;
constexpr size_t kArchiveSizeAt = 8;
constexpr size_t kFirstMemberEndAt = 32;

void PutNumber(Bytes& bytes, size_t at, uint32_t value, size_t width, bool bigEndian) {
    for (size_t i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * (bigEndian ? width - 1 - i : i)));
    }
}

void PutU32(Bytes& bytes, size_t at, uint32_t value, bool bigEndian = false) { PutNumber(bytes, at, value, 4, bigEndian); }

size_t FindTag(const Bytes& bytes, const char* tag) {
    return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), tag, tag + 4) - bytes.begin());
}

// An archive of the members whose name table names each of them in its root folder: the
// writer's empty name table replaced by one that lists the names.
Bytes NamedArchive(const std::vector<NamedMember>& members, bool bigEndian = false) {
    std::vector<Bytes> data;
    for (const NamedMember& member : members) data.push_back(member.second);
    Bytes archive = narc_writer::Write(data, bigEndian);
    // The root folder: its name list right after its entry, its first member 0, one folder.
    Bytes names = {'B', 'T', 'N', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutU32(names, 8, 8, bigEndian);
    PutNumber(names, 14, 1, 2, bigEndian);
    for (const NamedMember& member : members) {
        names.push_back(static_cast<uint8_t>(member.first.size()));
        names.insert(names.end(), member.first.begin(), member.first.end());
    }
    names.push_back(0);
    names.resize((names.size() + 3) & ~size_t{3}, 0);
    PutU32(names, 4, static_cast<uint32_t>(names.size()), bigEndian);
    const size_t at = FindTag(archive, "BTNF");
    archive.erase(archive.begin() + static_cast<std::ptrdiff_t>(at),
                  archive.begin() + static_cast<std::ptrdiff_t>(at + kEmptyNameTableBytes));
    archive.insert(archive.begin() + static_cast<std::ptrdiff_t>(at), names.begin(), names.end());
    PutU32(archive, kArchiveSizeAt, static_cast<uint32_t>(archive.size()), bigEndian);
    return archive;
}

Bytes Texture() {
    default_texture_writer::DdsImage image;
    image.width = kTextureSide;
    image.height = kTextureSide;
    image.levels.push_back(Bytes(kTextureSide * kTextureSide * 4, 0x80));
    return default_texture_writer::WriteDds(image);
}

// The scene players' layout with one texture list of two textures, "ui_panel" and "ui_gone".
Bytes LayoutWithTextures(bool withLists = true) {
    layout_writer::LayoutModel model = scene_player_test::PlayerModel();
    if (withLists) {
        layout_writer::TextureListModel list;
        list.name = "main";
        list.textures.push_back({"panel", "ui_panel", kTextureSide, kTextureSide, 0, {}});
        list.textures.push_back({"gone", "ui_gone", kTextureSide, kTextureSide, 0, {}});
        model.textureLists.push_back(list);
    }
    return layout_writer::WriteLayout(model);
}

// The texture archive holds "ui_panel.dds" (and a texture nobody names), not "ui_gone.dds".
Bytes TextureArchive() { return NamedArchive({{"other.dds", Texture()}, {"ui_panel.dds", Texture()}}); }

// The layout packed as member 0, the texture archive as member 1, opened as a memory archive.
class ArchiveProjectTest : public testing::Test {
protected:
    void SetUp() override { File::ResetArchives(); }
    void TearDown() override { File::ResetArchives(); }

    int32_t Open(const Bytes& layout, const Bytes& textures) {
        archive_ = narc_writer::Write({narc_writer::Pack(layout), textures});
        return File::OpenArchiveFromMemory("layout.narc", archive_.data(), static_cast<uint32_t>(archive_.size()));
    }

    Bytes archive_;
};

TEST_F(ArchiveProjectTest, TheProjectTakesTheTexturesItsListsNameFromTheTextureArchive) {
    platform::gpu::Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr) << "no GL device";
    const int32_t archive = Open(LayoutWithTextures(), TextureArchive());
    ASSERT_NE(archive, File::kNoArchive);
    ResOrvaniteProject resource(nullptr, archive, kProjectMember, kTextureMember, 0, device);
    EXPECT_EQ(resource.GetError(), "");
    ASSERT_NE(resource.GetProject(), nullptr);
    const rk::ui::OrvaniteTextureTable* table = resource.GetTextureTable(0);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetCount(), 2u);
    EXPECT_NE(table->GetTexture(0), nullptr) << "ui_panel.dds";
    EXPECT_EQ(table->GetTexture(1), nullptr) << "a texture the archive lacks leaves its entry empty";
    EXPECT_EQ(resource.GetTextureTable(1), nullptr);

    // A scene player plays it.
    const OrvaniteSceneSource source = resource.GetSceneSource(nullptr);
    EXPECT_EQ(source.tableCount, 1u);
    EXPECT_EQ(source.tables[0], table);
    OrvaniteScenePlayer player(nullptr, source, "main");
    EXPECT_NE(player.GetScene(), nullptr);
    File::CloseMemoryArchive(archive);
}

TEST_F(ArchiveProjectTest, WithoutATextureArchiveOnlyAProjectWithoutTextureListsIsMade) {
    const int32_t bare = Open(LayoutWithTextures(false), TextureArchive());
    ResOrvaniteProject plain(nullptr, bare, kProjectMember, ResOrvaniteProject::kNoTextures, 0, nullptr);
    EXPECT_NE(plain.GetProject(), nullptr) << plain.GetError();
    File::CloseMemoryArchive(bare);

    const int32_t listed = Open(LayoutWithTextures(), TextureArchive());
    ResOrvaniteProject refused(nullptr, listed, kProjectMember, ResOrvaniteProject::kNoTextures, 0, nullptr);
    EXPECT_EQ(refused.GetProject(), nullptr);
    EXPECT_NE(refused.GetError().find("texture lists"), std::string::npos) << refused.GetError();
    File::CloseMemoryArchive(listed);
}

TEST_F(ArchiveProjectTest, MembersAreFoundByTheirWholeNameInEitherByteOrder) {
    const Bytes unnamed = narc_writer::Write({Texture()});
    int32_t member = 7;
    std::string error;
    EXPECT_TRUE(File::FindNarcMemberByName(unnamed.data(), unnamed.size(), "ui_panel.dds", &member, &error)) << error;
    EXPECT_EQ(member, -1);
    const Bytes named = TextureArchive();
    EXPECT_TRUE(File::FindNarcMemberByName(named.data(), named.size(), "ui_panel.dds", &member, &error));
    EXPECT_EQ(member, 1);
    EXPECT_TRUE(File::FindNarcMemberByName(named.data(), named.size(), "ui_panel", &member, &error));
    EXPECT_EQ(member, -1) << "names match whole";
    // Either byte order.
    const Bytes bigEndian = NamedArchive({{"a.dds", Texture()}, {"b.dds", Texture()}}, true);
    EXPECT_TRUE(File::FindNarcMemberByName(bigEndian.data(), bigEndian.size(), "b.dds", &member, &error)) << error;
    EXPECT_EQ(member, 1);
}

// Damaged archives give a clear reason and no project; nothing is read past their bytes.
TEST_F(ArchiveProjectTest, DamagedArchivesAreRefusedWithAReason) {
    const Bytes good = TextureArchive();
    Bytes truncated = good;
    truncated.resize(truncated.size() / 2);
    Bytes wrongMagic = good;
    wrongMagic[0] = 'X';
    Bytes pastTheEnd = good;
    PutU32(pastTheEnd, kFirstMemberEndAt, 0x00FFFFFFu);
    Bytes longName = good;
    longName[FindTag(longName, "BTNF") + kNameTableHeaderBytes + 8] = 0x7F;
    Bytes namesPastTheEnd = good;
    PutU32(namesPastTheEnd, FindTag(namesPastTheEnd, "BTNF") + kNameTableHeaderBytes, 0x7FFFFFF0u);
    struct Case {
        const char* what;
        Bytes layout;
        Bytes textures;
        int32_t projectMember;
    };
    const Case cases[] = {
        {"a truncated texture archive", LayoutWithTextures(), truncated, kProjectMember},
        {"a texture member that is no archive", LayoutWithTextures(), wrongMagic, kProjectMember},
        {"a member past the archive's end", LayoutWithTextures(), pastTheEnd, kProjectMember},
        {"a name running past the name table", LayoutWithTextures(), longName, kProjectMember},
        {"a name list past the name table", LayoutWithTextures(), namesPastTheEnd, kProjectMember},
        {"a project member that is no layout", Bytes(64, 0x11), good, kProjectMember},
        {"a project member the archive lacks", LayoutWithTextures(), good, 5},
    };
    for (const Case& c : cases) {
        const int32_t archive = Open(c.layout, c.textures);
        ASSERT_NE(archive, File::kNoArchive) << c.what;
        ResOrvaniteProject resource(nullptr, archive, c.projectMember, kTextureMember, 0, nullptr);
        EXPECT_EQ(resource.GetProject(), nullptr) << c.what;
        EXPECT_NE(resource.GetError(), "") << c.what;
        EXPECT_EQ(resource.GetTextureTable(0), nullptr) << c.what;
        File::CloseMemoryArchive(archive);
    }
    // An archive handle that is not open.
    ResOrvaniteProject closed(nullptr, File::kNoArchive, kProjectMember, kTextureMember, 0, nullptr);
    EXPECT_EQ(closed.GetProject(), nullptr);
    EXPECT_NE(closed.GetError(), "");
}

}  // namespace
