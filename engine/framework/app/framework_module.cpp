#include "engine/framework/app/framework_module.h"

namespace rk::fw {

ModuleList::ModuleList(qel::fnd::IAllocator* allocator)
    : allocator_(allocator), modules_(allocator) {
    (void)modules_.Reserve(kRoom);
}

ModuleList::~ModuleList() {
    for (uint64_t i = modules_.Count(); i > 0; --i) {
        modules_[i - 1]->Release();
    }
}

FrameworkModule* ModuleList::AddModule(const ModuleTypeRecord& type) {
    if (type.create == nullptr) {
        return nullptr;
    }
    FrameworkModule* module = type.create(allocator_);
    if (module == nullptr) {
        return nullptr;
    }
    module->AddRef();
    module->SetTypeRecord(&type);
    if (!modules_.PushBack(module)) {
        module->Release();
        return nullptr;
    }
    return module;
}

void ModuleList::MoveTo(qel::ut::Array<FrameworkModule*>& target) {
    uint64_t moved = 0;
    while (moved < modules_.Count() && target.PushBack(modules_[moved])) {
        ++moved;
    }
    // What could not be moved stays here and is released with the list.
    for (uint64_t i = 0; i < moved; ++i) {
        modules_.RemoveAt(0);
    }
}

}  // namespace rk::fw
