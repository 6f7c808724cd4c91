#pragma once

#include <cstdint>

class ResTex;
class Sprite;
class TaskBase;
namespace rk::fnd {
class Packfile;
class ResourceLoader;
}
namespace rk::gfnd {
class ResTexture;
}

// Resources the out-game screens find by name in the resource manager.
namespace app::ui {

// The loaded pack of that name (its file stem), or null; a probe, not counted as missing.
[[nodiscard]] rk::fnd::Packfile* GetPackfileResource(const char* name);
// Queues the package at that path (without its extension) on the loader, which then holds
// it; synchronous when `wait` is set. Nothing without a loader or a path.
void LoadPackfileByName(rk::fnd::ResourceLoader* loader, const char* path, bool wait);
// The loaded texture of that name, or null (counted as missing by the manager).
[[nodiscard]] rk::gfnd::ResTexture* GetTextureResource(const char* name);
// A legacy texture owned by the task that shows the named texture; empty (no native texture)
// when the name is not loaded, so a screen draws nothing there and goes on.
[[nodiscard]] ResTex* MakeTaskTexture(TaskBase* owner, const char* name);
// A sprite of the task that stretches the whole texture over the 1920 x 1080 virtual screen
// at a draw priority; hidden while the texture is empty, so that a missing picture shows
// nothing instead of a blank quad.
[[nodiscard]] Sprite* MakeScreenSprite(TaskBase* owner, ResTex* texture, uint8_t priority);

}  // namespace app::ui
