#include "engine/ui/text/scalable_font_loader.h"

#include <algorithm>

#include "engine/framework/heap/global_new_block.h"
#include "engine/resource/resource/font_manager.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/scalable_font_face.h"

namespace rk::ui {

void* ScalableFontLoader::NewBlockAllocator::Alloc(uint64_t size, int32_t alignment) {
    return alignment > 0 ? fw::TryAllocateGlobalNewBlock(size, static_cast<uint64_t>(alignment)) : nullptr;
}

void ScalableFontLoader::NewBlockAllocator::Free(void* block) { fw::FreeGlobalNewBlock(block); }

ScalableFontLoader::ScalableFontLoader(qel::fnd::IAllocator* allocator, platform::gpu::Device* device)
    : allocator_(allocator != nullptr ? allocator : &newBlocks_), glyphDevice_(std::make_unique<font::GpuGlyphTextureDevice>(device)) {
    font::ScalableFontEngineSetupInfo setup;
    setup.allocator = allocator_;
    engine_ = std::make_unique<font::ScalableFontEngine>(setup, glyphDevice_.get());
    engine_->Initialize();
    registry_ = new (allocator_) font::FontManager(allocator_);
    if (registry_ != nullptr) registry_->AddRef();
}

ScalableFontLoader::~ScalableFontLoader() {
    Stop();
    if (registry_ != nullptr) registry_->Release();
}

void ScalableFontLoader::Start(fnd::ResourceManager& manager) {
    Stop();
    for (fnd::ManagedResource* resource : manager.GetResourceList(fnd::ResScalableFontSet::GetTypeInfo())) {
        OnResourceAdded(resource);
    }
    manager.AddListener(this, fnd::ResScalableFontSet::GetTypeInfo());
    manager_ = &manager;
}

void ScalableFontLoader::Stop() {
    if (manager_ != nullptr) {
        manager_->RemoveListener(this, fnd::ResScalableFontSet::GetTypeInfo());
        manager_ = nullptr;
    }
    while (!fonts_.empty()) Remove(fonts_.back().set);
}

void ScalableFontLoader::Update() {
    for (const Loaded& loaded : fonts_) loaded.font->Update();
}

void ScalableFontLoader::OnResourceAdded(fnd::ManagedResource* resource) {
    if (resource != nullptr && resource->GetTypeInfo() == fnd::ResScalableFontSet::GetTypeInfo()) {
        Add(static_cast<fnd::ResScalableFontSet*>(resource));
    }
}

void ScalableFontLoader::OnResourceRemoved(fnd::ManagedResource* resource) {
    if (resource != nullptr && resource->GetTypeInfo() == fnd::ResScalableFontSet::GetTypeInfo()) {
        Remove(static_cast<const fnd::ResScalableFontSet*>(resource));
    }
}

void ScalableFontLoader::Add(fnd::ResScalableFontSet* set) {
    const bool known = std::any_of(fonts_.begin(), fonts_.end(), [set](const Loaded& loaded) { return loaded.set == set; });
    if (known || registry_ == nullptr || set->GetName() == nullptr) return;
    auto* made = new (allocator_) font::ScalableFont(allocator_, *engine_);
    if (made == nullptr) return;
    made->AddRef();
    made->Setup(font::ScalableFontSetupInfo{set, kSizeCount});
    // A set whose font file does not open has no face: registering it would give texts a font
    // that draws nothing, where the next font of their list could draw them.
    if (made->GetFace() == nullptr || !made->GetFace()->IsOpen()) {
        made->Release();
        return;
    }
    set->AddRef();
    fonts_.push_back({set, made});
    registry_->RegisterFont(set->GetName(), made);
}

void ScalableFontLoader::Remove(const fnd::ResScalableFontSet* set) {
    const auto found =
        std::find_if(fonts_.begin(), fonts_.end(), [set](const Loaded& loaded) { return loaded.set == set; });
    if (found == fonts_.end()) return;
    const Loaded loaded = *found;
    fonts_.erase(found);
    if (registry_ != nullptr && registry_->FindFont(loaded.set->GetName()) == loaded.font) {
        (void)registry_->RemoveFontByName(loaded.set->GetName());
    }
    loaded.font->Release();
    loaded.set->Release();
}

}  // namespace rk::ui
