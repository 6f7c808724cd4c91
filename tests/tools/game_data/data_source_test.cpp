// A source with an error stops its pack with the file, the line and the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/ui/orvanite/layout_format.h"
#include "tools/game_data/data_source.h"
#include "tools/game_data/layout_source.h"
#include "tools/game_data/pack_sources.h"
#include "tools/game_data/palette.h"
#include "tools/game_data/text_source.h"
#include "tools/game_data/texture_recipe.h"
#include "tests/support/temp_directory.h"

namespace game_data {
namespace {

Palette TestPalette() {
    Palette palette;
    palette.Set("panel", Color{0.9f, 0.9f, 0.9f, 1.0f});
    palette.Set("blob_red", Color{0.9f, 0.3f, 0.2f, 1.0f});
    return palette;
}

enum class Kind { kTexture, kLayout, kText };

struct BadSource {
    Kind kind;
    const char* text;
    int32_t line;
    const char* reason;  // a part of the reason
};

SourceError Convert(const BadSource& source) {
    SourceFile file;
    SourceError error;
    if (!file.Parse("data/bad.yaml", source.text, &error)) return error;
    const Palette palette = TestPalette();
    switch (source.kind) {
    case Kind::kTexture: {
        TextureImage image;
        EXPECT_FALSE(DrawTextureRecipe(file, palette, &image, &error));
        break;
    }
    case Kind::kLayout: {
        layout_writer::LayoutModel layout;
        EXPECT_FALSE(ReadLayout(file, palette, &layout, &error));
        break;
    }
    case Kind::kText: {
        text_pack_writer::TextTableModel table;
        EXPECT_FALSE(ReadTextTable(file, &table, &error));
        break;
    }
    }
    return error;
}

class BadSourceTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(BadSourceTest, NamesTheFileLineAndReason) {
    const BadSource& source = GetParam();
    const SourceError error = Convert(source);
    EXPECT_EQ(error.file, "data/bad.yaml");
    EXPECT_EQ(error.line, source.line) << error.ToString();
    EXPECT_NE(error.reason.find(source.reason), std::string::npos) << error.ToString();
    EXPECT_EQ(error.ToString().rfind("data/bad.yaml:" + std::to_string(source.line) + ": ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSourceTest,
    ::testing::Values(
        BadSource{Kind::kTexture, "size: [64, 64]\ndraw:\n  - rect: {at: [0, 0], size: [8, 8]\n", 4, "end of map"},
        BadSource{Kind::kTexture, "size: [64, 64]\ndraw:\n  - rect: {at: [0, 0], size: [8, 8], fill: mauve}\n", 3,
                  "\"mauve\" is neither a palette colour"},
        BadSource{Kind::kTexture, "size: [64, 64]\ndraw:\n  - circle: {at: [0, 0]}\n", 3, "unknown drawing step"},
        BadSource{Kind::kTexture, "size: [64, 64]\ndraw:\n  - blob: {at: [0, 0], size: 64, colour: blob_red,\n"
                                  "           mark: hexagon}\n",
                  4, "\"hexagon\" is not one of"},
        BadSource{Kind::kTexture, "size: [0, 64]\n", 1, "whole numbers from 1"},
        BadSource{Kind::kTexture, "size: [64, 64]\ncolour: panel\n", 2, "unknown key \"colour\""},
        BadSource{Kind::kLayout,
                  "textures:\n  - name: window\n    size: [64, 64]\n    crops:\n      panel: [0, 0, 80, 64]\n"
                  "scene:\n  name: s\n  layers: []\n",
                  5, "lies outside its texture"},
        BadSource{Kind::kLayout,
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "          crop: window/panel\n          size: [4, 4]\n",
                  7, "no texture crop is named"},
        BadSource{Kind::kLayout,
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "      animations:\n        - name: open\n          frames: 10\n          tracks:\n"
                  "            - {cast: b, value: x, keys: [[0, 1]]}\n",
                  11, "no cast named \"b\""},
        BadSource{Kind::kLayout,
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "          ref: button\n",
                  7, "\"button\" is not another layer"},
        BadSource{Kind::kLayout,
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "          ref: l\n",
                  7, "\"l\" is not another layer"},
        BadSource{Kind::kLayout, "scene:\n  name: s\n  layers: []\nscenes: [{name: t}]\n", 4, "not both"},
        BadSource{Kind::kLayout, "scenes: []\n", 1, "at least one scene"},
        BadSource{Kind::kLayout,
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "          scale: [2]\n",
                  7, "scale"},
        BadSource{Kind::kLayout,
                  "textures:\n  - name: window\n    size: [64, 64]\n    crops:\n      panel: [0, 0, 20, 60]\n"
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "          crop: window/panel\n          size: [100, 100]\n          border: 12\n",
                  14, "less than half the crop"},
        BadSource{Kind::kLayout,
                  "textures:\n  - name: window\n    size: [64, 64]\n    crops:\n      panel: [0, 0, 60, 60]\n"
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "          crop: window/panel\n          text: t\n          size: [100, 100]\n          border: 12\n",
                  15, "without a text"},
        BadSource{Kind::kLayout,
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "          effect_sync_alpha: true\n",
                  7, "goes with an effect"},
        BadSource{Kind::kLayout,
                  "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: a\n"
                  "          effect: ''\n",
                  7, "an effect is named"},
        BadSource{Kind::kText, "language: en\nindex: 0\ntexts:\n  a: one\n  a: two\n", 5, "appears twice"},
        BadSource{Kind::kText, "language: en\ntexts:\n  a: one\n", 1, "\"index\" is missing"}));

// A reference cast may name a layer that comes later in the scene.
TEST(DataSourceTest, AReferenceCastShowsTheLayerItNames) {
    SourceFile file;
    SourceError error;
    ASSERT_TRUE(file.Parse("data/ref.yaml",
                           "scene:\n  name: s\n  layers:\n    - name: window\n      casts:\n"
                           "        - name: frame\n          children:\n            - name: ref_button\n"
                           "              ref: button\n    - name: button\n      casts:\n        - name: plate\n",
                           &error));
    layout_writer::LayoutModel layout;
    ASSERT_TRUE(ReadLayout(file, TestPalette(), &layout, &error)) << error.ToString();
    const layout_writer::CastModel& cast = layout.scenes.at(0).layers.at(0).casts.at(1);
    EXPECT_EQ(cast.name, "ref_button");
    ASSERT_TRUE(cast.reference.has_value());
    EXPECT_EQ(cast.reference->layer, 1);
    EXPECT_EQ(cast.flags & Orvanite::kCastKindMask, Orvanite::kCastKindReference);
}

// In a project of several scenes a reference shows its own scene's layer, not the layer of
// that number in the first scene.
TEST(DataSourceTest, AReferenceInALaterSceneShowsThatScenesLayer) {
    SourceFile file;
    SourceError error;
    const char* scene = "  - name: %s\n    layers:\n      - name: window\n        casts:\n"
                        "          - name: slot\n            ref: ref_card\n"
                        "      - name: ref_card\n        casts:\n          - name: plate\n";
    std::string text = "scenes:\n";
    for (const char* name : {"one", "two"}) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, scene, name);
        text += buffer;
    }
    ASSERT_TRUE(file.Parse("data/refs.yaml", text, &error));
    layout_writer::LayoutModel layout;
    ASSERT_TRUE(ReadLayout(file, TestPalette(), &layout, &error)) << error.ToString();
    for (int32_t s = 0; s < 2; ++s) {
        const layout_writer::CastModel& cast = layout.scenes.at(static_cast<size_t>(s)).layers.at(0).casts.at(0);
        ASSERT_TRUE(cast.reference.has_value());
        EXPECT_EQ(cast.reference->scene, s);
        EXPECT_EQ(cast.reference->layer, 1);
    }
}

// The pixel pivot a cast gives is the one it turns and scales about, not its corner, and its
// colour reaches the runtime channel for channel.
TEST(DataSourceTest, AnImageCastKeepsItsPivotAndColour) {
    SourceFile file;
    SourceError error;
    ASSERT_TRUE(file.Parse("data/pivot.yaml",
                           "textures:\n  - name: window\n    size: [8, 8]\n    crops:\n      all: [0, 0, 8, 8]\n"
                           "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: panel\n"
                           "          size: [40, 20]\n          pivot: [20, 10]\n          crop: window/all\n"
                           "          colour: \"#10203080\"\n",
                           &error));
    layout_writer::LayoutModel layout;
    ASSERT_TRUE(ReadLayout(file, TestPalette(), &layout, &error)) << error.ToString();
    const layout_writer::CastModel& panel = layout.scenes.at(0).layers.at(0).casts.at(0);
    // The colour's bytes as the runtime reads them: red, green, blue, alpha.
    uint8_t bytes[4];
    std::memcpy(bytes, &panel.transform2D.color, sizeof(bytes));
    EXPECT_EQ(bytes[0], 0x10);
    EXPECT_EQ(bytes[1], 0x20);
    EXPECT_EQ(bytes[2], 0x30);
    EXPECT_EQ(bytes[3], 0x80);
    const auto& image = panel.image;
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ((image->flags >> 19) & 0xFu, 9u) << "the pivot kind that takes the given pixels";
    EXPECT_EQ(image->pivotX, 20.0f);
    EXPECT_EQ(image->pivotY, 10.0f);
}

// A bordered cast is a three-by-three grid over its crop cut a border in from each edge: the
// corner cells keep the border's size, the edges stretch along their side, the middle both ways.
TEST(DataSourceTest, ABorderedCastCutsItsCropIntoCornersEdgesAndAMiddle) {
    SourceFile file;
    SourceError error;
    ASSERT_TRUE(file.Parse("data/border.yaml",
                           "textures:\n  - name: window\n    size: [64, 64]\n    crops:\n      panel: [0, 4, 60, 60]\n"
                           "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: win\n"
                           "          size: [400, 300]\n          pivot: [200, 150]\n          crop: window/panel\n"
                           "          border: 12\n",
                           &error));
    layout_writer::LayoutModel layout;
    ASSERT_TRUE(ReadLayout(file, TestPalette(), &layout, &error)) << error.ToString();
    const layout_writer::CastModel& win = layout.scenes.at(0).layers.at(0).casts.at(0);
    EXPECT_EQ(win.flags & Orvanite::kCastKindMask, Orvanite::kCastKindSlice);
    ASSERT_TRUE(win.slice.has_value());
    const layout_writer::SliceModel& slice = *win.slice;
    EXPECT_EQ(slice.width, 400.0f);
    EXPECT_EQ(slice.height, 300.0f);
    EXPECT_EQ(slice.pivotX, 200.0f);
    EXPECT_EQ(slice.columns, 3);
    EXPECT_EQ(slice.rows, 3);
    EXPECT_EQ(slice.fixedColumns, 2);
    EXPECT_EQ(slice.fixedWidth, 24.0f);
    EXPECT_EQ(slice.fixedHeight, 24.0f);
    ASSERT_EQ(slice.cells.size(), 9u);
    ASSERT_EQ(slice.crops.size(), 9u);
    const std::vector<Orvanite::CropRect>& crops = layout.textureLists.at(0).textures.at(0).crops;
    // The cuts in texels: columns at 0, 12, 48, 60; rows at 4, 16, 52, 64.
    const float cutX[4] = {0, 12, 48, 60};
    const float cutY[4] = {4, 16, 52, 64};
    for (uint32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const uint32_t column = i % 3;
        const uint32_t row = i / 3;
        const Orvanite::SliceCellRecord& cell = slice.cells[i];
        EXPECT_EQ((cell.flags & 1) != 0, column != 1) << "fixed width";
        EXPECT_EQ((cell.flags & 2) != 0, row != 1) << "fixed height";
        EXPECT_EQ(cell.fixedWidth, 12.0f);
        EXPECT_EQ(cell.color, 0xFFFFFFFFu);
        ASSERT_EQ(cell.crop, i);
        const Orvanite::CropRef& ref = slice.crops[i];
        ASSERT_LT(static_cast<size_t>(ref.crop), crops.size());
        const Orvanite::CropRect& rect = crops[static_cast<size_t>(ref.crop)];
        EXPECT_FLOAT_EQ(rect.left * 64.0f, cutX[column]);
        EXPECT_FLOAT_EQ(rect.right * 64.0f, cutX[column + 1]);
        EXPECT_FLOAT_EQ(rect.top * 64.0f, cutY[row]);
        EXPECT_FLOAT_EQ(rect.bottom * 64.0f, cutY[row + 1]);
    }
}

// A cast's place and scale (a place another layout reads, with nothing drawn) reach the
// runtime as written; a cast without a scale keeps 1.
TEST(DataSourceTest, ACastKeepsItsPlaceAndScale) {
    SourceFile file;
    SourceError error;
    ASSERT_TRUE(file.Parse("data/place.yaml",
                           "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n"
                           "        - {name: spot, at: [160, 330], scale: [0.6, 0.5]}\n        - {name: plain, at: [1, 2]}\n",
                           &error));
    layout_writer::LayoutModel layout;
    ASSERT_TRUE(ReadLayout(file, TestPalette(), &layout, &error)) << error.ToString();
    const auto& casts = layout.scenes.at(0).layers.at(0).casts;
    EXPECT_EQ(casts.at(0).transform2D.x, 160.0f);
    EXPECT_EQ(casts.at(0).transform2D.y, 330.0f);
    EXPECT_EQ(casts.at(0).transform2D.scaleX, 0.6f);
    EXPECT_EQ(casts.at(0).transform2D.scaleY, 0.5f);
    EXPECT_EQ(casts.at(1).transform2D.scaleX, 1.0f);
    EXPECT_EQ(casts.at(1).transform2D.scaleY, 1.0f);
}

// A cast names the particle effect played where it stands in its user data, beside a text
// cast's own items, and asks for the effect to fade with it only when told to.
TEST(DataSourceTest, ACastNamesItsEffectInItsUserData) {
    SourceFile file;
    SourceError error;
    ASSERT_TRUE(file.Parse("data/effect.yaml",
                           "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n"
                           "        - {name: spark, at: [10, 20], effect: eff_spark}\n"
                           "        - {name: label, size: [40, 20], text: t, effect: eff_glow, effect_sync_alpha: true}\n"
                           "        - {name: plain}\n",
                           &error));
    layout_writer::LayoutModel layout;
    ASSERT_TRUE(ReadLayout(file, TestPalette(), &layout, &error)) << error.ToString();
    const auto& casts = layout.scenes.at(0).layers.at(0).casts;
    const auto names = [](const layout_writer::CastModel& cast) {
        std::vector<std::string> out;
        for (const layout_writer::UserDataItemModel& item : cast.userData.value_or(std::vector<layout_writer::UserDataItemModel>{})) {
            out.push_back(item.name + "=" + (item.type == layout_writer::UserDataItemModel::kString
                                                 ? std::string(item.value.begin(), item.value.end())
                                                 : std::to_string(item.value.empty() ? -1 : item.value[0])));
        }
        return out;
    };
    EXPECT_EQ(names(casts.at(0)), (std::vector<std::string>{"EFF_NAME=eff_spark"}));
    EXPECT_EQ(names(casts.at(1)), (std::vector<std::string>{"TEXT=t", "EFF_NAME=eff_glow", "EFF_SYNC_ALPHA=1"}));
    EXPECT_TRUE(names(casts.at(2)).empty());
    EXPECT_EQ(casts.at(1).userData->back().type, layout_writer::UserDataItemModel::kInt);
    EXPECT_EQ(casts.at(1).userData->back().value.size(), 4u);
}

// A text cast without a picture draws its words only: its own quad is clear.
TEST(DataSourceTest, ATextCastWithoutACropHasAClearQuad) {
    SourceFile file;
    SourceError error;
    ASSERT_TRUE(file.Parse("data/text.yaml",
                           "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: sysf_title\n"
                           "          size: [40, 20]\n          text: popup_title\n          colour: panel\n",
                           &error));
    layout_writer::LayoutModel layout;
    ASSERT_TRUE(ReadLayout(file, TestPalette(), &layout, &error)) << error.ToString();
    const layout_writer::CastModel& title = layout.scenes.at(0).layers.at(0).casts.at(0);
    ASSERT_TRUE(title.image.has_value());
    for (uint32_t corner : title.image->vertexColors) EXPECT_EQ(corner >> 24, 0u);
    EXPECT_EQ(title.transform2D.color >> 24, 0xFFu) << "the words keep their colour";
}

// A text cast names its key, its font style, its alignment and its words' colour in the user
// data its text object reads.
TEST(DataSourceTest, ATextCastCarriesItsKeyAndFontStyleForItsTextObject) {
    SourceFile file;
    SourceError error;
    ASSERT_TRUE(file.Parse("data/text.yaml",
                           "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n        - name: sysf_title\n"
                           "          size: [40, 20]\n          text: popup_title\n          style: body\n"
                           "          align: center middle\n          colour: blob_red\n",
                           &error));
    layout_writer::LayoutModel layout;
    ASSERT_TRUE(ReadLayout(file, TestPalette(), &layout, &error)) << error.ToString();
    const layout_writer::CastModel& title = layout.scenes.at(0).layers.at(0).casts.at(0);
    ASSERT_TRUE(title.userData.has_value());
    std::map<std::string, std::string> items;
    for (const layout_writer::UserDataItemModel& item : *title.userData) {
        EXPECT_EQ(item.type, layout_writer::UserDataItemModel::kString) << item.name;
        items[item.name] = std::string(item.value.begin(), item.value.end());
    }
    EXPECT_EQ(items, (std::map<std::string, std::string>{{"TEXT", "popup_title"}, {"FONT_STYLE", "body"}, {"ALIGNMENT", "center middle"}, {"COLOR", "230,77,51"}}));
}

TEST(DataSourceTest, AnUnreadableFileIsNamed) {
    SourceFile file;
    SourceError error;
    EXPECT_FALSE(file.Load("/nonexistent/palette.yaml", &error));
    EXPECT_EQ(error.ToString(), "/nonexistent/palette.yaml: cannot be read");
}

}  // namespace
}  // namespace game_data

namespace game_data {
namespace {

// A layout written once for every character makes a project per character, each naming its own
// character's pictures; a name that would be the same for all of them is refused.
class CharacterLayoutsTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        const std::filesystem::path path = folder_.Path() / std::filesystem::path("cutin.layout.yaml");
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    test_support::TempDirectory folder_{"game-data-layouts-"};
};

constexpr const char* kPortraitScene =
    "textures:\n  - name: chara_portrait_%id%\n    size: [8, 8]\n    crops:\n      face: [0, 0, 8, 8]\n"
    "scene:\n  name: s\n  layers:\n    - name: l\n      casts:\n"
    "        - {name: face, size: [8, 8], crop: chara_portrait_%id%/face}\n";

TEST_F(CharacterLayoutsTest, ALayoutForEveryCharacterMakesAProjectEachWithItsPortrait) {
    const std::string path = Write(std::string("for_each_character: {name: \"ui_x_%code%\", count: 3}\n") + kPortraitScene);
    std::vector<pactool::PacEntry> entries;
    SourceError error;
    ASSERT_TRUE(ConvertSource(path, TestPalette(), &entries, &error)) << error.ToString();
    ASSERT_EQ(entries.size(), 3u);
    for (uint32_t id = 0; id < 3; ++id) {
        EXPECT_EQ(entries[id].name, "ui_x_CHR0" + std::to_string(id + 1));
        const std::string bytes(entries[id].data.begin(), entries[id].data.end());
        EXPECT_NE(bytes.find("chara_portrait_0" + std::to_string(id)), std::string::npos) << id;
        for (uint32_t other = 0; other < 3; ++other) {
            if (other == id) continue;
            EXPECT_EQ(bytes.find("chara_portrait_0" + std::to_string(other)), std::string::npos) << id;
        }
    }
}

TEST_F(CharacterLayoutsTest, ANameWithoutTheCharacterIsRefusedWithItsLine) {
    const std::string path = Write(std::string("# every character\nfor_each_character: {name: ui_x, count: 3}\n") + kPortraitScene);
    std::vector<pactool::PacEntry> entries;
    SourceError error;
    EXPECT_FALSE(ConvertSource(path, TestPalette(), &entries, &error));
    EXPECT_EQ(error.line, 2) << error.ToString();
    EXPECT_NE(error.reason.find("%code% or %id%"), std::string::npos) << error.ToString();
    EXPECT_TRUE(entries.empty());
}

class ScriptSourceTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        const std::filesystem::path path = folder_.Path() / std::filesystem::path("manzai_01_01_1.pss");
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    test_support::TempDirectory folder_{"game-data-scripts-"};
};

TEST_F(ScriptSourceTest, AScriptIsStoredAsItStandsWithATerminator) {
    const std::string text = ":main\n    MzSetText mz_01_01_1_00 0 1 0 0\n    return\n";
    const std::string path = Write(text);
    std::vector<pactool::PacEntry> entries;
    SourceError error;
    ASSERT_TRUE(ConvertSource(path, TestPalette(), &entries, &error)) << error.ToString();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, "ResPss");
    EXPECT_EQ(entries[0].name, "manzai_01_01_1");
    const std::string bytes(entries[0].data.begin(), entries[0].data.end());
    EXPECT_EQ(bytes, text + '\0');
}

TEST_F(ScriptSourceTest, ANulByteIsRefusedWithItsLine) {
    const std::string path = Write(std::string(":main\nint x 1\nint\0 y 2\n", 23));
    std::vector<pactool::PacEntry> entries;
    SourceError error;
    EXPECT_FALSE(ConvertSource(path, TestPalette(), &entries, &error));
    EXPECT_EQ(error.line, 3) << error.ToString();
    EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace game_data
