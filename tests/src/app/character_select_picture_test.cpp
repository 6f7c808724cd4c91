// Character select drawn from its layouts in the game image, by the UI manager in the main
// pipeline's HUD group at 640 x 360, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='CharacterSelectPicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/game/game_object_layer.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/color_universal_manager.h"
#include "src/game/state/save_blocks.h"
#include "src/game/unlock_data_manager.h"
#include "src/game/state/game_state.h"
#include "src/system/task_manager.h"
#include "src/ui/characterselect/character_select_layout_view.h"
#include "src/ui/characterselect/ui_character_select.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "src/ui/characterselect/ui_character_select_team.h"
#include "src/ui/mainmenu/ui_index.h"
#include "tests/src/app/layout_screen_picture.h"
#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace character_select_picture {

namespace button = Input::button;

class CharacterSelectPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        LayoutScreenPicture::SetUp();
        TaskManager::Init();
    }

    // The screen kills its stage background's task when it goes; the task goes before the
    // game and its heap do.
    void TearDown() override {
        if (world_.Game() != nullptr) {
            world_.Game()->KillAllGameObjects();
            world_.Game()->RemoveKilledObjects();
        }
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        LayoutScreenPicture::TearDown();
    }

    // One person and `computers` computers for the blob game in free play.
    void SetPlayers(uint32_t count, int8_t playContext, int32_t gameKind = 0) {
        GameState::MatchSettings settings = *GetGameState();
        settings.playContext = playContext;
        settings.gameKind = gameKind;
        settings.link = 0;
        settings.localPlayerIndex = 0;
        settings.playerCount = static_cast<uint8_t>(count);
        SetMatchSettings(&settings);
        SetPlayerCount(count);
        const uint8_t characters[] = {0, 3, 2, 24};
        for (uint32_t i = 0; i < count; ++i) {
            GameState::PlayerSetup setup = *GetPlayerSetup(&i);
            setup.control = static_cast<uint16_t>(i == 0 ? 0 : (i + 1) << 3);
            setup.characterId = characters[i % 4];
            SetPlayerSetup(&i, &setup);
        }
    }

    app::ui::UICharacterSelect* Start() {
        auto* screen = static_cast<app::ui::UICharacterSelect*>(app::ui::UICharacterSelect::Create(&heap_));
        screen->SetInput(&input_);
        screen->SetSound(&sound_);
        world_.Game()->AddGameObject(screen);
        for (int i = 0; i < 6 && screen->GetState() != app::ui::UICharacterSelect::StateSelect; ++i) Frame();
        EXPECT_EQ(screen->GetState(), app::ui::UICharacterSelect::StateSelect);
        return screen;
    }

    // The screen's objects with their sprites and compositions, then the legacy tasks, as a
    // frame of the game step runs them.
    void Frame() {
        modules_.GetFonts()->Update();
        const auto& objects = world_.Game()->GetLayer(app::ui::kCharacterSelectLayer)->GetObjects();
        const rk::game::StepTiming timing{kFrame};
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            rk::game::GameObject* object = objects[i];
            if (object->IsKilled()) continue;
            object->Update(timing, 0);
            for (rk::game::GOComponent* component : object->GetComponentList()) {
                if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                    composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                }
            }
        }
        input_.EndFrame();
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Press(uint32_t mask) {
        input_.Press(0, mask);
        Frames(4);
    }

    std::string DrawAndMatch(const char* golden) {
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }

    app::ui::test::PadInput input_;
    app::ui::test::RecordingSound sound_;
};

// One person and three computers: player 0 decided (its panel shows OK) and its input handed
// on to player 1, whose cursor has moved down a row; the two cursors sit on their cells.
TEST_F(CharacterSelectPicture, FourPanelsWithTheFirstDecided) {
    SetPlayers(4, 0);
    app::ui::UICharacterSelect* screen = Start();
    ASSERT_NE(screen->GetLayoutView(), nullptr) << "the screen draws from its layouts";
    Press(button::kRight);
    Press(button::kDecide);
    Press(button::kDown);
    ASSERT_TRUE(screen->GetGrid()->GetUser(1).active) << "player 1 is chosen for by the first input";
    Frames(20);
    EXPECT_EQ(DrawAndMatch("character_select_four_panels"), "");
}

// Three players in a versus set-up reach the team phase: every row stands in its own column,
// player 0 has decided its team and its input moved player 1 one team to the right.
TEST_F(CharacterSelectPicture, TheTeamPhase) {
    SetPlayers(3, 1);
    app::ui::UICharacterSelect* screen = Start();
    Press(button::kDecide);
    Press(button::kDecide);
    Press(button::kDecide);
    Frames(90);
    ASSERT_EQ(screen->GetState(), app::ui::UICharacterSelect::StateTeamSelect);
    ASSERT_NE(screen->GetTeam(), nullptr);
    Frames(20);
    Press(button::kDecide);
    Press(button::kRight);
    Frames(20);
    EXPECT_EQ(DrawAndMatch("character_select_teams"), "");
}

// One person: the panel and the information area with the name and profile of the character
// under the cursor, moved one cell to the right. (The stage behind the screen needs the
// program's game manager, which this picture has not: the screen's own backdrop shows.)
TEST_F(CharacterSelectPicture, OnePlayerWithTheCharactersProfile) {
    SetPlayers(1, 0);
    app::ui::UICharacterSelect* screen = Start();
    ASSERT_NE(screen->GetStageBackground(), nullptr);
    Press(button::kRight);
    Frames(20);
    EXPECT_EQ(DrawAndMatch("character_select_one_player"), "");
}

// The party game: every panel marks its character's item leaning and names it; the colour
// filter is on for every player but the second, whose panel shows no filter icon.
TEST_F(CharacterSelectPicture, ThePartyGamesLeaningsAndTheFilterIcons) {
    constexpr int32_t kPartyKind = 4;
    ColorUniversalManager* colours = ColorUniversalManager::Create();
    colours->SetSettings(true, 1, 10);
    colours->Refresh();
    SetPlayers(4, 0, kPartyKind);
    app::ui::UICharacterSelect* screen = Start();
    ASSERT_NE(screen->GetLayoutView(), nullptr);
    ColorFilterToggleInput second;
    second.keyPressed[1] = true;
    // The toggle alone, so that the frame draws no filter over the picture.
    ASSERT_TRUE(colours->TestToggleInput(second));
    colours->ApplyToDisplays();
    Frames(20);
    EXPECT_EQ(DrawAndMatch("character_select_party_marks"), "");
    ColorUniversalManager::Destroy();
}

// The layer controllers of an object's sprite that show the layer of that name.
std::vector<rk::ui::LayerController*> LayersNamed(const rk::game::GameObject& object, std::string_view layer) {
    std::vector<rk::ui::LayerController*> found;
    const auto* sprite = static_cast<const rk::ui::GOCSprite*>(object.GetComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite == nullptr) return found;
    for (rk::ui::LayerController* controller : sprite->GetControllers()) {
        if (controller->GetLayer() != nullptr && (layer.empty() || controller->GetLayerHandle().GetLayerName() == layer)) {
            found.push_back(controller);
        }
    }
    return found;
}

class CharacterSelectGridPlace : public CharacterSelectPicture, public ::testing::WithParamInterface<uint32_t> {};

// The grid is drawn between the screen header and the players' panels for every panel layout:
// its cells, and the cursors' tags on a cell of the top row and of the bottom row.
TEST_P(CharacterSelectGridPlace, TheGridLiesBetweenTheHeaderAndThePanels) {
    SetPlayers(GetParam(), 0);
    app::ui::UICharacterSelect* screen = Start();
    Frames(20);
    ASSERT_NE(screen->GetHeader(), nullptr);
    ASSERT_NE(screen->GetHeader()->GetMainLayer(), nullptr);
    Orvanite::Cast* heading = screen->GetHeader()->GetMainLayer()->FindCastDeep("img_heading");
    ASSERT_NE(heading, nullptr);
    const float headerBottom = app_picture::BoxOf(*heading).bottom;
    float panelsTop = 1.0f;
    uint32_t panels = 0;
    for (rk::ui::LayerController* layer : LayersNamed(*screen, "")) {
        for (const char* name : {"img_panel", "img_info"}) {
            if (Orvanite::Cast* panel = layer->FindCastDeep(name); panel != nullptr && !panel->IsHidden()) {
                panelsTop = std::min(panelsTop, app_picture::BoxOf(*panel).top);
                ++panels;
            }
        }
    }
    ASSERT_GT(panels, 0u);
    const std::vector<rk::ui::LayerController*> grids = LayersNamed(*screen->GetGrid(), "chara_icon");
    ASSERT_EQ(grids.size(), 1u);
    rk::ui::LayerController* grid = grids[0];
    auto expectBetween = [&](const char* name) {
        Orvanite::Cast* cast = grid->FindCastDeep(name);
        ASSERT_NE(cast, nullptr) << name;
        const app_picture::DrawnBox box = app_picture::BoxOf(*cast);
        EXPECT_GE(box.top, headerBottom) << name << " under the header";
        EXPECT_LE(box.bottom, panelsTop) << name << " over the panels";
    };
    for (uint32_t cell = 0; cell < app::ui::UICharacterSelectIcon::kCellCount; ++cell) {
        char name[16];
        std::snprintf(name, sizeof(name), "group_%02u", cell);
        expectBetween(name);
    }
    constexpr uint32_t kCursors = 8;
    for (const char* cell : {"icon_00", "icon_39"}) {
        const auto& place = grid->FindCastDeep(cell)->GetTransform().position;
        for (uint32_t cursor = 1; cursor <= kCursors; ++cursor) {
            char name[32];
            std::snprintf(name, sizeof(name), "cursor_chara_sel_%02u", cursor);
            ASSERT_TRUE(grid->SetCastPosition(name, {place[0], place[1], place[2]}));
            std::snprintf(name, sizeof(name), "sel_pl_%02u", cursor);
            SCOPED_TRACE(cell);
            expectBetween(name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PanelLayouts, CharacterSelectGridPlace, ::testing::Values(1u, 2u, 4u));

// Unlock data over an empty main record: nothing unlocked until the test says so.
class EmptyUnlockData {
public:
    EmptyUnlockData() : record_(std::make_unique<SaveMainBlock>()) {
        std::memset(record_.get(), 0, sizeof(SaveMainBlock));
        app::game::UnlockDataManager::Create()->SetSaveRecord(record_.get());
    }
    // A bit unlocked before the first load would be read over by it.
    static void Unlock(uint32_t bit) {
        app::game::UnlockDataManager* manager = app::game::UnlockDataManager::GetInstance();
        manager->Load(false);
        manager->Unlock(bit);
    }
    ~EmptyUnlockData() { app::game::UnlockDataManager::Destroy(); }
    EmptyUnlockData(const EmptyUnlockData&) = delete;
    EmptyUnlockData& operator=(const EmptyUnlockData&) = delete;

private:
    std::unique_ptr<SaveMainBlock> record_;
};

constexpr uint32_t kSecondLookUnlockBit = 71;
// The characters won in play, among them the one with the second look.
constexpr uint32_t kFirstWonBit = 6;
constexpr uint32_t kLastWonBit = 11;
constexpr uint32_t kSecondLookCell = 21;

// The crop index of every cell's emblem on the grid's layer; -1 for a cell without one.
std::vector<int32_t> GridCrops(const app::ui::UICharacterSelect& screen) {
    std::vector<int32_t> crops(app::ui::UICharacterSelectIcon::kCellCount, -1);
    const auto* sprite = static_cast<const rk::ui::GOCSprite*>(screen.GetGrid()->GetComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite == nullptr) return crops;
    for (const rk::ui::LayerController* controller : sprite->GetControllers()) {
        if (controller->GetLayerHandle().GetLayerName() != "chara_icon" || controller->GetLayer() == nullptr) continue;
        for (uint32_t cell = 0; cell < crops.size(); ++cell) {
            const std::string name = (cell < 10 ? "chara_0" : "chara_") + std::to_string(cell);
            if (const Orvanite::Cast* cast = controller->GetLayer()->FindCast(name)) crops[cell] = cast->GetCropIndex(0);
        }
    }
    return crops;
}

// Picture ids: the characters up to 24 show their own, character 25 its first look (25) or
// its second (26), and the characters from 26 on the one after their id.
std::vector<int32_t> ExpectedPictures(bool secondLook) {
    std::vector<int32_t> pictures;
    for (const uint8_t id : app::ui::UICharacterSelectIcon::kCells) {
        pictures.push_back(id < 25 ? id : id == 25 ? (secondLook ? 26 : 25) : id + 1);
    }
    return pictures;
}

// Every cell crops its emblem sheet by picture id; with every character won, the character of
// cell 21 shows its veiled second look (the dark disc with the grey diamond, third row, sixth
// column) until its own unlock.
TEST_F(CharacterSelectPicture, EachCellShowsItsCharactersPictureAndTheVeiledLookBeforeItsUnlock) {
    const EmptyUnlockData unlocks;
    for (uint32_t bit = kFirstWonBit; bit <= kLastWonBit; ++bit) EmptyUnlockData::Unlock(bit);
    SetPlayers(1, 0);
    app::ui::UICharacterSelect* screen = Start();
    ASSERT_EQ(app::ui::UICharacterSelectIcon::kCells[kSecondLookCell], 25);
    EXPECT_EQ(GridCrops(*screen), ExpectedPictures(true));
    Frames(20);
    EXPECT_EQ(DrawAndMatch("character_select_veiled_picture"), "");
}

TEST_F(CharacterSelectPicture, TheUnlockedSecondLookCharacterShowsItsOwnPicture) {
    const EmptyUnlockData unlocks;
    EmptyUnlockData::Unlock(kSecondLookUnlockBit);
    SetPlayers(1, 0);
    app::ui::UICharacterSelect* screen = Start();
    EXPECT_EQ(GridCrops(*screen), ExpectedPictures(false));
}

}  // namespace character_select_picture
