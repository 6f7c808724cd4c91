#pragma once
#include <cstdint>

#include "engine/core/handle/handle.h"
#include "engine/core/object/referenced_object.h"
#include "engine/render/resource/animation_binding.h"

namespace rk::fnd {
class ManagedResource;
}

namespace rk::gfnd {
class ResAnimMaterial;
class ResAnimTexPat;
class ResAnimTexSrt;
class ResAnimVis;
}  // namespace rk::gfnd

namespace rk::gfx {

class GOCVisualModel;

// What a binder is asked to play. Play mode 0 loops; any other stops at the ends. The
// material (null: the ones the animation names itself) is handed to the binding as it is.
struct MaterialAnimationRequest {
    gfnd::ResAnimMaterial* resource = nullptr;
    uint32_t playMode = 0;
    const vadrel::NameSymbolEntry* bindingMaterial = nullptr;
    uint8_t paused = 0;
};
struct TextureSrtAnimationRequest {
    gfnd::ResAnimTexSrt* resource = nullptr;
    uint32_t playMode = 0;
    const vadrel::NameSymbolEntry* bindingMaterial = nullptr;
    uint8_t paused = 0;
};
struct TexturePatternAnimationRequest {
    gfnd::ResAnimTexPat* resource = nullptr;
    uint32_t playMode = 0;
    uint8_t paused = 0;
};
struct VisibilityAnimationRequest {
    gfnd::ResAnimVis* resource = nullptr;
    uint32_t playMode = 0;
    uint8_t paused = 0;
};

// One animation playing on a visual model: the resource it plays, the renderer binding made
// for the model, and the clock game code drives through it. The owner is known by handle,
// so a player outliving its component does nothing. Without a binding every getter answers
// -1 and every setter does nothing. Frames count at the animation's frame rate.
class ModelAnimationPlayer : public fnd::ReferencedObject {
public:
    static constexpr float kNoValue = -1.0f;

    ~ModelAnimationPlayer() override;
    ModelAnimationPlayer(const ModelAnimationPlayer&) = delete;
    ModelAnimationPlayer& operator=(const ModelAnimationPlayer&) = delete;

    // Lets the binding go (the player then answers -1).
    void ReleaseAnimation();
    void SetFrame(float frame);
    void SetTime(float time);
    [[nodiscard]] float GetFrame() const;
    [[nodiscard]] float GetTime() const;
    [[nodiscard]] float GetEndFrame() const;
    [[nodiscard]] float GetEnd() const;
    void SetSpeed(float speed);
    [[nodiscard]] float GetSpeed() const;
    // The weight the animation set blends the answer with; 0 leaves it out.
    void SetWeight(float weight);
    [[nodiscard]] float GetWeight() const;
    // Undoes what the animation did to the owner's instance.
    virtual void Reset() {}
    // Makes the binding anew from the resource (after it was loaded again) with the request
    // the player was set up with; keeps the binding there was when that fails.
    virtual void Rebind() = 0;

    [[nodiscard]] vadrel::AnimationBinding* GetBinding() const { return binding_; }
    [[nodiscard]] fnd::ManagedResource* GetResource() const { return resource_; }
    [[nodiscard]] float GetInverseFrameCount() const { return inverseFrameCount_; }

protected:
    ModelAnimationPlayer(qel::fnd::IAllocator* allocator, GOCVisualModel* owner);
    // The owner while it lives and has a model instance with model data; else null.
    [[nodiscard]] GOCVisualModel* ResolveOwner() const;
    // The model of the owner's instance as the bindings see it; null without one (counted).
    [[nodiscard]] vadrel::AnimatedModelData* MakeTargets() const;
    // Holds the resource and the bound binding and takes the request's clock settings.
    void Start(fnd::ManagedResource* resource, vadrel::AnimationBinding* binding, uint32_t playMode, uint8_t paused);
    // A player's Setup: nothing without a resource or an owner with an instance; else the
    // binding `makeBinding` makes for the owner's model (counted, or null when the resource
    // could not be read) is started and the request kept in `kept`.
    template <typename Request, typename MakeBinding>
    void SetupWith(const Request& request, Request& kept, MakeBinding makeBinding);
    // A player's Rebind: Setup again with the kept request, only while a resource is held.
    template <typename Player, typename Request>
    static void RebindWith(Player& player, const Request& kept);

private:
    fnd::Handle owner_;
    fnd::ManagedResource* resource_ = nullptr;  // counted
    vadrel::AnimationBinding* binding_ = nullptr;  // counted
    float inverseFrameCount_ = 0.0f;
};

class MaterialAnimationPlayer final : public ModelAnimationPlayer {
public:
    MaterialAnimationPlayer(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
        : ModelAnimationPlayer(allocator, owner) {}
    void Setup(const MaterialAnimationRequest& request);
    void Rebind() override;
    // Gives every material the animation drives its own colours again.
    void Reset() override;

private:
    MaterialAnimationRequest request_;
};

// The base of the players whose animations drive texture parameters or nodes.
class UvAnimationPlayer : public ModelAnimationPlayer {
protected:
    using ModelAnimationPlayer::ModelAnimationPlayer;
};

class TexturePatternAnimationPlayer final : public UvAnimationPlayer {
public:
    TexturePatternAnimationPlayer(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
        : UvAnimationPlayer(allocator, owner) {}
    void Setup(const TexturePatternAnimationRequest& request);
    void Rebind() override;

private:
    TexturePatternAnimationRequest request_;
};

class TextureSrtAnimationPlayer final : public UvAnimationPlayer {
public:
    TextureSrtAnimationPlayer(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
        : UvAnimationPlayer(allocator, owner) {}
    void Setup(const TextureSrtAnimationRequest& request);
    void Rebind() override;
    // Gives every texture parameter the animation drives the identity transform again.
    void Reset() override;

private:
    TextureSrtAnimationRequest request_;
};

class VisibilityAnimationPlayer final : public UvAnimationPlayer {
public:
    VisibilityAnimationPlayer(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
        : UvAnimationPlayer(allocator, owner) {}
    void Setup(const VisibilityAnimationRequest& request);
    void Rebind() override;
    // Shows every node the animation names again.
    void Reset() override;

private:
    VisibilityAnimationRequest request_;
};

}  // namespace rk::gfx
