#include "engine/ui/effect/ui_sprite_project_watch.h"

#include <algorithm>

#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/goc_sprite_listener.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::ui {

// One followed sprite, with what its project held when last scanned.
class UISpriteProjectWatch::Entry final : public GOCSpriteListener {
public:
    explicit Entry(GOCSprite* sprite) : GOCSpriteListener(sprite) {}
    // A reloaded project may take the old one's address: a change always rescans.
    void OnProjectChanged(GOCSprite* /*sprite*/) override { changed = true; }

    const Orvanite::Project* scanned = nullptr;
    bool changed = true;
    bool found = false;
};

Orvanite::Project* GetSpriteProject(const GOCSprite* sprite) {
    const ProjectInstance* instance = sprite != nullptr ? sprite->GetProjectInstance() : nullptr;
    return instance != nullptr ? instance->project.get() : nullptr;
}

UISpriteProjectWatch::UISpriteProjectWatch() = default;
UISpriteProjectWatch::~UISpriteProjectWatch() = default;

void UISpriteProjectWatch::Add(GOCSprite* sprite) {
    if (sprite != nullptr) entries_.push_back(std::make_unique<Entry>(sprite));
}

void UISpriteProjectWatch::Remove(GOCSprite* sprite, const Visit& drop) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [sprite](const auto& entry) { return entry->GetSprite() == sprite; });
    if (found == entries_.end()) return;
    if (Orvanite::Project* project = GetSpriteProject(sprite)) drop(*project);
    // The last entry takes the removed one's place.
    *found = std::move(entries_.back());
    entries_.pop_back();
}

void UISpriteProjectWatch::Clear(const Visit& drop) {
    for (const auto& entry : entries_) {
        if (Orvanite::Project* project = GetSpriteProject(entry->GetSprite())) drop(*project);
    }
    entries_.clear();
}

void UISpriteProjectWatch::ScanNew(const Scan& scan, const Forget& forget) {
    for (const auto& entry : entries_) {
        Orvanite::Project* project = GetSpriteProject(entry->GetSprite());
        if (!entry->changed && project == entry->scanned) continue;
        if (forget && entry->scanned != nullptr) forget(entry->scanned);
        entry->found = project != nullptr && scan(*project);
        entry->scanned = project;
        entry->changed = false;
    }
}

std::vector<GOCSprite*> UISpriteProjectWatch::GetFound() const {
    std::vector<GOCSprite*> sprites;
    for (const auto& entry : entries_) {
        if (entry->found && entry->GetSprite() != nullptr) sprites.push_back(entry->GetSprite());
    }
    return sprites;
}

bool UISpriteProjectWatch::AnyFound() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const auto& entry) { return entry->found && entry->GetSprite() != nullptr; });
}

}  // namespace rk::ui
