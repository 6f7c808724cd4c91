// The in-match menu's window on the game image's layout: which index layer and panels a kind
// gets, the words each panel shows, the panels following the cursor, and the entries a result
// menu refuses once its time is up.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/text/res_text.h"
#include "engine/ui/text/text_app_module.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/pausemenu/pause_menu.h"
#include "tests/src/app/layout_screen_picture.h"

namespace pause_menu_screen {

using Gumo::PauseMenu;
using Gumo::PauseMenuInput;

class PauseMenuScreenTest : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        menu_ = std::make_unique<PauseMenu>(0, world_.Game());
    }

    void TearDown() override {
        menu_.reset();
        LayoutScreenPicture::TearDown();
    }

    // Menu frames, each followed by the window's object as the game step runs it.
    void MenuFrames(int count, const PauseMenuInput& input = {}) {
        for (int i = 0; i < count; ++i) {
            menu_->Update(input);
            objects_.clear();
            if (rk::game::GameObject* object = menu_->GetScreen().GetObject()) objects_.push_back(object);
            Frames(1);
        }
    }

    [[nodiscard]] std::string PanelName(uint32_t index) const {
        const rk::ui::LayerController* panel = menu_->GetScreen().GetPanel(index);
        return panel != nullptr && panel->GetLayer() != nullptr ? std::string(panel->GetLayer()->GetName()) : "";
    }

    [[nodiscard]] std::string PanelKey(uint32_t index) const {
        rk::game::GameObject* object = menu_->GetScreen().GetObject();
        rk::ui::UITextElement* text = FindSceneTextElement(object, PanelName(index), "sysf_font_on");
        return text != nullptr ? text->GetTextObject().GetKey() : "(none)";
    }

    std::unique_ptr<PauseMenu> menu_;
};

// Pause menus and result menus of several kinds: the index layer of the entry count, a copy of
// the panel per entry (the replay entry on its own panel) and each entry's words.
TEST_F(PauseMenuScreenTest, EachKindListsItsEntriesOnPanelsWithTheirWords) {
    struct Case {
        uint32_t kind;
        const char* index;
        std::vector<std::string> panels;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {0, "pause_index_2", {"pause_panel_0", "pause_panel_1"}, {"pause_common05", "pause_common02"}},
        {1, "pause_index_4", {"pause_panel_0", "pause_panel_1", "pause_panel_2", "pause_panel_3"},
         {"pause_common05", "pause_common00", "pause_common01", "pause_common02"}},
        {23, "pause_index_3", {"pause_panel_0", "pause_panel_1", "replay_panel"},
         {"pause_common05_end", "pause_common02", "pause_common04"}},
    };
    for (const Case& c : cases) {
        menu_->OnPlayerPause(0, c.kind, false);
        MenuFrames(2);
        const rk::ui::LayerController* index = menu_->GetScreen().GetIndexLayer();
        ASSERT_NE(index, nullptr) << c.kind;
        EXPECT_EQ(index->GetLayer()->GetName(), c.index);
        for (uint32_t i = 0; i < c.panels.size(); ++i) {
            EXPECT_EQ(PanelName(i), c.panels[i]) << c.kind << " panel " << i;
            EXPECT_EQ(PanelKey(i), c.keys[i]) << c.kind << " panel " << i;
        }
        EXPECT_EQ(menu_->GetScreen().GetPanel(static_cast<uint32_t>(c.panels.size())), nullptr);
        menu_->Close();
        EXPECT_EQ(menu_->GetScreen().GetObject(), nullptr) << "closing takes the window away";
    }
}

// The versus match's pause menu in the player's words: each entry says what taking it does
// (the second starts the match again from its first game, the win counts cleared).
TEST_F(PauseMenuScreenTest, TheVersusPauseMenuSaysWhatEachEntryDoes) {
    constexpr uint32_t kVersusPauseKind = 24;
    const std::u16string words[] = {u"Continue", u"Restart", u"Retry", u"Change the rules", u"Quit"};
    menu_->OnPlayerPause(0, kVersusPauseKind, false);
    MenuFrames(2);
    for (uint32_t i = 0; i < std::size(words); ++i) {
        const rk::ui::TextEntry* text = rk::ui::FindTextProject(PanelKey(i));
        ASSERT_NE(text, nullptr) << "panel " << i << ": " << PanelKey(i);
        EXPECT_TRUE(text->text == words[i]) << "panel " << i << ": " << PanelKey(i);
    }
}

// The lit panel follows the cursor; the panel left goes dark.
TEST_F(PauseMenuScreenTest, ThePanelsFollowTheCursor) {
    menu_->OnPlayerPause(0, 1, false);
    MenuFrames(PauseMenu::kFirstInputFrame + 12);
    EXPECT_TRUE(menu_->GetScreen().GetPanel(0)->IsCurrentAnimation("loop_on"));
    EXPECT_TRUE(menu_->GetScreen().GetPanel(1)->IsCurrentAnimation("loop_off"));
    PauseMenuInput down;
    down.newlyPressed = PauseMenuInput::kDown;
    down.pressedOrRepeated = PauseMenuInput::kDown;
    MenuFrames(1, down);
    ASSERT_EQ(menu_->GetCursor(), 1);
    EXPECT_TRUE(menu_->GetScreen().GetPanel(0)->IsCurrentAnimation("off"));
    EXPECT_TRUE(menu_->GetScreen().GetPanel(1)->IsCurrentAnimation("on"));
    MenuFrames(12);
    EXPECT_TRUE(menu_->GetScreen().GetPanel(1)->IsCurrentAnimation("loop_on"));
}

// A result menu with thirty seconds: the seconds count down in two digits, and once the time is
// up the entry that asks for another game fades and refuses while the others stay.
TEST_F(PauseMenuScreenTest, AResultMenuShowsItsSecondsAndFadesTheRematchOnceTimeIsUp) {
    constexpr uint32_t kCountdownKind = 41;
    menu_->OnPlayerPause(0, kCountdownKind, false);
    MenuFrames(PauseMenu::kFramesPerCountdownTick * 21 + 2);
    const rk::ui::LayerController* time = nullptr;
    for (rk::game::GOComponent* component : menu_->GetScreen().GetObject()->GetComponentList()) {
        if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) time = sprite->GetLayerController(2);
    }
    ASSERT_NE(time, nullptr);
    ASSERT_EQ(menu_->GetSecondsLeft(), 9);
    EXPECT_TRUE(time->FindCastDeep("time_number0")->IsHidden()) << "no tens digit below ten seconds";
    EXPECT_EQ(time->FindCastDeep("time_number1")->GetCropIndex(0), 9);
    MenuFrames(PauseMenu::kFramesPerCountdownTick * 10 + 2);
    ASSERT_TRUE(menu_->IsCountdownExpired());
    MenuFrames(12);
    EXPECT_TRUE(menu_->GetScreen().GetPanel(0)->IsCurrentAnimation("loop_on2"));
    EXPECT_TRUE(menu_->GetScreen().GetPanel(1)->IsCurrentAnimation("loop_off"));
}

// Opened over a running match, the menu dims the match without hiding it (the result menu less
// than the pause menu, its result still to be read), and its window keeps the 12-pixel corners
// of its picture however large the window is.
TEST_F(PauseMenuScreenTest, TheMenuDimsTheMatchBehindAWindowWithItsCornersAsDrawn) {
    struct Case {
        uint32_t kind;
        float fewestAlpha;
        float mostAlpha;
    };
    constexpr float kCorner = 12.0f;
    const Case cases[] = {{1, 0.4f, 0.8f}, {23, 0.1f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        menu_->OnPlayerPause(0, c.kind, false);
        MenuFrames(PauseMenu::kFirstInputFrame + 12);
        const rk::ui::LayerController* index = menu_->GetScreen().GetIndexLayer();
        ASSERT_NE(index, nullptr);
        Orvanite::Cast* dim = index->GetLayer()->FindCast("dim");
        Orvanite::Cast* window = index->GetLayer()->FindCast("win");
        ASSERT_NE(dim, nullptr);
        ASSERT_NE(window, nullptr);
        const float alpha = static_cast<float>(dim->GetTransform().worldColor >> 24) / 255.0f;
        EXPECT_GE(alpha, c.fewestAlpha);
        EXPECT_LE(alpha, c.mostAlpha);
        ASSERT_EQ(window->GetKind(), Orvanite::kCastKindSlice);
        const std::vector<Orvanite::DrawRecord>& cells = window->GetDrawRecords();
        ASSERT_EQ(cells.size(), 9u);
        for (const size_t corner : {size_t{0}, size_t{2}, size_t{6}, size_t{8}}) {
            const auto& quad = cells[corner].corners;
            EXPECT_NEAR(std::fabs(quad[2][0] - quad[0][0]), kCorner, 0.01f) << "corner " << corner;
            EXPECT_NEAR(std::fabs(quad[0][1] - quad[1][1]), kCorner, 0.01f) << "corner " << corner;
        }
        EXPECT_GT(std::fabs(cells[4].corners[2][0] - cells[4].corners[0][0]), 10.0f * kCorner) << "the middle stretches";
        menu_->Close();
    }
}

}  // namespace pause_menu_screen
