#include "engine/devtools/ui/ui_dev_registration.h"

#include "engine/devtools/tool/registration_lists.h"
#include "engine/devtools/ui/orvanite_project_viewer_page.h"
#include "engine/devtools/ui/ui_collision_debug_view.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::ui {
namespace {

rk::dev::ViewerBase* CreateCollisionView(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) UICollisionDebugView(allocator) : nullptr;
}

panekol::Control* CreateProjectPage() { return new OrvaniteProjectViewerPage(); }

}  // namespace

void RegisterUIDevTools(rk::dev::RegistrationLists* lists) {
    lists->viewers.push_back({UICollisionDebugView::kName, &CreateCollisionView});
    lists->resourcePages.push_back({OrvaniteProjectViewerPage::kDisplayName, &ResOrvaniteProject::GetTypeInfo, &CreateProjectPage});
}

}  // namespace rk::ui
