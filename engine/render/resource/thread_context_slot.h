#pragma once

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
}

// The rendering context that drawing code on this thread records into: the immediate
// context on the main thread, a deferred context on a worker while it records. Each
// thread has its own slot; null until the thread sets one.
void SetCurrentThreadContext(ImplGpu::RenderingContextGpu* context);
[[nodiscard]] ImplGpu::RenderingContextGpu* GetCurrentThreadContext();

}  // namespace rk::vadrel
