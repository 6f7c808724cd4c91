#pragma once
#include <array>
#include <memory>

#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/persistent_menu_bg.h"

namespace rk::ui {
class ResOrvaniteProject;
}

namespace app::ui {

// The menu background's texture set: a reference on each background layout project the shared
// menu background draws, held from when the set is made
// until it is deleted, so that the projects and their textures outlive the screens between.
class MenuBgTextureSet final : public PersistentMenuBg {
public:
    static constexpr size_t kProjectCount = MenuBg::kBackgroundCount;

    MenuBgTextureSet();
    ~MenuBgTextureSet() override;
    MenuBgTextureSet(const MenuBgTextureSet&) = delete;
    MenuBgTextureSet& operator=(const MenuBgTextureSet&) = delete;

    // The projects held (null where the image has none).
    [[nodiscard]] const std::array<rk::ui::ResOrvaniteProject*, kProjectCount>& GetProjects() const { return projects_; }

    [[nodiscard]] static std::unique_ptr<PersistentMenuBg> Make();

private:
    std::array<rk::ui::ResOrvaniteProject*, kProjectCount> projects_{};
};

}  // namespace app::ui
