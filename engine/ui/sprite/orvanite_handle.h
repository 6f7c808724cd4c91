#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/sprite/goc_sprite_listener.h"

namespace Orvanite {
class Cast;
class Layer;
class Project;
class ReferenceCast;
}  // namespace Orvanite

namespace rk::ui {

class LayerController;

// The root of the handles: a handle points at an object of a sprite's project without owning
// it and finds it again when the sprite replaces its project.
class OrvaniteHandleBase {
public:
    OrvaniteHandleBase() = default;
    OrvaniteHandleBase(const OrvaniteHandleBase&) = default;
    OrvaniteHandleBase& operator=(const OrvaniteHandleBase&) = default;
    virtual ~OrvaniteHandleBase() = default;
};

// True while the sprite shows a project instance (none between an unload and a reload).
[[nodiscard]] bool SpriteHasInstance(const GOCSprite* sprite);

// A handle to one kind of object: a non-owning pointer that resolves only while the handle
// also has a sprite with an instance, so a handle whose sprite went away answers empty.
template <class T>
class OrvaniteHandle : public OrvaniteHandleBase, public GOCSpriteListener {
public:
    OrvaniteHandle() = default;
    OrvaniteHandle(T* object, GOCSprite* sprite) : GOCSpriteListener(sprite), object_(object) {}
    OrvaniteHandle(const OrvaniteHandle&) = default;
    OrvaniteHandle& operator=(const OrvaniteHandle&) = default;
    ~OrvaniteHandle() override = default;

    [[nodiscard]] bool Resolves() const { return object_ != nullptr && SpriteHasInstance(GetSprite()); }
    // The object while the handle resolves, else null.
    [[nodiscard]] T* Get() const { return Resolves() ? object_ : nullptr; }

protected:
    T* object_ = nullptr;
};

// A cast of a sprite's project, kept by the names that lead to it so that it is found again
// when the sprite replaces its project instance. It resolves only while it has both a sprite
// and a cast; a handle whose sprite went away never touches that sprite again.
class OrvaniteCastHandle final : public OrvaniteHandle<Orvanite::Cast> {
public:
    OrvaniteCastHandle() = default;
    OrvaniteCastHandle(Orvanite::Cast* cast, GOCSprite* sprite);
    // The copy listens to the same sprite; it is nobody's follow handle.
    OrvaniteCastHandle(const OrvaniteCastHandle& other);
    // Takes the other's sprite, cast and names; the owner stays.
    OrvaniteCastHandle& operator=(const OrvaniteCastHandle& other);
    ~OrvaniteCastHandle() override = default;

    // Records the cast and its names; the sprite stays. Null clears only the pointer.
    void Bind(Orvanite::Cast* cast);
    // Another sprite and cast; the owner is dropped.
    void Assign(Orvanite::Cast* cast, GOCSprite* sprite);
    // The controller whose following this handle drives when its sprite updates.
    void SetOwner(LayerController* owner) { owner_ = owner; }
    void Reset();

    [[nodiscard]] const std::string& GetSceneName() const { return sceneName_; }
    [[nodiscard]] const std::string& GetLayerName() const { return layerName_; }
    [[nodiscard]] const std::string& GetCastName() const { return castName_; }

    void OnProjectChanged(GOCSprite* sprite) override;
    void OnSpriteUpdated(GOCSprite* sprite) override;

private:
    void RecordNames();

    std::string projectName_;
    std::string sceneName_;
    std::string layerName_;
    std::string castName_;
    LayerController* owner_ = nullptr;
};

// A reference cast kept by its chain of reference-cast names, from itself out to the first
// one whose layer lies directly in a scene, and that layer's scene and name.
class OrvaniteRefCastHandle final : public OrvaniteHandle<Orvanite::ReferenceCast> {
public:
    OrvaniteRefCastHandle() = default;
    OrvaniteRefCastHandle(Orvanite::ReferenceCast* cast, GOCSprite* sprite) : OrvaniteHandle(cast, sprite) {}
    OrvaniteRefCastHandle(const OrvaniteRefCastHandle& other) = default;
    OrvaniteRefCastHandle& operator=(const OrvaniteRefCastHandle& other) = default;
    ~OrvaniteRefCastHandle() override = default;

    // Another sprite, and the path of the cast (none for null).
    void Assign(Orvanite::ReferenceCast* cast, GOCSprite* sprite);
    void Reset();
    [[nodiscard]] bool HasPath() const { return path_ != nullptr; }

    void OnProjectChanged(GOCSprite* sprite) override;

private:
    struct Path {
        std::string projectName;
        std::string sceneName;
        std::string layerName;
        // From the handle's own cast outward.
        std::vector<std::string> castNames;
    };
    void BuildPath();

    std::shared_ptr<const Path> path_;
};

// A layer of a sprite's project, kept by its scene and layer names (or, for a layer shown by
// a reference cast, through that cast's handle) so that it is found again after a reload.
class OrvaniteLayerHandle final : public OrvaniteHandle<Orvanite::Layer> {
public:
    OrvaniteLayerHandle() = default;
    OrvaniteLayerHandle(Orvanite::Layer* layer, GOCSprite* sprite);
    OrvaniteLayerHandle(const OrvaniteLayerHandle& other);
    OrvaniteLayerHandle& operator=(const OrvaniteLayerHandle& other);
    ~OrvaniteLayerHandle() override = default;

    void Bind(Orvanite::Layer* layer, GOCSprite* sprite);
    // The same sprite, another layer (or the same one under a new name).
    void Rebind(Orvanite::Layer* layer);

    [[nodiscard]] const std::string& GetProjectName() const { return projectName_; }
    [[nodiscard]] const std::string& GetSceneName() const { return sceneName_; }
    [[nodiscard]] const std::string& GetLayerName() const { return layerName_; }
    [[nodiscard]] uint32_t GetLayerId() const { return layerId_; }

    void OnProjectChanged(GOCSprite* sprite) override;

private:
    std::string projectName_;
    std::string sceneName_;
    std::string layerName_;
    OrvaniteRefCastHandle shownBy_;
    uint32_t layerId_ = 0;
};

// The project a sprite shows: it follows the sprite to each new project instance and
// resolves only while the sprite has one.
class OrvaniteProjectHandle final : public OrvaniteHandle<Orvanite::Project> {
public:
    OrvaniteProjectHandle() = default;
    // The sprite's current project.
    explicit OrvaniteProjectHandle(GOCSprite* sprite);
    OrvaniteProjectHandle(const OrvaniteProjectHandle& other) = default;
    OrvaniteProjectHandle& operator=(const OrvaniteProjectHandle& other) = default;
    ~OrvaniteProjectHandle() override = default;

    // Another sprite and its current project (none for null).
    void Assign(GOCSprite* sprite);
    void Reset() { object_ = nullptr; }

    void OnProjectChanged(GOCSprite* sprite) override;
};

}  // namespace rk::ui
