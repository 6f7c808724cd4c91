// Character select as the program shows it for one person and three computers: the screen on
// its layouts in the game image, player 0 decided and its input handed on to player 1, whose
// cursor has moved; drawn a frame at a time while the cursors and panels animate.
#include <memory>

#include "bench/src/app/program_screen_frame.h"
#include "src/ui/characterselect/ui_character_select.h"
#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace {

namespace button = Input::button;

constexpr uint32_t kPlayers = 4;
constexpr int kFramesToOpen = 6;
constexpr int kFramesPerPress = 4;
constexpr int kFramesToSettle = 20;

class CharacterSelectScreen final : public bench_screen::ProgramScreenFrame {
public:
    CharacterSelectScreen() { objectPhase_ = 0; }
    // The screen kills its stage background's task when it goes; the task goes before the
    // game and its heap do.
    ~CharacterSelectScreen() override {
        if (!built_) return;
        world_.Game()->KillAllGameObjects();
        world_.Game()->RemoveKilledObjects();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    CharacterSelectScreen(const CharacterSelectScreen&) = delete;
    CharacterSelectScreen& operator=(const CharacterSelectScreen&) = delete;

private:
    bool Build(const char** why) override {
        SeatPlayers();
        auto* screen = static_cast<app::ui::UICharacterSelect*>(app::ui::UICharacterSelect::Create(&heap_));
        if (screen == nullptr) {
            *why = "the screen could not be made";
            return false;
        }
        screen->SetInput(&input_);
        screen->SetSound(&sound_);
        world_.Game()->AddGameObject(screen);
        built_ = true;
        for (int i = 0; i < kFramesToOpen && screen->GetState() != app::ui::UICharacterSelect::StateSelect; ++i) {
            PlayFrames(1);
        }
        if (screen->GetState() != app::ui::UICharacterSelect::StateSelect || screen->GetLayoutView() == nullptr) {
            *why = "the screen did not open on its layouts";
            return false;
        }
        for (const uint32_t press : {button::kRight, button::kDecide, button::kDown}) {
            input_.Press(0, press);
            PlayFrames(kFramesPerPress);
        }
        PlayFrames(kFramesToSettle);
        return true;
    }

    void ObjectsUpdated() override { input_.EndFrame(); }

    // One person and three computers for the blob game in free play.
    static void SeatPlayers() {
        GameState::MatchSettings settings = *GetGameState();
        settings.playContext = 0;
        settings.gameKind = 0;
        settings.link = 0;
        settings.localPlayerIndex = 0;
        settings.playerCount = kPlayers;
        SetMatchSettings(&settings);
        SetPlayerCount(kPlayers);
        const uint8_t characters[kPlayers] = {0, 3, 2, 24};
        for (uint32_t i = 0; i < kPlayers; ++i) {
            GameState::PlayerSetup setup = *GetPlayerSetup(&i);
            setup.control = static_cast<uint16_t>(i == 0 ? 0 : (i + 1) << 3);
            setup.characterId = characters[i];
            SetPlayerSetup(&i, &setup);
        }
    }

    app::ui::test::PadInput input_;
    app::ui::test::RecordingSound sound_;
    bool built_ = false;
};

SCREEN_FRAME_BENCHMARK(CharacterSelectScreen, [] { return std::make_unique<CharacterSelectScreen>(); });

}  // namespace
