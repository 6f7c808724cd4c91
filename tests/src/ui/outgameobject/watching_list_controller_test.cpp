// The watching list apart from its layout: start opens and closes it while play runs, never
// while the pause menu is open, and the match's hide request closes a shown list.
#include "src/ui/outgameobject/watching_list_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/collision/ui_game_world.h"

namespace Game {
namespace {

using Disp = app::ui::SpectatorListDisp;

class FakeMatch final : public SpectatorListPort {
public:
    [[nodiscard]] bool IsMatchOpen() const override { return open; }
    [[nodiscard]] bool IsPlaying() const override { return playing; }
    [[nodiscard]] uint32_t ReadRepeatButtons() override {
        const uint32_t read = buttons;
        buttons = 0;
        return read;
    }
    bool ReadSpectators(app::ui::SpectatorListView* view) const override {
        if (!online) return false;
        view->entries.clear();
        for (size_t at = 0; at < names.size(); ++at) view->entries.push_back({static_cast<int32_t>(2 + at), names[at]});
        return true;
    }
    [[nodiscard]] bool IsMatchSoundEnabled() const override { return sound; }
    void PlaySystemSound(uint32_t id) override { sounds.push_back(id); }

    bool open = true;
    bool playing = true;
    bool online = true;
    bool sound = true;
    uint32_t buttons = 0;
    std::vector<std::string> names = {"Ada", "Kai"};
    std::vector<uint32_t> sounds;
};

class SpectatorListControllerTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        if (HasFatalFailure()) return;
        list_ = static_cast<SpectatorListController*>(SpectatorListController::Create(&heap_));
        list_->SetPort(&match_);
        game_->AddGameObject(list_);
        ASSERT_NE(list_->GetDisplay(), nullptr);
    }
    void Frame(uint32_t buttons = 0) {
        match_.buttons = buttons;
        list_->Update(rk::game::StepTiming{1.0f / 60.0f}, 0);
    }

    FakeMatch match_;
    SpectatorListController* list_ = nullptr;
};

TEST_F(SpectatorListControllerTest, StartOpensAndClosesTheListWithItsSounds) {
    Frame(SpectatorListController::kStartButton);
    EXPECT_TRUE(list_->IsShown());
    EXPECT_EQ(list_->GetDisplay()->GetState(), Disp::kStateIn) << "the list only starts to come in";
    EXPECT_EQ(list_->GetDisplay()->GetRowName(0), "Ada");
    EXPECT_EQ(list_->GetDisplay()->GetRowName(1), "Kai");
    EXPECT_EQ(list_->GetDisplay()->GetHelpKey(), Disp::kInGameHelpKey);
    Frame();
    EXPECT_EQ(list_->GetDisplay()->GetState(), Disp::kStateShown);
    Frame(SpectatorListController::kStartButton);
    EXPECT_FALSE(list_->IsShown());
    Frame();
    EXPECT_EQ(list_->GetDisplay()->GetState(), Disp::kStateHidden);
    EXPECT_EQ(match_.sounds, (std::vector<uint32_t>{1, 2}));
}

TEST_F(SpectatorListControllerTest, NothingHappensWhileThePauseMenuIsOpenOrWithoutSound) {
    match_.open = false;
    Frame(SpectatorListController::kStartButton);
    EXPECT_FALSE(list_->IsShown());
    EXPECT_EQ(list_->GetDisplay()->GetState(), Disp::kStateHidden);
    match_.open = true;
    match_.sound = false;
    Frame(SpectatorListController::kStartButton);
    EXPECT_TRUE(list_->IsShown());
    EXPECT_TRUE(match_.sounds.empty());
}

// Once play stops, the hide request closes a shown list; a request while play runs waits.
TEST_F(SpectatorListControllerTest, TheHideRequestClosesAShownListWhenPlayStops) {
    Frame(SpectatorListController::kStartButton);
    Frame();
    list_->RequestHide();
    Frame();
    EXPECT_TRUE(list_->IsShown());
    EXPECT_TRUE(list_->IsHideRequested());
    match_.playing = false;
    Frame();
    EXPECT_FALSE(list_->IsShown());
    EXPECT_FALSE(list_->IsHideRequested());
    EXPECT_EQ(list_->GetDisplay()->GetState(), Disp::kStateOut);
    list_->RequestHide();
    Frame();
    EXPECT_FALSE(list_->IsHideRequested());
}

}  // namespace
}  // namespace Game
