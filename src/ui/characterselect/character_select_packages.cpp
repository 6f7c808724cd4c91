#include "src/ui/characterselect/character_select_packages.h"

#include "engine/resource/loader/resource_loader.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace app::ui {

CharacterSelectPackages::CharacterSelectPackages(qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) return;
    loader_ = new (allocator) rk::fnd::ResourceLoader(allocator);
    if (loader_ != nullptr) loader_->AddRef();
}

CharacterSelectPackages::~CharacterSelectPackages() {
    if (loader_ != nullptr) loader_->Release();
}

void CharacterSelectPackages::Queue(const char* packagePath) {
    LoadPackfileByName(loader_, packagePath, false);
}

bool CharacterSelectPackages::HasPending() const {
    return loader_ != nullptr && (loader_->GetRequestCount() != 0 || loader_->GetWaitingPackCount() != 0);
}

void CharacterSelectPackages::ReleaseAll() {
    if (loader_ != nullptr) loader_->UnloadAll();
}

}  // namespace app::ui
