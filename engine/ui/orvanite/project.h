#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_data.h"

namespace Orvanite {

class Project;

// A texture list of the file and its accessors (null or 0 past its end).
struct TextureList {
    const LayoutData* data = nullptr;
    const TextureListRecord* record = nullptr;

    [[nodiscard]] std::string_view GetName() const;
    [[nodiscard]] uint32_t GetCount() const;
    [[nodiscard]] const TextureRecord* GetTexture(uint32_t index) const;
    [[nodiscard]] std::string_view GetTextureName(uint32_t index) const;
    [[nodiscard]] uint32_t GetTextureFlags(uint32_t index) const;
    // The crop rectangle of a crop reference; false when any part is -1 or out of range.
    [[nodiscard]] static bool Resolve(const std::vector<TextureList>& lists, const CropRef& ref, CropRect* out);
};

class Scene {
public:
    Scene(Project* project, const SceneRecord* record);

    [[nodiscard]] std::string_view GetName() const;
    [[nodiscard]] float GetWidth() const { return record_->width; }
    [[nodiscard]] float GetHeight() const { return record_->height; }
    [[nodiscard]] bool IsHidden() const { return (flags_ & 1) != 0; }
    void SetHidden(bool hidden) { flags_ = hidden ? (flags_ | 1) : (flags_ & ~1u); }
    [[nodiscard]] const CameraRecord& GetCamera() const { return *camera_; }
    // The camera with its view and projection for this scene's size.
    [[nodiscard]] const Camera& GetCameraObject() const { return cameraObject_; }
    // A point in scene units to pixels of the project's screen.
    [[nodiscard]] std::array<float, 2> ToScreen(const std::array<float, 2>& point) const;
    [[nodiscard]] Project* GetProject() const { return project_; }
    [[nodiscard]] Layer* FindLayer(std::string_view name) const;
    [[nodiscard]] Layer* FindLayerById(uint32_t id) const;
    [[nodiscard]] const std::vector<std::shared_ptr<Layer>>& GetLayers() const { return layers_; }
    void AddLayer(std::shared_ptr<Layer> layer);
    // Inserts at an index from 0 to the layer count (larger indices append).
    void AddLayerAt(size_t index, std::shared_ptr<Layer> layer);
    void RemoveLayer(const Layer* layer);
    void BringLayerToFront(const Layer* layer);
    void Update(float seconds);
    void Draw(DrawInterface& draw, void* context);

private:
    Project* project_;
    const SceneRecord* record_;
    const CameraRecord* camera_;
    Camera cameraObject_;
    uint32_t flags_;
    std::vector<std::shared_ptr<Layer>> layers_;
};

// One layout file's project: its texture lists and its scenes.
class Project {
public:
    // Null when the data holds no loaded image, the image has no project chunk, or a count in
    // the records built (texture lists, scenes, layers, casts, animations and what they hold)
    // is larger than the records the image holds for it.
    [[nodiscard]] static std::unique_ptr<Project> CreateFromData(const LayoutData& data);
    // As CreateFromData, with no scene built: for what reads the texture lists alone.
    [[nodiscard]] static std::unique_ptr<Project> CreateWithoutScenes(const LayoutData& data);
    // As CreateFromData, with only the scene FindScene(sceneName) finds built (the first scene
    // for an empty name): for a player of one scene whose project nothing else reads.
    [[nodiscard]] static std::unique_ptr<Project> CreateWithScene(const LayoutData& data, std::string_view sceneName);

    [[nodiscard]] const LayoutData& Data() const { return data_; }
    [[nodiscard]] std::string_view GetName() const { return record_ != nullptr ? data_.Name(record_->name) : std::string_view(); }
    [[nodiscard]] Scene* FindScene(std::string_view name) const;
    [[nodiscard]] const TextureList* FindTextureList(std::string_view name) const;
    [[nodiscard]] const std::vector<TextureList>& GetTextureLists() const { return textureLists_; }
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& GetScenes() const { return scenes_; }
    [[nodiscard]] const CameraRecord& GetDefaultCamera() const { return record_->defaultCamera; }
    [[nodiscard]] float GetFrameRate() const { return record_->frameRate; }
    void Update(float seconds);
    void Draw(DrawInterface& draw, void* context);
    // A project nobody will draw (the run paints nothing) plays its layers' frames and casts'
    // tracks as ever, but leaves its casts' world values and quads to be worked out when
    // something asks for them (Cast::GetWorldPosition, Cast::GetCorners) instead of every step.
    void SetDrawn(bool drawn) { drawn_ = drawn; }
    [[nodiscard]] bool IsDrawn() const { return drawn_; }
    // The display the project is drawn on, shared with the UI manager that made it; without
    // one the screen has no size.
    void SetDisplay(std::shared_ptr<DisplaySettings> display) { display_ = std::move(display); }
    [[nodiscard]] const std::shared_ptr<DisplaySettings>& GetDisplay() const { return display_; }
    [[nodiscard]] ScreenSize GetScreenSize() const { return display_ != nullptr ? display_->screen : ScreenSize{}; }
    // Layers shown by reference casts are counted: a file whose layers show several copies
    // of themselves would otherwise multiply them at every level of nesting.
    static constexpr uint32_t kMaxShownLayers = 4096;
    bool TakeShownLayer() { return shownLayers_ < kMaxShownLayers ? (++shownLayers_, true) : false; }
    // Called by a scene or layer whose record counts more records than the image holds: the
    // project being made is then refused as a whole.
    void ReportCountsNotFitting() { countsFit_ = false; }

private:
    explicit Project(const LayoutData& data) : data_(data) {}
    // Builds the scenes not skipped, or only the first of that name when one is given.
    void BuildScenes(const std::string_view* onlyName);

    const LayoutData& data_;
    const ProjectRecord* record_ = nullptr;
    std::vector<TextureList> textureLists_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::shared_ptr<DisplaySettings> display_;
    uint32_t shownLayers_ = 0;
    bool drawn_ = true;
    bool countsFit_ = true;
};

}  // namespace Orvanite
