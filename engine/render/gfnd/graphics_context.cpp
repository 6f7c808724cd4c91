#include "engine/render/gfnd/graphics_context.h"

#include "engine/core/memory/allocator.h"
#include "engine/core/string/basic_string.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/uri/path_util.h"

namespace rk::gfnd {

namespace {

GraphicsContext*& Instance() {
    static GraphicsContext* instance = nullptr;
    return instance;
}

}  // namespace

GraphicsContext* GraphicsContext::Create(qel::fnd::IAllocator* allocator) {
    Destroy();
    void* storage = allocator->Alloc(sizeof(GraphicsContext), alignof(GraphicsContext));
    if (storage == nullptr) {
        return nullptr;
    }
    Instance() = new (storage, allocator, 0) GraphicsContext(allocator);
    return Instance();
}

void GraphicsContext::Destroy() {
    GraphicsContext* previous = Instance();
    Instance() = nullptr;
    if (previous != nullptr) {
        previous->DeleteObject(fnd::kDeleteFree);
    }
}

GraphicsContext* GraphicsContext::GetInstance() { return Instance(); }

GraphicsContext::GraphicsContext(qel::fnd::IAllocator* allocator) noexcept
    : listAllocator_(allocator) {
    defaultView_.SetDefaults();
}

GraphicsContext::~GraphicsContext() {
    views_.clear();
    ReleaseGroupsFrom(0);
}

void GraphicsContext::ReleaseGroupsFrom(uint64_t first) {
    while (groups_.size() > first) {
        RenderableGroup* group = groups_.back();
        groups_.pop_back();
        if (group != nullptr) {
            group->Release();
        }
    }
}

bool GraphicsContext::AddRenderable(Renderable* renderable) {
    const uint8_t index = renderable->GetListIndex();
    if (index >= groups_.size() || groups_[index] == nullptr) {
        return false;
    }
    groups_[index]->Insert(renderable);
    return true;
}

bool GraphicsContext::SetRenderListCount(uint64_t count) {
    ReleaseGroupsFrom(count);
    if (listAllocator_ == nullptr) {
        ReleaseGroupsFrom(0);
        return count == 0;
    }
    groups_.resize(count, nullptr);
    for (uint64_t i = 0; i < count; ++i) {
        RenderableGroup* fresh = RenderableGroup::Create(listAllocator_);
        if (fresh == nullptr) {
            ReleaseGroupsFrom(i);
            return false;
        }
        fresh->AddRef();
        RenderableGroup* old = groups_[i];
        groups_[i] = fresh;
        if (old != nullptr) {
            old->Release();
        }
    }
    return true;
}

RenderableGroup* GraphicsContext::GetRenderList(uint64_t index) const {
    return index < groups_.size() ? groups_[index] : nullptr;
}

void GraphicsContext::SetViewCount(uint64_t count) {
    views_.resize(count);
    for (RenderViewInfo& view : views_) {
        view.SetDefaults();
    }
}

RenderViewInfo* GraphicsContext::GetView(int32_t index) {
    if (index < 0 || static_cast<uint64_t>(index) >= views_.size()) {
        return &defaultView_;
    }
    return &views_[static_cast<uint64_t>(index)];
}

uint32_t GraphicsContext::GetViewValue(int32_t index) const {
    if (index < 0 || static_cast<uint32_t>(index) >= kViewValueCount) {
        return kUnsetValue;
    }
    return viewValues_[index];
}

void GraphicsContext::SetViewValue(int32_t index, uint32_t value) {
    if (index >= 0 && static_cast<uint32_t>(index) < kViewValueCount) {
        viewValues_[index] = value;
    }
}

void GraphicsContext::SetPackName(const char* path) {
    qel::ut::BasicString stem(listAllocator_);
    if (path != nullptr && fnd::GetFileStem(path, &stem)) {
        packName_ = stem.GetCString();
    } else {
        packName_.clear();
    }
}

void GraphicsContext::SetRenderSizeQuery(RenderSizeQuery query, void* owner) {
    renderSizeQuery_ = query;
    renderSizeOwner_ = owner;
}

void GraphicsContext::GetRenderSize(uint32_t* width, uint32_t* height) const {
    *width = 0;
    *height = 0;
    if (renderSizeQuery_ != nullptr) {
        renderSizeQuery_(renderSizeOwner_, width, height);
    }
}

fnd::ManagedResource* GraphicsContext::GetPackfile() const {
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    if (manager == nullptr || packName_.empty()) {
        return nullptr;
    }
    return manager->GetResource(packName_.c_str(), fnd::Packfile::GetTypeInfo());
}

}  // namespace rk::gfnd
