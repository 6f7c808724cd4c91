#pragma once
#include "src/game/scene_sequence.h"

namespace app_test {

// Scene packages that load at once, for tests that run the scene sequence without files.
class NoScenePackages final : public ScenePackageLoader {
public:
    void Queue(const char* /*path*/) override {}
    [[nodiscard]] bool HasPending() const override { return false; }
    void ReleaseAll() override {}
};

}  // namespace app_test
