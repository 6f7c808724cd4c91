#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/referenced_object.h"

namespace Orvanite {
class Cast;
class Layer;
class Project;
class Scene;
}  // namespace Orvanite

namespace rk::ui {

struct LayerSnapshot;

// What a cast shows: its visibility and, by kind, its update mask (plain casts), text, crops
// and colours (image casts), colours (slice casts) or the layer it shows (reference casts),
// with its children's snapshots.
struct CastSnapshot {
    std::string name;
    uint32_t kind = 0;
    bool visible = true;
    uint32_t updateMask = 0;
    std::string text;
    std::array<int32_t, 2> crops{-1, -1};
    std::array<uint32_t, 2> colors{};
    std::unique_ptr<LayerSnapshot> shown;
    std::vector<CastSnapshot> children;

    // Null for a cast of a kind other than 0 to 3.
    [[nodiscard]] static std::unique_ptr<CastSnapshot> Make(Orvanite::Cast& cast);
    void Capture(Orvanite::Cast& cast);
    // Only onto a cast of the same name and kind; a changed cast and its children are left
    // alone.
    void Restore(Orvanite::Cast& cast) const;
};

// A layer's visibility, playback and animation place, and its top-level casts.
struct LayerSnapshot {
    std::string name;
    std::string animation;
    bool visible = true;
    bool paused = true;
    bool loop = true;
    bool reverse = false;
    float speed = 1.0f;
    float frame = 0.0f;
    std::vector<CastSnapshot> casts;

    void Capture(const Orvanite::Layer& layer);
    // Only onto a layer of the same name; the layer is evaluated again afterwards.
    void Restore(Orvanite::Layer& layer) const;
};

// The visible state of a scene, so that code that must disturb it can put it back exactly.
struct SceneSnapshot {
    std::string name;
    bool visible = true;
    std::vector<LayerSnapshot> layers;

    void Capture(const Orvanite::Scene& scene);
    // Only onto a scene of the same name; layers it lacks are skipped.
    void Restore(Orvanite::Scene& scene) const;
};

// The visible state of every scene of a project, kept by the project's name so that it goes
// back only onto the same project.
class ProjectStateSnapshot final : public rk::fnd::ReferencedObject {
public:
    using ReferencedObject::ReferencedObject;

    // Drops what was saved and captures every scene, in project order.
    void Save(const Orvanite::Project& project);
    // Only onto a project of the saved name; scenes it lacks are skipped.
    void Restore(Orvanite::Project& project) const;

    [[nodiscard]] const std::string& GetProjectName() const { return projectName_; }
    [[nodiscard]] const std::vector<SceneSnapshot>& GetScenes() const { return scenes_; }

private:
    std::string projectName_;
    std::vector<SceneSnapshot> scenes_;
};

}  // namespace rk::ui
