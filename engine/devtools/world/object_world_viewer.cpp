#include "engine/devtools/world/object_world_viewer.h"

#include <memory>

#include "engine/resource/resource/res_object_world.h"
#include "engine/render/gfnd/graphics_context.h"

namespace rk::game {

ObjectWorldViewer::ObjectWorldViewer() {
    AddColumn("オブジェクト名", kNameWidth);
    AddColumnClickHandler([this](Control* sender, uint32_t column) { OnColumnClick(sender, column); });
}

void ObjectWorldViewer::OnColumnClick(Control* sender, uint32_t column) {
    auto* list = dynamic_cast<panekol::ListView*>(sender);
    if (list == nullptr) return;
    list->SetItemSorter(std::make_unique<panekol::ListViewColumnSorter>(column));
    list->SetSorting(list->GetSorting() == kDescending ? kAscending : kDescending);
}

void ObjectWorldViewer::Fill(const ResObjectWorld* world) {
    Clear();
    const ObjectWorldObjectList* list = world != nullptr ? world->GetObjectList() : nullptr;
    if (list == nullptr || list->entries == nullptr) return;
    for (uint32_t i = 0; i < list->count; ++i) {
        const ObjectWorldEntry* entry = list->entries[i];
        AddText(entry != nullptr && entry->name != nullptr ? entry->name : "");
    }
}

gfnd::RenderViewInfo* ObjectWorldViewer::GetView(int32_t index) {
    gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance();
    return context != nullptr ? context->GetView(index) : nullptr;
}

}  // namespace rk::game
