#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/framework/game/game_object_handle.h"
#include "engine/ui/sprite/orvanite_handle.h"
#include "src/graphic/layout/orvanite_cast_ref.h"

namespace Orvanite {
class Cast;
class Layer;
class Scene;
}  // namespace Orvanite

namespace rk::game {
class GameObject;
}

namespace rk::gfnd {
class ResTexture;
}

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
class ResOrvaniteProject;
}  // namespace rk::ui

namespace app::ui {

// One layer of a scene player with its controller, the controller counted while the
// reference holds it. Empty when the player has no such layer.
class SceneLayerRef {
public:
    SceneLayerRef() = default;
    SceneLayerRef(Orvanite::Layer* layer, rk::ui::LayerController* controller);
    SceneLayerRef(const SceneLayerRef& other);
    SceneLayerRef& operator=(const SceneLayerRef& other);
    SceneLayerRef(SceneLayerRef&& other) noexcept;
    SceneLayerRef& operator=(SceneLayerRef&& other) noexcept;
    ~SceneLayerRef();

    [[nodiscard]] bool IsNull() const { return layer_ == nullptr; }
    [[nodiscard]] Orvanite::Layer* Get() const { return layer_; }
    [[nodiscard]] rk::ui::LayerController* GetController() const { return controller_; }
    // True for an empty reference: there is nothing left to wait for.
    [[nodiscard]] bool IsAnimationEnded() const;
    [[nodiscard]] OrvaniteCastRef GetCast(std::string_view name) const;
    void Reset();

private:
    Orvanite::Layer* layer_ = nullptr;
    rk::ui::LayerController* controller_ = nullptr;
};

// Shows one scene of a layout project for an out-game screen: a sprite on the screen's game
// object with one controller per layer of the scene (layers named "ref_..." only appear
// through reference casts and get none), and a composition built from the project's scenes.
// The components belong to the game object; the player is owned by the screen and finds
// layers by name for it.
class OrvaniteScenePlayer {
public:
    static constexpr std::string_view kRefLayerPrefix = "ref_";
    static constexpr uint8_t kDrawPriority = 106;

    class OrvanitePlayerListener {
    public:
        virtual ~OrvanitePlayerListener() = default;
        virtual void OnCompositionCreated() = 0;
    };

    // `sceneName` is kept, not copied: literals or long-lived tables.
    OrvaniteScenePlayer(rk::game::GameObject* owner, rk::ui::ResOrvaniteProject* project, const char* sceneName,
                        bool deferComposition, const char* componentName = nullptr);
    virtual ~OrvaniteScenePlayer() = default;
    OrvaniteScenePlayer(const OrvaniteScenePlayer&) = delete;
    OrvaniteScenePlayer& operator=(const OrvaniteScenePlayer&) = delete;

    // Called once a frame by the owner.
    virtual void UpdateHook(void* /*argument*/) {}
    virtual void PostUpdateHook() {}
    virtual void SetAnimationAllById(uint32_t id, bool force);
    virtual void SetAnimationAllByName(std::string_view name, bool force);
    virtual void SetVisibleAll(bool visible);
    [[nodiscard]] virtual bool AreAllLayersEnded() const;
    // Places the legacy 2D layer's current matrix as the player's placement says: rotated,
    // scaled (mirrored by the flags), moved.
    virtual void ApplyRenderParams() const;

    // The placement used when the player is drawn through the legacy 2D layer.
    static constexpr uint16_t kMirrorX = 0x1;
    static constexpr uint16_t kMirrorY = 0x2;
    struct RenderParams {
        float position[2] = {0.0f, 0.0f};
        float scale[3] = {1.0f, 1.0f, 1.0f};
        uint16_t flags = 0;
        uint8_t alpha = 255;
        // 65536 units to a full turn.
        uint16_t rotation = 0;
    };
    [[nodiscard]] RenderParams& GetRenderParams() { return renderParams_; }

    void CreateComposition() { CreateCompositionAll(nullptr); }
    void CreateCompositionAll(const char* componentName);
    void CreateCompositionForScenes(const std::vector<std::string_view>& sceneNames, const char* componentName, bool start);
    void CreateCompositionForScene(std::string_view sceneName, bool start);
    // Takes the sprite and the composition off the game object, for a screen that drops its
    // player while the object lives on.
    void RemoveComponents();
    void SetDrawPriority(uint8_t priority);
    void AddPlayerListener(OrvanitePlayerListener* listener);
    void RemovePlayerListener(OrvanitePlayerListener* listener);

    // Matches the layer's own name; unbound controllers are passed over.
    [[nodiscard]] SceneLayerRef GetLayer(std::string_view name) const;
    // These match the name the controller's layer handle keeps.
    [[nodiscard]] rk::ui::LayerController* GetLayerController(std::string_view name) const;
    [[nodiscard]] Orvanite::Layer* FindLayer(std::string_view name) const;
    // A copy of the controller's layer handle, or an empty handle.
    [[nodiscard]] rk::ui::OrvaniteLayerHandle GetLayerHandle(std::string_view name) const;
    // The layer a reference cast `castName` of layer `layerName` shows, without a controller.
    [[nodiscard]] SceneLayerRef GetRefCastLayer(std::string_view layerName, std::string_view castName) const;
    // The same over every layer, the first that has the cast.
    [[nodiscard]] SceneLayerRef FindRefCastLayer(std::string_view castName) const;

    // Poses: the layer shows the named animation's values at a frame, and keeps running its
    // own animation at its own frame.
    void PoseLayerAnimation(const SceneLayerRef& layer, std::string_view animation);
    void PoseLayerAnimationAtFrame(const SceneLayerRef& layer, std::string_view animation, float frame);
    void PoseLayerAnimationStart(std::string_view layerName, std::string_view animation);
    void ApplyLayerAnimationAtFrame(std::string_view layerName, std::string_view animation, float frame);
    void ApplyRefCastAnimationAtFrame(const char* castName, std::string_view layerName, std::string_view animation,
                                      float frame);
    // Shows the layer and plays `first` then `second`.
    void PlayLayerSequence(std::string_view layerName, std::string_view first, std::string_view second);
    void JumpToEnd(std::string_view layerName);
    // Every layer not running `exceptAnimation` jumps to its animation's end.
    void JumpToEndAll(std::string_view exceptAnimation);
    void SetScaleAll(float scale);
    // Every controller of a scene layer ("ref_" layers excepted) keeps the pointer.
    void SetUserDataAll(void* data);
    // The texture shows in place of an entry of a texture list of the project (the first
    // list for a null name): the first entry whose name begins with `entryName`, or entry
    // `index`. False, with nothing changed, when the list, the entry or the texture is missing.
    bool ReplaceListTexture(std::string_view entryName, const rk::gfnd::ResTexture* texture, const char* listName);
    bool ReplaceListTextureByIndex(uint16_t index, const rk::gfnd::ResTexture* texture, const char* listName);
    [[nodiscard]] rk::ui::LayerController* AddLayerController(const SceneLayerRef& layer);
    // The sprite lets go of the layer's controller and the reference is emptied; a layer no
    // controller shows leaves the reference as it was.
    void RemoveLayer(SceneLayerRef* layer);

    // A copy of the layer with a controller of its own, right after the original in its
    // scene or at the end of the scene's list, under the original's name or a new one. Empty
    // for an empty reference.
    [[nodiscard]] SceneLayerRef DuplicateLayer(const SceneLayerRef& layer);
    [[nodiscard]] SceneLayerRef DuplicateLayerAtEnd(const SceneLayerRef& layer);
    [[nodiscard]] SceneLayerRef DuplicateLayerNamed(const SceneLayerRef& layer, std::string_view newName);
    [[nodiscard]] SceneLayerRef DuplicateLayerAtEndNamed(const SceneLayerRef& layer, std::string_view newName);

    // Layer event handlers: each event fades the layer's cast "pos" (or "rot") a step
    // towards transparent.
    static constexpr uint8_t kEventFadeStep = 37;
    void OnLayerEventFadePos(Orvanite::Layer* layer);
    void OnLayerEventFadeRot(Orvanite::Layer* layer);

    [[nodiscard]] Orvanite::Scene* GetScene() const { return scene_; }
    [[nodiscard]] rk::ui::GOCSprite* GetSprite() const { return sprite_; }
    [[nodiscard]] rk::ui::GOCUIComposition* GetComposition() const { return composition_; }
    [[nodiscard]] const char* GetSceneName() const { return sceneName_; }
    [[nodiscard]] rk::game::GameObject* GetOwner() const;

private:
    struct RefCastEntry {
        const char* castName;
        uint16_t controllerId;
    };

    template <typename Action>
    void ForEachSceneLayerController(Action action) const;
    void Pose(const SceneLayerRef& layer, std::string_view animation, bool withFrame, float frame);
    [[nodiscard]] SceneLayerRef FindRefCastIn(std::string_view layerName, bool anyLayer, std::string_view castName) const;
    [[nodiscard]] SceneLayerRef Duplicate(const SceneLayerRef& layer, const std::string_view* newName, bool atEnd);

    RenderParams renderParams_;
    rk::game::GameObjectHandle owner_;
    Orvanite::Scene* scene_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    const char* sceneName_;
    uint16_t nextControllerId_ = 0;
    std::vector<RefCastEntry> refCasts_;
    std::vector<OrvanitePlayerListener*> listeners_;
};

}  // namespace app::ui
