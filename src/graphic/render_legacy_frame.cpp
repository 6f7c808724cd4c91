#include "src/graphic/render_legacy_frame.h"

#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/system/loading_driver.h"

namespace app::game {

void RenderLegacyFrame(bool skipDraw, void* context) {
    Graphic* graphic = Graphic::GetInstance();
    const bool loading = LoadingDriver::IsActive();
    if (!loading && !skipDraw) {
        if (graphic != nullptr) graphic->BeginFrame();
        DrawList::RenderScreen(0, context);
        return;
    }
    if (!loading || graphic == nullptr) return;
    graphic->BeginFrame();
    graphic->SetMainDisplay(0, 1);
    DualScreen::RequestScreen(0);
    LoadingDriver::Draw();
}

}  // namespace app::game
