#include "engine/resource/dev/resource_browser_view.h"

#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/virtual_archive.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

namespace {

// Archives hold archives; a malformed one must not send the walk round for ever.
constexpr uint32_t kMaxNesting = 64;

}  // namespace

bool ResourceBrowserView::Accepts(const ManagedResource* resource) const {
    return resource != nullptr && resource->GetTypeInfo() == type_;
}

void ResourceBrowserView::AddResource(ManagedResource* resource, ManagedResource* parent) {
    AddAt(resource, parent, 0);
}

void ResourceBrowserView::AddAt(ManagedResource* resource, ManagedResource* parent, uint32_t depth) {
    if (resource == nullptr) {
        return;
    }
    if (Accepts(resource)) {
        if (list_ != nullptr) list_->AddResource(resource, parent);
        if (detail_ != nullptr) detail_->AddResource(resource, parent);
        return;
    }
    AddContents(resource, depth);
}

void ResourceBrowserView::AddContents(ManagedResource* container, uint32_t depth) {
    if (depth >= kMaxNesting) {
        return;
    }
    if (container->GetTypeInfo() == Packfile::GetTypeInfo()) {
        auto* pack = static_cast<Packfile*>(container);
        for (uint32_t i = 0; i < pack->GetContainedResourceCount(); ++i) {
            AddAt(pack->GetContainedResource(i), pack, depth + 1);
        }
    } else if (container->GetTypeInfo() == VirtualArchive::GetTypeInfo()) {
        auto* archive = static_cast<VirtualArchive*>(container);
        for (uint32_t i = 0; i < archive->GetTotalResourceCount(); ++i) {
            AddAt(archive->GetResourceAt(i), archive, depth + 1);
        }
    }
}

void ResourceBrowserView::AddChildren(ManagedResource* resource) { AddResource(resource, nullptr); }

void ResourceBrowserView::Clear() {
    if (list_ != nullptr) list_->Clear();
    if (detail_ != nullptr) detail_->Clear();
}

void ResourceBrowserView::Select(ManagedResource* resource) {
    if (list_ != nullptr) list_->Select(resource);
    if (detail_ != nullptr) detail_->Select(resource);
}

void ResourceBrowserView::Refresh() {
    if (list_ != nullptr) list_->Refresh();
    if (detail_ != nullptr) detail_->Refresh();
}

}  // namespace rk::fnd
