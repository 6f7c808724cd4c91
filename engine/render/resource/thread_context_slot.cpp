#include "engine/render/resource/thread_context_slot.h"

namespace rk::vadrel {
namespace {

thread_local ImplGpu::RenderingContextGpu* t_currentContext = nullptr;

}  // namespace

void SetCurrentThreadContext(ImplGpu::RenderingContextGpu* context) { t_currentContext = context; }

ImplGpu::RenderingContextGpu* GetCurrentThreadContext() { return t_currentContext; }

}  // namespace rk::vadrel
