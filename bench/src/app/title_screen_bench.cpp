// The title and the top main menu as the program shows them: their screen objects on the
// layouts of the game image, opened and settled, drawn a frame at a time while their
// layouts' looping animations play.
#include <memory>

#include "bench/src/app/program_screen_frame.h"
#include "src/ui/title/title_object.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace {

// The opening animations have played and the cursor has settled.
constexpr int kOpened = 30;

uint32_t OnePlayer() { return 1; }
bool Offline() { return false; }

// A screen of the title's scene sequence, reached from the title.
class TopScreen : public bench_screen::ProgramScreenFrame {
public:
    TopScreen() : ProgramScreenFrame(Sequence::kFromTitle) {}
};

// The title waiting in its menu.
class TitleScreen final : public TopScreen {
    bool Build(const char** why) override {
        auto* title = static_cast<app::ui::TitleObject*>(app::ui::TitleObject::Create(&heap_));
        if (title == nullptr) {
            *why = "the title could not be made";
            return false;
        }
        title->SetInput(&input_);
        Add(title);
        PlayFrames(kOpened);
        return true;
    }

    app::ui::test::ScriptedInput input_;
};

// The main menu for one offline player with the cursor on the solo panel.
class MainMenuScreen final : public TopScreen {
    bool Build(const char** why) override {
        auto* menu = static_cast<app::ui::ObjMainMenu*>(app::ui::ObjMainMenu::Create(&heap_));
        if (menu == nullptr) {
            *why = "the main menu could not be made";
            return false;
        }
        menu->SetSetup(static_cast<uint16_t>(app::ui::ObjMainMenu::kItemSolo << 8));
        menu->SetEnvironment(app::ui::MenuEnvironment{&OnePlayer, &Offline});
        Add(menu);
        PlayFrames(kOpened);
        if (menu->GetState() != app::ui::ObjMainMenu::State::kSelection) {
            *why = "the main menu did not open";
            return false;
        }
        return true;
    }
};

SCREEN_FRAME_BENCHMARK(TitleScreen, [] { return std::make_unique<TitleScreen>(); });
SCREEN_FRAME_BENCHMARK(TopMenuScreen, [] { return std::make_unique<MainMenuScreen>(); });

}  // namespace
