#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/render/gfx/model_animation_player.h"
#include "engine/render/gfx/model_animation_set.h"

namespace rk::gfx {

class GOCVisualModel;

// The animations of one kind that a visual model plays: one player per animation, and the
// animation set that holds their bindings in the order they were added (the n-th player in
// entry n). The owner plugs the binder into its model instance; the binder tells the owner
// whenever what the instance should play changed.
class ModelAnimationBinder : public fnd::ReferencedObject {
public:
    enum class Kind : uint8_t { Material, TexturePattern, TextureSrt, Visibility };

    ~ModelAnimationBinder() override;
    ModelAnimationBinder(const ModelAnimationBinder&) = delete;
    ModelAnimationBinder& operator=(const ModelAnimationBinder&) = delete;

    // Makes the set of `count` empty entries (replacing an earlier one) and room for as many
    // players; false when memory runs out.
    bool Initialize(int32_t count);
    // Tells the owner to drop this binder, then Clear.
    void Detach();
    // Steps every animation of the set.
    void Update(float dt);
    // Empties every entry and lets every player go.
    void Clear();
    // Every player of the resource makes its binding anew (the resource was loaded again)
    // and plays it in its entry.
    void RebindResource(const fnd::ManagedResource* resource);

    [[nodiscard]] Kind GetKind() const { return kind_; }
    // The owner while it lives (the binder knows it by handle), or null.
    [[nodiscard]] GOCVisualModel* GetOwner() const;
    [[nodiscard]] ModelAnimationSet* GetSet() const { return set_; }
    [[nodiscard]] uint64_t GetPlayerCount() const { return players_.Count(); }
    [[nodiscard]] ModelAnimationPlayer* GetPlayer(uint64_t index) const {
        return index < players_.Count() ? players_[index] : nullptr;
    }
    // The binding the model instance plays for this kind: the first entry's, or null.
    [[nodiscard]] vadrel::AnimationBinding* GetPrimaryBinding() const;

    // The owner goes: the binder no longer reaches it.
    void ForgetOwner() { owner_ = fnd::Handle{}; }

protected:
    ModelAnimationBinder(qel::fnd::IAllocator* allocator, GOCVisualModel* owner, Kind kind);
    // Puts the player's binding into the next entry and keeps the player (a reference). Null,
    // keeping nothing, for a player the set has no entry left for.
    ModelAnimationPlayer* Adopt(ModelAnimationPlayer* player);
    [[nodiscard]] bool HasRoom() const { return set_ != nullptr && int64_t(players_.Count()) < set_->GetEntryCount(); }

private:
    [[nodiscard]] ModelAnimationSet* MakeSet(int32_t count) const;
    void ReleasePlayers();
    void TellOwner();

    fnd::Handle owner_;
    qel::ut::Array<ModelAnimationPlayer*> players_;  // counted
    ModelAnimationSet* set_ = nullptr;              // counted
    Kind kind_;
};

class MaterialAnimationBinder final : public ModelAnimationBinder {
public:
    MaterialAnimationBinder(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
        : ModelAnimationBinder(allocator, owner, Kind::Material) {}
    // The new player (held by the binder), or null when the set is full or there is no memory.
    MaterialAnimationPlayer* AddAnimation(const MaterialAnimationRequest& request);
};

class TexturePatternAnimationBinder final : public ModelAnimationBinder {
public:
    TexturePatternAnimationBinder(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
        : ModelAnimationBinder(allocator, owner, Kind::TexturePattern) {}
    TexturePatternAnimationPlayer* AddAnimation(const TexturePatternAnimationRequest& request);
};

class TextureSrtAnimationBinder final : public ModelAnimationBinder {
public:
    TextureSrtAnimationBinder(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
        : ModelAnimationBinder(allocator, owner, Kind::TextureSrt) {}
    TextureSrtAnimationPlayer* AddAnimation(const TextureSrtAnimationRequest& request);
};

class VisibilityAnimationBinder final : public ModelAnimationBinder {
public:
    VisibilityAnimationBinder(qel::fnd::IAllocator* allocator, GOCVisualModel* owner)
        : ModelAnimationBinder(allocator, owner, Kind::Visibility) {}
    VisibilityAnimationPlayer* AddAnimation(const VisibilityAnimationRequest& request);
};

}  // namespace rk::gfx
