#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src/graphic/draw_list.h"
#include "src/graphic/layout/orvanite_layer_ref.h"

namespace Orvanite {
class Cast;
class Layer;
class Project;
class Scene;
}  // namespace Orvanite

namespace rk::gfnd {
class ResTexture;
}

namespace rk::ui {
struct OrvaniteDrawTarget;
class OrvaniteShaderSet;
class OrvaniteTextureTable;
struct ProjectInstance;
class ResOrvaniteProject;
class UIManager;
}  // namespace rk::ui

// What a scene player shows: a loaded layout project, the textures bound to its texture
// lists (by list index) and the 2D programs it is drawn with. Everything must outlive the
// player; without shaders the player advances its scene but draws nothing.
struct OrvaniteSceneSource {
    Orvanite::Project* project = nullptr;
    const rk::ui::OrvaniteShaderSet* shaders = nullptr;
    const rk::ui::OrvaniteTextureTable* const* tables = nullptr;
    uint32_t tableCount = 0;
};

// The draw parameters a player hands its scene's layers each frame.
struct OrvanitePlayerDrawParams {
    float alpha = 1.0f;
    uint32_t blend = 0;
    float position[3] = {};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    // Radians.
    float rotation = 0.0f;
};

// The base of the legacy task tree's layout draw objects.
class OrvanitePlayerObjBase : public DrawList::Obj {
public:
    using DrawList::Obj::Obj;
};

// A draw object that plays layout scenes: where it stands, how it is scaled, flipped, faded
// and paused.
class OrvanitePlayerBase : public OrvanitePlayerObjBase {
public:
    static constexpr uint16_t kFlipX = 1u << 0;
    static constexpr uint16_t kFlipY = 1u << 1;
    static constexpr uint16_t kHidden = 1u << 3;
    static constexpr uint16_t kPaused = 1u << 5;
    static constexpr uint16_t kMirrorFollowX = 1u << 6;
    static constexpr uint16_t kMirrorFollowY = 1u << 7;
    // 65,536 per turn.
    static constexpr float kRotationUnitsPerTurn = 65536.0f;

    OrvanitePlayerBase(TaskBase* owner, uint8_t screen) : OrvanitePlayerObjBase(owner, screen) {}

    void SetVisible(bool visible) override;
    virtual void Update() = 0;
    virtual void PlayAnimationAll(uint32_t id, bool force) = 0;
    virtual void PlayAnimationAllByName(std::string_view name, bool force) = 0;
    [[nodiscard]] virtual bool AreAnimationsEnded() = 0;
    // Position, scale and rotation in the layout's space, flips and the display's offset applied.
    virtual void GetDrawParams(OrvanitePlayerDrawParams* params) const;

    float position[2] = {0.0f, 0.0f};
    // Added to the position; a scene player with a follow cast overwrites it every frame.
    float offset[2] = {0.0f, 0.0f};
    float spare[2] = {0.0f, 0.0f};
    // x and y scale; the third value scales the scene's time.
    float scale[3] = {1.0f, 1.0f, 1.0f};
    uint16_t flags = 0;
    uint8_t alpha = 255;
    uint16_t rotation = 0;
    uint32_t blend = 0;
};

// Plays one scene of a layout project as a legacy draw object: advances it by the time
// scale every frame and draws it, in the frame's HUD group, through the layout renderer.
class OrvaniteScenePlayer : public OrvanitePlayerBase {
public:
    // Which scenes of its project a player that owns one builds: all, or only the scene it
    // plays, for a player whose project nothing else reads.
    enum class Scenes : uint8_t { kAll, kPlayedOnly };

    // The named scene of the project, or its first scene for an empty name; a name the
    // project lacks leaves the player without a scene (it neither advances nor draws).
    OrvaniteScenePlayer(TaskBase* owner, const OrvaniteSceneSource& source, std::string_view sceneName);
    // A player that owns its project: one the UI manager makes from the resource's layout,
    // with copies of the resource's texture tables, drawn with the manager's programs. Every
    // layer shows (the player hides layers through its own table). A resource without a
    // layout leaves the player without a project.
    OrvaniteScenePlayer(TaskBase* owner, const rk::ui::UIManager& ui, const rk::ui::ResOrvaniteProject& resource,
                        std::string_view sceneName, Scenes scenes = Scenes::kAll);
    ~OrvaniteScenePlayer() override;

    // The player of the UI project resource's scene; null when the resource holds no layout.
    [[nodiscard]] static std::unique_ptr<OrvaniteScenePlayer> OrvaniteScenePlayerFromUi(
        TaskBase* owner, const rk::ui::UIManager& ui, const rk::ui::ResOrvaniteProject& resource,
        std::string_view sceneName, Scenes scenes = Scenes::kAll);

    // Registers for this frame (unless a loading screen is up) and advances unless paused.
    void Exec() override;
    void Draw(void* context) override { (void)context; }
    // Draws in the frame's HUD group when registered this frame and shown. The first frame
    // it is rendered in, shown or not, it warms its scene up first, and again after a texture
    // of its own changed.
    void Render(void* context) override;
    // Draws every state the scene's casts can draw in, covering no pixel
    // (OrvaniteRenderer::WarmUpScene); false when nothing could be drawn.
    bool WarmUpScene(const rk::ui::OrvaniteDrawTarget& target);
    // Poses the layers by the draw parameters and draws the scene into `target`; false when
    // nothing could be drawn (no scene, no shaders, no context).
    bool DrawScene(const rk::ui::OrvaniteDrawTarget& target);
    void Update() override;
    void PlayAnimationAll(uint32_t id, bool force) override;
    void PlayAnimationAllByName(std::string_view name, bool force) override;
    [[nodiscard]] bool AreAnimationsEnded() override;

    [[nodiscard]] Orvanite::Scene* GetScene() const { return scene_; }
    [[nodiscard]] Orvanite::Project* GetProject() const { return source_.project; }

    // A player that owns its project: entry `index` of the named texture list (the first
    // list for an empty name) shows the texture. False, with nothing changed, for a player
    // on a project it does not own, a list it lacks or a texture without a view; an index past
    // the list's end changes nothing.
    bool SetElementTexture(uint32_t index, const rk::gfnd::ResTexture* texture, std::string_view listName);

    // A handle on the named layer (without a layer when absent).
    [[nodiscard]] OrvaniteLayerRef GetLayer(std::string_view name);
    // Enters the layer in the table (shown) unless present.
    void AddLayer(const std::shared_ptr<Orvanite::Layer>& layer);
    // Takes the handle's layer out of the scene and the table and empties the handle.
    void ReleaseLayer(OrvaniteLayerRef* layer);
    [[nodiscard]] bool IsLayerHidden(const Orvanite::Layer* layer) const;
    void SetLayerHidden(const Orvanite::Layer* layer, bool hidden);
    [[nodiscard]] bool HasLayerEntry(const Orvanite::Layer* layer) const;
    [[nodiscard]] OrvaniteLayerRef CloneLayer(const OrvaniteLayerRef& source, std::string_view name);

    // Poses the layer at a frame of the named animation (its start without a frame), then
    // puts back its animation and frame.
    void ApplyLayerPose(const OrvaniteLayerRef& layer, std::string_view name, bool withFrame, float frame);
    void ApplyLayerPoseAtStart(const OrvaniteLayerRef& layer, std::string_view name) {
        ApplyLayerPose(layer, name, false, 0.0f);
    }
    void ApplyLayerPoseAtFrame(const OrvaniteLayerRef& layer, std::string_view name, float frame) {
        ApplyLayerPose(layer, name, true, frame);
    }
    void RewindAnimations();
    // Every layer on an animation other than `name` (all of them for an empty name) jumps
    // to its end.
    void FinishAnimationsExcept(std::string_view name);

    // The player's offset follows the cast's world position (mirrored by the flips when
    // `mirror`), plus the follow casts of the parent chain.
    void SetFollowCast(Orvanite::Cast* cast, bool mirror, OrvaniteScenePlayer* parent);
    void ClearFollowCast() { followCast_ = nullptr; }
    void SetSceneOffset(const float value[3]);

    // Keeps a copy of every layer of the scene as it stands now (made once, here), so that
    // a player kept for the whole match can be played again from this state without making
    // its scene anew. Restoring puts the kept state back into the layers still in the scene
    // (frames, transforms and cast values; texts and cast effects are not carried) and
    // allocates nothing.
    void KeepLayerStates();
    void RestoreLayerStates();

private:
    struct LayerEntry {
        std::shared_ptr<Orvanite::Layer> layer;
        bool hidden = false;
    };

    void PickScene(std::string_view sceneName);
    void AddFollowOffset(Orvanite::Cast* cast, float* x, float* y) const;
    void ApplyDrawParams();
    [[nodiscard]] LayerEntry* FindEntry(const Orvanite::Layer* layer);
    [[nodiscard]] const LayerEntry* FindEntry(const Orvanite::Layer* layer) const;

    // Before the source, which points into it.
    std::unique_ptr<rk::ui::ProjectInstance> instance_;
    OrvaniteSceneSource source_;
    Orvanite::Scene* scene_ = nullptr;
    float sceneOffset_[3] = {};
    Orvanite::Cast* followCast_ = nullptr;
    bool followMirror_ = false;
    OrvaniteScenePlayer* parent_ = nullptr;
    std::vector<LayerEntry> layers_;
    // A layer of the scene and the copy of its state kept for RestoreLayerStates.
    struct KeptState {
        const Orvanite::Layer* layer;
        std::shared_ptr<Orvanite::Layer> state;
    };
    std::vector<KeptState> keptStates_;
    bool warmedUp_ = false;
};

// Places a layout scene so that its canvas's centre stands `offsetX`, `offsetY` (y down) from
// the screen's centre, drawn at a scale. A scene scales about its canvas's top-left corner, so
// the point it stands on is moved by what the scale takes off the half canvas: a scene meant to
// stand round a point stays round it however small it is drawn.
void PlaceLayoutScene(OrvaniteScenePlayer* scene, float offsetX, float offsetY, float scaleX, float scaleY);
