#include "src/overlay/mydata/menu_bg_texture_set.h"

#include "engine/ui/sprite/res_orvanite_project.h"

namespace app::ui {

MenuBgTextureSet::MenuBgTextureSet() {
    for (uint32_t i = 0; i < kProjectCount; ++i) {
        rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource(MenuBg::GetBackgroundProject(i));
        if (project != nullptr) project->AddRef();
        projects_[i] = project;
    }
}

MenuBgTextureSet::~MenuBgTextureSet() {
    for (rk::ui::ResOrvaniteProject*& project : projects_) {
        if (project != nullptr) project->Release();
        project = nullptr;
    }
}

std::unique_ptr<PersistentMenuBg> MenuBgTextureSet::Make() { return std::make_unique<MenuBgTextureSet>(); }

}  // namespace app::ui
