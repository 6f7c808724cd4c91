#pragma once
#include "src/game/scene_sequence.h"

namespace qel::fnd {
class IAllocator;
}
namespace rk::fnd {
class ResourceLoader;
}

namespace app::ui {

// The packages character select holds while it runs: pack files loaded through a resource
// loader of its own, which adopts a pack already resident and lets go of every one it holds
// when released or destroyed.
class CharacterSelectPackages final : public ScenePackageLoader {
public:
    explicit CharacterSelectPackages(qel::fnd::IAllocator* allocator);
    ~CharacterSelectPackages() override;
    CharacterSelectPackages(const CharacterSelectPackages&) = delete;
    CharacterSelectPackages& operator=(const CharacterSelectPackages&) = delete;

    void Queue(const char* packagePath) override;
    [[nodiscard]] bool HasPending() const override;
    void ReleaseAll() override;

private:
    rk::fnd::ResourceLoader* loader_ = nullptr;
};

}  // namespace app::ui
