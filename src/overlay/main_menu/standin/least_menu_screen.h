#pragma once
#include <cstdint>

#include "src/overlay/main_menu/main_menu_seq.h"

namespace OutGameStandins {

// A menu screen of a subsystem not built yet: it keeps its screen id and set-up and may be
// left at once. It runs no screen states, so it never changes the scene by itself.
class LeastMenuScreen final : public CommonMenuTask {
public:
    LeastMenuScreen(TaskBase* parent, uint32_t screenId, const MenuScreenSetup& setup)
        : CommonMenuTask(parent), screenId_(screenId), setup_(setup) {}
    void Update() override {}
    [[nodiscard]] bool CanLeave() override { return true; }
    [[nodiscard]] uint32_t GetScreenId() const { return screenId_; }
    [[nodiscard]] const MenuScreenSetup& GetSetup() const { return setup_; }

private:
    uint32_t screenId_;
    MenuScreenSetup setup_;
};

inline CommonMenuTask* CreateLeastMenuScreen(TaskBase* parent, rk::game::GameManager* /*manager*/, uint32_t screenId,
                                             const MenuScreenSetup& setup) {
    return new LeastMenuScreen(parent, screenId, setup);
}

}  // namespace OutGameStandins
