#include "src/graphic/tarvenol/render_bridge.h"

namespace Tarvenol {
namespace {
RenderBridge* registered = nullptr;
}  // namespace

void SetRenderBridge(RenderBridge* bridge) { registered = bridge; }

RenderBridge* GetRenderBridge() { return registered; }

}  // namespace Tarvenol
