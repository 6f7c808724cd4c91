#include "engine/core/dev/viewer_base.h"

#include <algorithm>

namespace rk::dev {

namespace {

ViewerManager*& Instance() {
    static ViewerManager* manager = nullptr;
    return manager;
}

}  // namespace

const uint8_t ViewerBase::ClassRecord = 0;

ViewerContext* FindContextByClass(ViewerContext* const* contexts, uint64_t count, const void* classRecord) {
    for (uint64_t i = 0; i < count; ++i) {
        if (contexts[i] != nullptr && contexts[i]->GetClassRecord() == classRecord) {
            return contexts[i];
        }
    }
    return nullptr;
}

ViewerManager* ViewerManager::GetInstance() { return Instance(); }

void ViewerManager::SetInstance(ViewerManager* manager) { Instance() = manager; }

void ViewerManager::RemoveContext(ViewerContext* context) {
    contexts_.erase(std::remove(contexts_.begin(), contexts_.end(), context), contexts_.end());
}

ViewerContext* ViewerManager::FindContext(const void* classRecord) const {
    return FindContextByClass(contexts_.data(), contexts_.size(), classRecord);
}

ViewerContext* FindViewerContext(const void* classRecord) {
    ViewerManager* manager = ViewerManager::GetInstance();
    return manager != nullptr ? manager->FindContext(classRecord) : nullptr;
}

ViewerBase::ViewerBase(qel::fnd::IAllocator* allocator) noexcept
    : ReferencedObject(allocator), manager_(ViewerManager::GetInstance()) {}

ViewerBase::~ViewerBase() = default;

ViewerContext* ViewerBase::GetContext(const void* classRecord) const {
    return manager_ != nullptr ? manager_->FindContext(classRecord) : nullptr;
}

}  // namespace rk::dev
