#include "engine/devtools/resource/resource_browser_view.h"

#include "engine/resource/resource/managed_resource.h"

namespace rk::dev {

ResourceBrowserView::ResourceBrowserView(PageFactory factory) : factory_(std::move(factory)) {
    types_.AddSelectionHandler([this](panekol::ListView*, panekol::ListViewItem* item) { OnTypeSelected(item); });
}

void ResourceBrowserView::AddType(const fnd::ResourceTypeInfo* type, const char* name) {
    panekol::ListViewItem* row = types_.AddText(name != nullptr ? name : "");
    row->userData = const_cast<fnd::ResourceTypeInfo*>(type);
}

void ResourceBrowserView::OnTypeSelected(panekol::ListViewItem* item) {
    page_.reset();
    if (item == nullptr || !factory_) return;
    page_ = factory_(static_cast<const fnd::ResourceTypeInfo*>(item->userData));
    if (page_ == nullptr) return;
    page_->SetPackfileColumnVisible(packfileColumn_);
    if (toolTip_ != nullptr) page_->SetToolTip(toolTip_);
}

void ResourceBrowserView::ShowResource(fnd::ManagedResource* resource) {
    const fnd::ResourceTypeInfo* type = resource != nullptr ? resource->GetTypeInfo() : nullptr;
    for (uint64_t i = 0; i < types_.GetItemCount(); ++i) {
        panekol::ListViewItem* row = types_.GetItem(i);
        if (row->userData != type || type == nullptr) continue;
        types_.SetSelectedItem(i);
        break;
    }
    if (page_ != nullptr) page_->ShowResource(resource);
}

void ResourceBrowserView::SetToolTip(panekol::ToolTip* toolTip) {
    toolTip_ = toolTip;
    if (page_ != nullptr) page_->SetToolTip(toolTip);
}

void ResourceBrowserView::SetPackfileColumnVisible(uint8_t visible) {
    packfileColumn_ = visible;
    if (page_ != nullptr) page_->SetPackfileColumnVisible(visible);
}

}  // namespace rk::dev
