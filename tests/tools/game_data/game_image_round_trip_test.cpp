// The game's real sources built into packs, then read back through the readers the program
// uses (the pack loader over the file system, the text tables, project and metas, the font
// sets, the layout loader and the DDS parser) and compared with what the converters wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/device/packed_texture_file.h"
#include "engine/render/device/texture_file_loader.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/effect/res_effect.h"
#include "engine/resource/load/load_packfile_now.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/res_bitmap_font.h"
#include "engine/resource/resource/res_raw_data.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/ui/orvanite/layout_data.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "engine/ui/text/res_text.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"
#include "tools/game_data/pack_sources.h"
#include "tools/layout_writer/layout_dump.h"
#include "tools/layout_writer/layout_writer.h"

namespace game_data {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(FALLBLOCK_SOURCE_DIR) / "data";
// The packs below together. Their textures are packed, and the fonts are most of what is
// left; a jump past this says textures went in unpacked (these packs took some 65 MiB so) or
// one was made far bigger than it is drawn.
constexpr uint64_t kImageBudget = 32ull << 20;

std::vector<std::string> SourcesOf(const fs::path& folder) {
    std::vector<std::string> sources;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".yaml") sources.push_back(entry.path().string());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// The packs of data/CMakeLists.txt, as the build makes them.
const std::map<std::string, std::vector<std::string>>& Packs() {
    static const std::map<std::string, std::vector<std::string>> packs = {
        {"ui/ui_common", SourcesOf(kData / "ui/ui_common")},
        {"ui/character/chara_common", SourcesOf(kData / "ui/character")},
        {"ui/character/standby_club_2p", SourcesOf(kData / "ui/character/standby_club_2p")},
        {"ui/character/charaselect_1p2p", SourcesOf(kData / "ui/character/charaselect_1p2p")},
        {"ui/character/tv", SourcesOf(kData / "ui/character/tv")},
        {"text/text_common", SourcesOf(kData / "text/text_common")},
        {"scalablefont/dejavu_sans", {(kData / "scalablefont/dejavu_sans.font.yaml").string()}},
        {"scalablefont/vl_gothic", {(kData / "scalablefont/vl_gothic.font.yaml").string()}},
        {"rfl/ability/ability_ui_param", SourcesOf(kData / "rfl/ability")},
        {"bmpfont/vuskfont", {(kData / "bmpfont/vuskfont.bmpfont.yaml").string()}},
    };
    return packs;
}

class GameImageRoundTripTest : public test::PackFolderTest {
protected:
    void ExpectThePortraitsUnderTheScreensNames(const char* packName, const std::vector<pactool::PacEntry>& portraits);
    void SetUp() override {
        PackFolderTest::SetUp();
        SourceFile paletteFile;
        SourceError error;
        ASSERT_TRUE(paletteFile.Load((kData / "palette.yaml").string(), &error)) << error.ToString();
        ASSERT_TRUE(palette_.Load(paletteFile, &error)) << error.ToString();
    }
    void TearDown() override {
        for (rk::fnd::ManagedResource* pack : loaded_) {
            pack->OnUnload(pack->GetData(), pack->GetSize());
            pack->Release();
        }
        PackFolderTest::TearDown();
    }

    // Builds one pack into the root folder and loads it back; also gives the entries the
    // converters made for it.
    rk::fnd::Packfile* BuildAndLoad(const std::string& pack, std::vector<pactool::PacEntry>* entries) {
        const auto& sources = Packs().at(pack);
        SourceError error;
        for (const std::string& source : sources) {
            EXPECT_TRUE(ConvertSource(source, palette_, entries, &error)) << error.ToString();
        }
        const std::string output = folder_ / ("root/" + pack + ".pac");
        EXPECT_TRUE(BuildPack(output, (kData / "palette.yaml").string(), sources, &error)) << error.ToString();
        rk::fnd::ManagedResource* loaded =
            rk::fnd::LoadPackfileNow(&heap_, (pack + ".pac").c_str(), pack.c_str(), rk::fnd::Packfile::GetTypeInfo());
        if (loaded == nullptr) return nullptr;
        loaded->AddRef();
        loaded_.push_back(loaded);
        return static_cast<rk::fnd::Packfile*>(loaded);
    }

    // The texts of the shared text pack's table for `language`, by key.
    static void ReadCommonTexts(rk::fnd::Packfile& pack, const char* language,
                                std::map<std::string, std::u16string>* texts) {
        const std::string name = std::string("text_common_") + language;
        auto* table = static_cast<rk::ui::ResText*>(pack.GetResource(rk::ui::ResText::GetTypeInfo(), name.c_str()));
        ASSERT_NE(table, nullptr) << name;
        for (const auto& cell : table->GetEntries()) (*texts)[cell.key] = std::u16string(cell.text);
    }

    static const pactool::PacEntry* FindEntry(const std::vector<pactool::PacEntry>& entries, const std::string& name,
                                              const std::string& type) {
        for (const auto& entry : entries) {
            if (entry.name == name && entry.type == type) return &entry;
        }
        return nullptr;
    }

    Palette palette_;
    std::vector<rk::fnd::ManagedResource*> loaded_;
};

// The shared pack's textures whose recipes ask for no mip levels.
constexpr std::string_view kSingleLevelTextures[] = {
    "hint_frame_gumo2p",           "hint_frame_gumo8p",           "spot_light",
    "lesson_guide_gumo",           "lesson_guide_klot",           "lesson_guide_text_gumo",
    "lesson_guide_text_gumo_cvd1", "lesson_guide_text_gumo_cvd2", "lesson_guide_text_gumo_cvd3",
    "lesson_guide_text_klot"};

TEST_F(GameImageRoundTripTest, TexturesComeBackAsThePackedDdsImagesTheGeneratorWrote) {
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("ui/ui_common", &entries);
    ASSERT_NE(pack, nullptr);
    const auto* rawType = rk::fnd::ResourceTypeRegistry::GetInstance()->FindTypeByName("ResTexture");
    uint32_t textures = 0;
    for (const auto& entry : entries) {
        if (entry.type != "ResTexture") continue;
        ++textures;
        SCOPED_TRACE(entry.name);
        // The pack keeps each texture packed, its head naming the size of the DDS image inside.
        std::vector<uint8_t> file;
        ASSERT_TRUE(rk::vadrel::UnpackTextureFile(entry.data.data(), entry.data.size(), &file));
        EXPECT_LT(entry.data.size(), file.size());
        rk::vadrel::DdsImageInfo info;
        ASSERT_TRUE(rk::vadrel::ParseDdsImage(file.data(), file.size(), &info));
        uint32_t headWidth = 0;
        uint32_t headHeight = 0;
        ASSERT_TRUE(rk::vadrel::ReadPackedTextureSize(entry.data.data(), entry.data.size(), &headWidth, &headHeight));
        EXPECT_EQ(headWidth, info.width);
        EXPECT_EQ(headHeight, info.height);
        // Pictures that are only ever drawn at their own size ask for one level.
        const bool oneLevel = std::find(std::begin(kSingleLevelTextures), std::end(kSingleLevelTextures),
                                        entry.name) != std::end(kSingleLevelTextures);
        const auto fullChain = static_cast<uint32_t>(std::bit_width(std::max(info.width, info.height)));
        EXPECT_EQ(info.mipCount, oneLevel ? 1u : fullChain) << "every other texture carries its mip levels";
        std::vector<platform::gpu::SubresourceData> levels;
        EXPECT_TRUE(rk::vadrel::LayOutDdsSubresources(info, &levels));
        if (rawType != nullptr) {
            rk::fnd::ManagedResource* read = pack->GetResource(rawType, entry.name.c_str());
            ASSERT_NE(read, nullptr);
            ASSERT_EQ(read->GetSize(), entry.data.size());
            EXPECT_EQ(std::memcmp(read->GetData(), entry.data.data(), entry.data.size()), 0);
        }
    }
    EXPECT_EQ(textures, 90u);
    for (const char* colour : {"red", "green", "blue", "yellow", "purple"}) {
        EXPECT_NE(FindEntry(entries, std::string("blob_") + colour, "ResTexture"), nullptr) << colour;
    }
}

TEST_F(GameImageRoundTripTest, TheSharedPacksEffectLoadsAsAnEffectTheRuntimePlays) {
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("ui/ui_common", &entries);
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(FindEntry(entries, "eff_sparkle_burst", "ResPelmEffect"), nullptr);
    auto* effect = static_cast<rk::eff::ResEffect*>(pack->GetResource(rk::eff::ResEffect::GetTypeInfo(), "eff_sparkle_burst"));
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetEffectData(), nullptr) << "relocated and kept";
    rk::eff::EffectRuntime runtime;
    rk::eff::EffectHandle handle;
    runtime.CreateInstance(&handle, effect->GetEffectData(), rk::eff::EffectCreateInfo{effect}, 0, 0xFFFFFFFFu, 0);
    handle.Start();
    ASSERT_NE(handle.GetInstance(), nullptr);
    handle.GetInstance()->Process(1.0f / 60.0f);
    EXPECT_EQ(handle.GetInstance()->GetParticleCount(), 24u) << "its burst";
}

TEST_F(GameImageRoundTripTest, LayoutsLoadAndDumpToTheModelTheSourceDescribed) {
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("ui/ui_common", &entries);
    ASSERT_NE(pack, nullptr);
    const pactool::PacEntry* entry = FindEntry(entries, "window_popup", kLayoutEntryType);
    ASSERT_NE(entry, nullptr);
    rk::fnd::ManagedResource* read = pack->GetResource(rk::ui::ResOrvaniteProject::GetTypeInfo(), "window_popup");
    ASSERT_NE(read, nullptr);
    // Loading relocates the file in place, so the source's bytes are read from the entry.
    EXPECT_NE(static_cast<rk::ui::ResOrvaniteProject*>(read)->GetLayoutData(), nullptr) << "loaded as a layout project";
    ASSERT_EQ(read->GetSize(), entry->data.size());
    std::vector<uint8_t> bytes = entry->data;

    layout_writer::LayoutModel model;
    std::string error;
    ASSERT_TRUE(layout_writer::DumpLayout(bytes, &model, &error)) << error;
    EXPECT_EQ(layout_writer::WriteLayout(model), bytes);
    ASSERT_EQ(model.scenes.size(), 1u);
    const auto& layer = model.scenes[0].layers.at(0);
    ASSERT_EQ(layer.casts.size(), 8u);
    EXPECT_EQ(layer.casts[0].name, "root");
    EXPECT_EQ(layer.casts[0].firstChild, 1);
    EXPECT_EQ(layer.casts[1].name, "panel");
    // The pop-up's panel is nine-sliced, so that its rounded corners keep their size.
    EXPECT_EQ(layer.casts[1].flags & Orvanite::kCastKindMask, Orvanite::kCastKindSlice);
    EXPECT_EQ(layer.casts[2].name, "title");
    ASSERT_TRUE(layer.casts[2].image && layer.casts[2].image->text);
    EXPECT_EQ(layer.casts[2].image->text->text, "popup_title");
    EXPECT_EQ(layer.casts[2].nextSibling, 3);
    ASSERT_TRUE(layer.casts[4].image.has_value());
    EXPECT_EQ(layer.casts[4].image->crops[0].size(), 2u);
    EXPECT_EQ(layer.animations.size(), 2u);
    EXPECT_EQ(model.textureLists.at(0).textures.size(), 2u);

    Orvanite::LayoutData data;
    EXPECT_EQ(data.Load(bytes.data(), bytes.size()), Orvanite::LoadError::kNone);
}

// A crop that takes in a piece of another part of its sheet draws that piece too (a veil cut
// half from a button shows as a blank card). Crops of one texture may nest, a whole sheet
// around its parts or a panel around its nine slices, but never partly overlap.
TEST_F(GameImageRoundTripTest, NoCropOfALayoutTakesInPartOfAnother) {
    struct PixelRect {
        std::string name;
        float left, top, right, bottom;
        [[nodiscard]] bool Overlaps(const PixelRect& o) const {
            return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
        }
        [[nodiscard]] bool Holds(const PixelRect& o) const {
            return left <= o.left && o.right <= right && top <= o.top && o.bottom <= bottom;
        }
    };
    uint32_t layouts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "ui")) {
        if (!entry.path().string().ends_with(".layout.yaml")) continue;
        std::vector<pactool::PacEntry> entries;
        SourceError error;
        ASSERT_TRUE(ConvertSource(entry.path().string(), palette_, &entries, &error)) << error.ToString();
        ASSERT_FALSE(entries.empty()) << entry.path();
        // A layout written once for every character crops alike in each of its projects.
        std::vector<uint8_t> bytes = entries.front().data;
        layout_writer::LayoutModel model;
        std::string dumpError;
        ASSERT_TRUE(layout_writer::DumpLayout(bytes, &model, &dumpError)) << entry.path() << ": " << dumpError;
        ++layouts;
        for (const auto& list : model.textureLists) {
            for (const auto& texture : list.textures) {
                std::vector<PixelRect> rects;
                for (size_t i = 0; i < texture.crops.size(); ++i) {
                    const Orvanite::CropRect& crop = texture.crops[i];
                    rects.push_back({std::to_string(i), crop.left * texture.width, crop.top * texture.height,
                                     crop.right * texture.width, crop.bottom * texture.height});
                }
                for (size_t a = 0; a < rects.size(); ++a) {
                    for (size_t b = a + 1; b < rects.size(); ++b) {
                        const bool nested = rects[a].Holds(rects[b]) || rects[b].Holds(rects[a]);
                        EXPECT_TRUE(!rects[a].Overlaps(rects[b]) || nested)
                            << entry.path().filename() << ": texture " << texture.label << ", crops " << a << " and " << b;
                    }
                }
            }
        }
    }
    EXPECT_GT(layouts, 100u) << "every layout of the image was read";
}

// A versus match is named by what it is on every screen that names it: the settings screen's
// heading reads as the menus' rule and the screen header's sub title, whatever styles its
// players chose.
TEST_F(GameImageRoundTripTest, TheVersusMatchHasOneNameOnEveryScreen) {
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("text/text_common", &entries);
    ASSERT_NE(pack, nullptr);
    for (const char* language : {"en", "ja"}) {
        std::map<std::string, std::u16string> texts;
        ASSERT_NO_FATAL_FAILURE(ReadCommonTexts(*pack, language, &texts));
        ASSERT_FALSE(texts["menu_rule_versus"].empty()) << language;
        EXPECT_TRUE(texts["index_sub03"] == texts["menu_rule_versus"]) << language << ": the settings heading";
        EXPECT_TRUE(texts["subindex_classic"] == texts["menu_rule_versus"]) << language << ": the header's sub title";
    }
}

TEST_F(GameImageRoundTripTest, TextTablesCoverTheSameKeysInEveryLanguage) {
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("text/text_common", &entries);
    ASSERT_NE(pack, nullptr);
    std::map<std::string, std::set<std::string>> keys;
    for (const char* language : {"en", "ja"}) {
        const std::string name = std::string("text_common_") + language;
        auto* table = static_cast<rk::ui::ResText*>(pack->GetResource(rk::ui::ResText::GetTypeInfo(), name.c_str()));
        ASSERT_NE(table, nullptr) << name;
        EXPECT_STREQ(table->GetLanguageName(), language);
        for (const auto& cell : table->GetEntries()) keys[language].insert(cell.key);
    }
    EXPECT_EQ(keys["en"], keys["ja"]);
    // The keys the program asks for so far.
    for (const char* key : {"PRESENCE_menu", "PRESENCE_club_spectate", "com_num00", "player_num07", "chara_name_41"}) {
        EXPECT_EQ(keys["en"].count(key), 1u) << key;
    }
    auto* english = static_cast<rk::ui::ResText*>(pack->GetResource(rk::ui::ResText::GetTypeInfo(), "text_common_en"));
    auto* japanese = static_cast<rk::ui::ResText*>(pack->GetResource(rk::ui::ResText::GetTypeInfo(), "text_common_ja"));
    auto textOf = [](rk::ui::ResText* table, const std::string& key) {
        for (const auto& cell : table->GetEntries()) {
            if (cell.key == key) return std::u16string(cell.text);
        }
        return std::u16string();
    };
    EXPECT_EQ(textOf(english, "common_yes"), u"Yes");
    EXPECT_EQ(textOf(japanese, "common_yes"), u"はい");

    auto* project = static_cast<rk::ui::ResTextProject*>(
        pack->GetResource(rk::ui::ResTextProject::GetTypeInfo(), "text_common"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetLanguages().size(), 2u);
    EXPECT_EQ(project->GetStyles("ja", false).size(), 4u);
    auto* meta = static_cast<rk::ui::ResTextMeta*>(pack->GetResource(rk::ui::ResTextMeta::GetTypeInfo(), "text_common"));
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->GetFonts().size(), 3u);
}

// Character select's information area shows a profile for every character that may be
// chosen, in every language: present, worded, and each its own.
TEST_F(GameImageRoundTripTest, EveryChoosableCharacterHasAProfileInEveryLanguage) {
    constexpr uint32_t kChoosableCharacters = 40;
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("text/text_common", &entries);
    ASSERT_NE(pack, nullptr);
    for (const char* language : {"en", "ja"}) {
        std::map<std::string, std::u16string> texts;
        ASSERT_NO_FATAL_FAILURE(ReadCommonTexts(*pack, language, &texts));
        std::set<std::u16string> profiles;
        for (uint32_t id = 0; id < kChoosableCharacters; ++id) {
            char key[32];
            std::snprintf(key, sizeof(key), "character_profile%02u", id);
            const auto found = texts.find(key);
            ASSERT_NE(found, texts.end()) << language << " " << key;
            EXPECT_FALSE(found->second.empty()) << language << " " << key;
            EXPECT_TRUE(profiles.insert(found->second).second) << language << " " << key << " repeats another profile";
        }
    }
}

// A player without a user name is shown under its character's name wherever a screen names
// it by "character_nameNN": every character id has that key in every language, and it reads
// as the character's own name ("chara_name_NN").
TEST_F(GameImageRoundTripTest, EveryCharacterIdIsNamedByItsNameKeyInEveryLanguage) {
    constexpr uint32_t kCharacterIds = 42;
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("text/text_common", &entries);
    ASSERT_NE(pack, nullptr);
    for (const char* language : {"en", "ja"}) {
        std::map<std::string, std::u16string> texts;
        ASSERT_NO_FATAL_FAILURE(ReadCommonTexts(*pack, language, &texts));
        for (uint32_t id = 0; id < kCharacterIds; ++id) {
            char key[32];
            char own[32];
            std::snprintf(key, sizeof(key), "character_name%02u", id);
            std::snprintf(own, sizeof(own), "chara_name_%02u", id);
            const auto found = texts.find(key);
            ASSERT_NE(found, texts.end()) << language << " " << key;
            EXPECT_FALSE(found->second.empty()) << language << " " << key;
            EXPECT_TRUE(found->second == texts[own]) << language << " " << key;
        }
    }
}

TEST_F(GameImageRoundTripTest, FontSetsCarryTheDebianFontFileWhole) {
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("scalablefont/vl_gothic", &entries);
    ASSERT_NE(pack, nullptr);
    auto* set = static_cast<rk::fnd::ResScalableFontSet*>(
        pack->GetResource(rk::fnd::ResScalableFontSet::GetTypeInfo(), "vl_gothic"));
    ASSERT_NE(set, nullptr);
    std::ifstream stream("/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf", std::ios::binary);
    const std::vector<char> font((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(font.empty());
    // The set's header points at the font image and gives its size (offsets 16 and 24).
    ASSERT_NE(set->GetHeader(), nullptr);
    const auto* header = static_cast<const uint8_t*>(set->GetHeader());
    const uint8_t* image = nullptr;
    uint64_t imageSize = 0;
    std::memcpy(&image, header + 16, sizeof(image));
    std::memcpy(&imageSize, header + 24, sizeof(imageSize));
    ASSERT_EQ(imageSize, font.size());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::memcmp(image, font.data(), font.size()), 0);
}

TEST_F(GameImageRoundTripTest, EveryCharacterIdHasAPortraitAndAnEmblem) {
    std::vector<pactool::PacEntry> entries;
    ASSERT_NE(BuildAndLoad("ui/character/chara_common", &entries), nullptr);
    for (int id = 0; id < 42; ++id) {
        char portrait[32];
        char emblem[32];
        std::snprintf(portrait, sizeof(portrait), "chara_portrait_%02d", id);
        std::snprintf(emblem, sizeof(emblem), "chara_emblem_%02d", id);
        EXPECT_NE(FindEntry(entries, portrait, "ResTexture"), nullptr) << portrait;
        EXPECT_NE(FindEntry(entries, emblem, "ResTexture"), nullptr) << emblem;
    }
    // Character 25's second voice has a portrait of its own, and only that character's.
    EXPECT_NE(FindEntry(entries, "chara_portrait_25_voice2", "ResTexture"), nullptr);
    EXPECT_EQ(FindEntry(entries, "chara_portrait_24_voice2", "ResTexture"), nullptr);
}

// The standby rooms', the team select's and the replay lists' character pictures are the
// characters' portraits under the names the screens ask for, one for every character id, and
// a second look's portrait under the skin suffix.
TEST_F(GameImageRoundTripTest, TheStandbyRoomsCharacterPicturesAreThePortraitsUnderTheScreensNames) {
    std::vector<pactool::PacEntry> portraits;
    ASSERT_NE(BuildAndLoad("ui/character/chara_common", &portraits), nullptr);
    for (const char* packName : {"ui/character/standby_club_2p", "ui/character/charaselect_1p2p", "ui/character/tv"}) {
        SCOPED_TRACE(packName);
        ExpectThePortraitsUnderTheScreensNames(packName, portraits);
    }
}

void GameImageRoundTripTest::ExpectThePortraitsUnderTheScreensNames(const char* packName,
                                                                    const std::vector<pactool::PacEntry>& portraits) {
    std::vector<pactool::PacEntry> pictures;
    rk::fnd::Packfile* pack = BuildAndLoad(packName, &pictures);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pictures.size(), 43u);
    const pactool::PacEntry* secondLook = FindEntry(pictures, "uiMIRVEK_chr_img26_d", "ResTexture");
    const pactool::PacEntry* secondPortrait = FindEntry(portraits, "chara_portrait_25_voice2", "ResTexture");
    ASSERT_NE(secondLook, nullptr);
    ASSERT_NE(secondPortrait, nullptr);
    EXPECT_EQ(secondLook->data, secondPortrait->data);
    EXPECT_EQ(FindEntry(pictures, "uiMIRVEK_chr_img25_d", "ResTexture"), nullptr);
    const auto* textureType = rk::fnd::ResourceTypeRegistry::GetInstance()->FindTypeByName("ResTexture");
    for (int id = 0; id < 42; ++id) {
        char portrait[32];
        char picture[32];
        std::snprintf(portrait, sizeof(portrait), "chara_portrait_%02d", id);
        std::snprintf(picture, sizeof(picture), "uiMIRVEK_chr_img%02d", id + 1);
        const pactool::PacEntry* drawn = FindEntry(pictures, picture, "ResTexture");
        const pactool::PacEntry* look = FindEntry(portraits, portrait, "ResTexture");
        ASSERT_NE(drawn, nullptr) << picture;
        ASSERT_NE(look, nullptr) << portrait;
        EXPECT_EQ(drawn->data, look->data) << picture;
        EXPECT_NE(pack->GetResource(textureType, picture), nullptr) << picture;
    }
}

// A screen's pictures name the looks they are drawn from; a look source that is not there
// stops the build with its path.
TEST_F(GameImageRoundTripTest, CharacterPicturesOfMissingLooksAreRefused) {
    SourceError error;
    const std::string path = folder_ / "pictures.characters.yaml";
    std::ofstream(path) << "looks: missing.characters.yaml\npictures: uiMIRVEK_chr_img\n";
    std::vector<pactool::PacEntry> entries;
    EXPECT_FALSE(ConvertSource(path, palette_, &entries, &error));
    EXPECT_NE(error.ToString().find("missing.characters.yaml"), std::string::npos) << error.ToString();
    EXPECT_TRUE(entries.empty());
}

// The skill battle's display parameters load as the record the match scene keeps: three alert
// levels from the lowest HP fraction up, each with an animation of its own.
TEST_F(GameImageRoundTripTest, TheSkillBattleDisplayParametersLoadAsTheirRecord) {
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("rfl/ability/ability_ui_param", &entries);
    ASSERT_NE(pack, nullptr);
    auto* resource = static_cast<rk::fnd::ResReflection*>(
        pack->GetResource(rk::fnd::ResReflection::GetTypeInfo(), "ability_ui_param"));
    ASSERT_NE(resource, nullptr);
    const auto* record = static_cast<const app::rfl::UIAbilityDuelParam*>(resource->GetData(nullptr));
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->gaugeSpeed, 0.25f);
    EXPECT_EQ(record->gaugeChangeStartFrame, 30);
    EXPECT_FLOAT_EQ(record->missionOrderDispSec, 1.0f);
    std::set<std::string> animations;
    float below = 0.0f;
    for (const app::rfl::AlertParam& alert : record->alertParams) {
        EXPECT_GT(alert.hpRateBoarder, below);
        EXPECT_LE(alert.hpRateBoarder, 1.0f) << "a fraction of the HP";
        below = alert.hpRateBoarder;
        EXPECT_FALSE(alert.animationName.IsEmpty());
        animations.insert(alert.animationName.GetCString());
    }
    EXPECT_EQ(animations.size(), 3u);
}

// The resident bitmap font loads with its page beside it: the printable ASCII characters, each
// record pointing into the page the pack carries under the name the font asks for.
TEST_F(GameImageRoundTripTest, TheBitmapFontLoadsWithItsGlyphPage) {
    std::vector<pactool::PacEntry> entries;
    rk::fnd::Packfile* pack = BuildAndLoad("bmpfont/vuskfont", &entries);
    ASSERT_NE(pack, nullptr);
    auto* font = static_cast<rk::fnd::ResBitmapFont*>(pack->GetResource(rk::fnd::ResBitmapFont::GetTypeInfo(), "vuskfont"));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetFontData(), nullptr) << "the file begins with the font tag";
    ASSERT_EQ(font->GetFontCount(), 1u);
    const rk::fnd::BitmapFontRecord* record = font->GetFont(-1);
    ASSERT_NE(record, nullptr);
    for (uint16_t code = ' '; code <= '~'; ++code) EXPECT_NE(font->FindGlyph(record, code), nullptr) << code;
    EXPECT_EQ(font->FindGlyph(record, 0x3042), nullptr);
    const char* page = font->GetTextureName(record, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page, "vuskfont_00");
    EXPECT_NE(font->GetTexture(record, 0), nullptr) << "the pack resolves the page";
    const pactool::PacEntry* texture = FindEntry(entries, page, "ResTexture");
    ASSERT_NE(texture, nullptr) << "the pack carries the page the font names";
    std::vector<uint8_t> file;
    ASSERT_TRUE(rk::vadrel::UnpackTextureFile(texture->data.data(), texture->data.size(), &file));
    rk::vadrel::DdsImageInfo info;
    ASSERT_TRUE(rk::vadrel::ParseDdsImage(file.data(), file.size(), &info));
    EXPECT_EQ(info.mipCount, 1u);
}

TEST_F(GameImageRoundTripTest, TheWholeImageStaysWithinItsBudget) {
    uint64_t total = 0;
    for (const auto& [pack, sources] : Packs()) {
        std::vector<pactool::PacEntry> entries;
        ASSERT_NE(BuildAndLoad(pack, &entries), nullptr) << pack;
        total += fs::file_size(folder_ / ("root/" + pack + ".pac"));
    }
    EXPECT_LT(total, kImageBudget);
}

}  // namespace
}  // namespace game_data
