#include "src/overlay/gumo2p/character_texture_replacement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/orvanite/layout_data.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/sousai_cutin_texture_replacement.h"
#include "tools/layout_writer/layout_writer.h"

namespace {

using namespace Gumo::P2P;

// Notes the players it is asked to replace and the seat each one sits in.
class SeatRecorder final : public CharacterTextureReplacement {
public:
    using CharacterTextureReplacement::CharacterTextureReplacement;
    std::vector<uint32_t> players;
    std::vector<uint32_t> seats;

protected:
    void Replace(uint32_t player, const PlayerTextures& /*textures*/) override {
        players.push_back(player);
        seats.push_back(GetPlayerSeat(player));
    }
};

class CharacterTextureReplacementTest : public ::testing::Test {
protected:
    CharacterTextureReplacementTest() { GameState::Reset(); }
};

TEST_F(CharacterTextureReplacementTest, EveryPlayerOfTheMatchIsReplacedInOrderAtItsSeat) {
    for (const uint8_t count : {2, 4}) {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.playerCount = count;
        HeadlessMatch match(setup);
        for (int i = 0; i < 10; ++i) match.Step();
        TextureReplacementEntry entry;
        InitTextureReplacementEntry(&entry, nullptr, match.GetScene(), nullptr);
        SeatRecorder recorder(entry);
        recorder.ApplyAll();
        std::vector<uint32_t> expected;
        for (uint32_t p = 0; p < count; ++p) expected.push_back(p);
        EXPECT_EQ(recorder.players, expected) << int(count);
        // Offline, the first player sits in the first seat and the others follow.
        EXPECT_EQ(recorder.seats, expected) << int(count);
        EXPECT_EQ(GetLayoutPlayerCount(), count <= 2 ? 2u : 4u);
    }
}

TEST_F(CharacterTextureReplacementTest, WithoutAMatchASeatIsThePlayersIndexAndTheLayoutCountFollowsThePlayers) {
    EXPECT_EQ(GetPlayerSeatInMatch(3), 3u);
    const struct {
        uint8_t players;
        uint32_t layout;
    } cases[] = {{1, 2}, {2, 2}, {3, 4}, {4, 4}, {8, 4}};
    for (const auto& c : cases) {
        GetGameState()->playerCount = c.players;
        EXPECT_EQ(GetLayoutPlayerCount(), c.layout) << int(c.players);
    }
}

// An offset cut-in layout whose first texture list holds the given images, played by a scene
// player.
struct PlaceholderLayout {
    std::vector<uint8_t> file;
    Orvanite::LayoutData data;
    std::unique_ptr<Orvanite::Project> project;
    std::unique_ptr<OrvaniteScenePlayer> player;

    explicit PlaceholderLayout(const std::vector<std::string>& images) {
        layout_writer::LayoutModel model;
        model.projectName = "ui_sousai";
        layout_writer::TextureListModel list;
        list.name = "images";
        for (const std::string& image : images) {
            layout_writer::TextureModel texture;
            texture.label = image;
            texture.fileName = image;
            texture.width = 16;
            texture.height = 16;
            list.textures.push_back(texture);
        }
        model.textureLists.push_back(list);
        file = layout_writer::WriteLayout(model);
        if (data.Load(file.data(), file.size()) != Orvanite::LoadError::kNone) return;
        project = Orvanite::Project::CreateFromData(data);
        OrvaniteSceneSource source;
        source.project = project.get();
        player = std::make_unique<OrvaniteScenePlayer>(nullptr, source, "");
    }
};

TEST_F(CharacterTextureReplacementTest, OffsetCutInPlaceholdersAreFoundByNameForTheLayoutsPlayerCount) {
    const std::vector<std::string> images = {
        "uiMIRVEK_frame",
        "uiMIRVEK_dummy_sousai_4p_chr_img03",
        "uiMIRVEK_dummy_sousai_2p_chr_img02",
        "uiMIRVEK_dummy_sousai_bg_img01",
        "uiMIRVEK_dummy_sousai_2p_chr_img01",
        "uiMIRVEK_dummy_sousai_4p_chr_img01",
        "uiMIRVEK_dummy_sousai_bg_img04",
        "uiMIRVEK_dummy_sousai_bg_img0",  // a name that only begins like a placeholder
    };
    PlaceholderLayout layout(images);
    ASSERT_NE(layout.player, nullptr);
    TextureReplacementEntry entry;
    InitTextureReplacementEntry(&entry, layout.player.get(), nullptr, nullptr);
    const struct {
        uint8_t players;
        SeatPlaceholders characters;
    } cases[] = {
        {2, {4, 2, -1, -1}},  // the two-player layout has two character seats
        {3, {5, -1, 1, -1}},
        {4, {5, -1, 1, -1}},
    };
    for (const auto& c : cases) {
        GetGameState()->playerCount = c.players;
        EXPECT_EQ(SousaiCutinTextureReplacement(entry).GetPlaceholders(), c.characters) << int(c.players);
        EXPECT_EQ(SousaiCutinBgTextureReplacement(entry).GetPlaceholders(), (SeatPlaceholders{3, -1, -1, 6}))
            << int(c.players);
    }
}

TEST_F(CharacterTextureReplacementTest, WithoutALayoutEverySeatLacksItsPlaceholderAndNothingIsReplaced) {
    GetGameState()->playerCount = 4;
    TextureReplacementEntry entry;
    InitTextureReplacementEntry(&entry, nullptr, nullptr, nullptr);
    SousaiCutinTextureReplacement characters(entry);
    SousaiCutinBgTextureReplacement backgrounds(entry);
    EXPECT_EQ(characters.GetPlaceholders(), (SeatPlaceholders{-1, -1, -1, -1}));
    EXPECT_EQ(backgrounds.GetPlaceholders(), (SeatPlaceholders{-1, -1, -1, -1}));
    characters.ApplyAll();  // no scene player to change
    backgrounds.ApplyAll();
    PlaceholderLayout empty({});
    ASSERT_NE(empty.player, nullptr);
    InitTextureReplacementEntry(&entry, empty.player.get(), nullptr, nullptr);
    EXPECT_EQ(SousaiCutinTextureReplacement(entry).GetPlaceholders(), (SeatPlaceholders{-1, -1, -1, -1}));
}

}  // namespace
