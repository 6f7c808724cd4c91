#include "engine/resource/resource/font_manager.h"

#include <cstring>

#include "engine/resource/loader/resource_loader.h"
#include "engine/resource/resource/bitmap_font.h"
#include "engine/resource/resource/res_bitmap_font.h"
#include "engine/resource/resource/res_optical_kerning.h"
#include "engine/resource/resource/res_scalable_font_set.h"

namespace rk::font {
namespace {

template <class T, class... Args>
T* MakeHeld(qel::fnd::IAllocator* allocator, Args&&... args) {
    T* object = new (allocator) T(allocator, args...);
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

FontResourceListener::FontResourceListener(qel::fnd::IAllocator* allocator, FontManager* manager)
    : fnd::ReferencedObject(allocator), manager_(manager), sets_(allocator), kernings_(allocator) {
    (void)sets_.Reserve(FontManager::kTableRoom);
    if (fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance()) {
        manager->AddListener(this, fnd::ResBitmapFont::GetTypeInfo());
        manager->AddListener(this, fnd::ResScalableFontSet::GetTypeInfo());
        manager->AddListener(this, fnd::ResOpticalKerning::GetTypeInfo());
    }
}

FontResourceListener::~FontResourceListener() {
    if (fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance()) {
        manager->RemoveListener(this, fnd::ResBitmapFont::GetTypeInfo());
        manager->RemoveListener(this, fnd::ResScalableFontSet::GetTypeInfo());
        manager->RemoveListener(this, fnd::ResOpticalKerning::GetTypeInfo());
    }
}

void FontResourceListener::OnResourceAdded(fnd::ManagedResource* resource) {
    const fnd::ResourceTypeInfo* type = resource != nullptr ? resource->GetTypeInfo() : nullptr;
    if (type == fnd::ResBitmapFont::GetTypeInfo()) {
        auto* font = new (manager_->GetManagerAllocator()) BitmapFont(manager_->GetManagerAllocator());
        if (font == nullptr) {
            return;
        }
        font->AddRef();
        // Registered also when its textures are not resolved yet: it then reports not ready.
        (void)font->SetResource(static_cast<fnd::ResBitmapFont*>(resource));
        manager_->RegisterFont(resource->GetName(), font);
        font->Release();
    } else if (type == fnd::ResScalableFontSet::GetTypeInfo()) {
        auto* set = static_cast<fnd::ResScalableFontSet*>(resource);
        (void)sets_.PushBack(set);
        for (fnd::ResOpticalKerning* kerning : kernings_) {
            if (SameName(kerning->GetSetName(), set->GetName())) {
                set->AddKerning(kerning);
            }
        }
    } else if (type == fnd::ResOpticalKerning::GetTypeInfo()) {
        auto* kerning = static_cast<fnd::ResOpticalKerning*>(resource);
        (void)kernings_.PushBack(kerning);
        for (fnd::ResScalableFontSet* set : sets_) {
            if (SameName(kerning->GetSetName(), set->GetName())) {
                set->AddKerning(kerning);
            }
        }
    }
}

void FontResourceListener::OnResourceRemoved(fnd::ManagedResource* resource) {
    const fnd::ResourceTypeInfo* type = resource != nullptr ? resource->GetTypeInfo() : nullptr;
    if (type == fnd::ResBitmapFont::GetTypeInfo()) {
        (void)manager_->RemoveFontByName(resource->GetName());
    } else if (type == fnd::ResScalableFontSet::GetTypeInfo()) {
        (void)sets_.Remove(static_cast<fnd::ResScalableFontSet*>(resource));
    } else if (type == fnd::ResOpticalKerning::GetTypeInfo()) {
        auto* kerning = static_cast<fnd::ResOpticalKerning*>(resource);
        for (fnd::ResScalableFontSet* set : sets_) {
            if (SameName(kerning->GetSetName(), set->GetName())) {
                set->RemoveKerning(kerning);
                break;
            }
        }
        (void)kernings_.Remove(kerning);
    }
}

FontManager::FontManager(qel::fnd::IAllocator* allocator)
    : fnd::ReferencedObject(allocator),
      allocator_(allocator),
      names_(allocator),
      entries_(allocator),
      fontListeners_(allocator) {
    sharedBitmapFont_ = MakeHeld<BitmapFont>(allocator);
    loader_ = MakeHeld<fnd::ResourceLoader>(allocator);
    listener_ = MakeHeld<FontResourceListener>(allocator, this);
    (void)names_.Reserve(kTableRoom);
    (void)entries_.Reserve(kTableRoom);
    (void)fontListeners_.Reserve(4);
}

FontManager::~FontManager() {
    while (!entries_.IsEmpty()) {
        const qel::ut::DynamicString name(entries_.Back()->name.GetCString(), allocator_);
        if (RemoveFontByName(name.GetCString()) == nullptr) {
            break;
        }
    }
    for (fnd::ReferencedObject* part : {static_cast<fnd::ReferencedObject*>(listener_),
                                        static_cast<fnd::ReferencedObject*>(loader_),
                                        static_cast<fnd::ReferencedObject*>(sharedBitmapFont_)}) {
        if (part != nullptr) {
            part->Release();
        }
    }
}

void FontManager::AddFont(Font* font, const char* name) {
    if (font != nullptr) {
        RegisterFont(name != nullptr ? name : font->GetName(), font);
    }
}

void FontManager::RegisterFont(const char* name, Font* font) {
    if (name == nullptr || font == nullptr) {
        return;
    }
    auto* entry = MakeHeld<Entry>(allocator_, name, font);
    if (entry == nullptr) {
        return;
    }
    // A name registered again replaces the earlier font, so no entry is left unreachable.
    if (names_.Find(entry->name.GetCString()) != names_.end()) {
        (void)RemoveFontByName(name);
    }
    if (!entries_.PushBack(entry)) {
        entry->Release();
        return;
    }
    font->AddRef();
    (void)names_.Insert(entry->name.GetCString(), reinterpret_cast<uintptr_t>(entry));
    for (FontListener* listener : fontListeners_) {
        listener->OnFontAdded(this, font, entry->name.GetCString());
    }
}

Font* FontManager::FindFont(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const auto* entry = reinterpret_cast<const Entry*>(static_cast<uintptr_t>(names_.GetValueOr(name, 0)));
    return entry != nullptr ? entry->font : nullptr;
}

Font* FontManager::RemoveFontByName(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    auto* entry = reinterpret_cast<Entry*>(static_cast<uintptr_t>(names_.GetValueOr(name, 0)));
    if (entry == nullptr) {
        return nullptr;
    }
    Font* font = entry->font;
    for (FontListener* listener : fontListeners_) {
        listener->OnFontRemoved(this, font, entry->name.GetCString());
    }
    (void)names_.Erase(entry->name.GetCString());
    (void)entries_.Remove(entry);
    entry->Release();
    if (font == defaultFont_ && !Holds(font)) defaultFont_ = nullptr;
    font->Release();
    return font;
}

bool FontManager::Holds(const Font* font) const {
    for (const Entry* entry : entries_) {
        if (entry->font == font) return true;
    }
    return false;
}

}  // namespace rk::font
