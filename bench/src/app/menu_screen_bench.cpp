// The UI's screens as the screens build them, drawn by the UI manager on the GL device at
// 1280 x 720: the menu (its buttons' highlight moved down and up by the input layer every half
// second) and a layout screen (a looping layer played on its own, as the menu background
// plays behind the menus).
#include <memory>

#include "bench/src/app/screen_frame.h"
#include "tests/engine/ui/manager/ui_screen_frames.h"

namespace {

template <class Frame>
class UiScreen final : public bench_screen::ScreenFrame {
public:
    bool Prepare(const char** why) override { return frame_.Prepare(why); }
    void Update() override { frame_.Update(); }
    void Evaluate() override { frame_.Evaluate(); }
    void Draw() override { frame_.Draw(); }

private:
    Frame frame_;
};

SCREEN_FRAME_BENCHMARK(UiMenuScreen, [] { return std::make_unique<UiScreen<rk::ui::test::UiMenuScreenFrame>>(); });
SCREEN_FRAME_BENCHMARK(UiLayoutScreen, [] { return std::make_unique<UiScreen<rk::ui::test::UiLayoutScreenFrame>>(); });

}  // namespace
