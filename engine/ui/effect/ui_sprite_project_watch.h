#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Orvanite {
class Project;
}

namespace rk::ui {

class GOCSprite;

// The sprites a UI effect item follows and the projects they show. A sprite is added before
// it has a project and takes a new one on every reload, so each project is scanned once
// when first seen rather than when the sprite is added.
class UISpriteProjectWatch {
public:
    // Scans a project; true when it holds something the item cares about.
    using Scan = std::function<bool(Orvanite::Project&)>;
    using Visit = std::function<void(Orvanite::Project&)>;
    // Told of a project a sprite no longer shows; it may be gone already: never touch it.
    using Forget = std::function<void(const Orvanite::Project*)>;

    UISpriteProjectWatch();
    ~UISpriteProjectWatch();
    UISpriteProjectWatch(const UISpriteProjectWatch&) = delete;
    UISpriteProjectWatch& operator=(const UISpriteProjectWatch&) = delete;

    void Add(GOCSprite* sprite);
    // Forgets the sprite after handing its project (when it has one) to `drop`.
    void Remove(GOCSprite* sprite, const Visit& drop);
    // Forgets every sprite after handing each project to `drop`.
    void Clear(const Visit& drop);
    // Scans the project of every sprite whose project is new since its last scan, after
    // telling `forget` (when given) of the one scanned before.
    void ScanNew(const Scan& scan, const Forget& forget = nullptr);
    // The live sprites whose last scan found something.
    [[nodiscard]] std::vector<GOCSprite*> GetFound() const;
    [[nodiscard]] bool AnyFound() const;

private:
    class Entry;
    std::vector<std::unique_ptr<Entry>> entries_;
};

// The project instance a sprite shows, or null.
[[nodiscard]] Orvanite::Project* GetSpriteProject(const GOCSprite* sprite);

}  // namespace rk::ui
