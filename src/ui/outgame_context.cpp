#include "src/ui/outgame_context.h"

#include <atomic>

#include "src/graphic/graphic.h"

namespace app::ui {
namespace {

// The context of code that runs with none installed.
OutgameContext& UninstalledOutgameContext() {
    static OutgameContext context;
    return context;
}

std::atomic<OutgameContext*> g_installedOutgameContext{nullptr};
thread_local ScreenSet* t_installedScreenSet = nullptr;

}  // namespace

OutgameContext& OutgameContext::Current() {
    OutgameContext* installed = g_installedOutgameContext.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : UninstalledOutgameContext();
}

ScreenSet& OutgameContext::CurrentScreens() {
    return t_installedScreenSet != nullptr ? *t_installedScreenSet : Current().screens;
}

::Graphic* OutgameContext::CurrentGraphic() {
    ::Graphic* graphic = Current().graphic;
    return graphic != nullptr ? graphic : ::Graphic::GetInstance();
}

OutgameContextScope::OutgameContextScope(OutgameContext* context)
    : previous_(g_installedOutgameContext.exchange(context, std::memory_order_acq_rel)) {}

OutgameContextScope::~OutgameContextScope() { g_installedOutgameContext.store(previous_, std::memory_order_release); }

ScreenSetScope::ScreenSetScope(ScreenSet* screens) : previous_(t_installedScreenSet) { t_installedScreenSet = screens; }

ScreenSetScope::~ScreenSetScope() { t_installedScreenSet = previous_; }

}  // namespace app::ui
