#include "engine/render/gfx/model_animation_binder.h"

#include "engine/framework/game/go_component.h"
#include "engine/render/gfx/goc_visual_model.h"

namespace rk::gfx {

ModelAnimationBinder::ModelAnimationBinder(qel::fnd::IAllocator* allocator, GOCVisualModel* owner, Kind kind)
    : fnd::ReferencedObject(allocator), owner_(fnd::Handle::FromObject(owner)), players_(allocator), kind_(kind) {}

ModelAnimationBinder::~ModelAnimationBinder() {
    if (set_ != nullptr) {
        set_->ClearEntries();
        set_->Release();
    }
    ReleasePlayers();
}

ModelAnimationSet* ModelAnimationBinder::MakeSet(int32_t count) const {
    switch (kind_) {
        case Kind::Material: return MaterialAnimationSet::Create(count);
        case Kind::TexturePattern: return TexturePatternAnimationSet::Create(count);
        case Kind::TextureSrt: return TextureSrtAnimationSet::Create(count);
        case Kind::Visibility: return VisibilityAnimationSet::Create(count);
    }
    return nullptr;
}

bool ModelAnimationBinder::Initialize(int32_t count) {
    ModelAnimationSet* set = MakeSet(count);
    if (set == nullptr) return false;
    set->AddRef();
    if (set_ != nullptr) {
        set_->ClearEntries();
        set_->Release();
    }
    set_ = set;
    // Players beyond the new set's entries would have no entry to play in.
    ReleasePlayers();
    const uint64_t wanted = static_cast<uint64_t>(count);
    if (players_.Capacity() < wanted) {
        const uint64_t doubled = players_.Capacity() * 2;
        (void)players_.Reserve(wanted > doubled ? wanted : doubled);
    }
    TellOwner();
    return true;
}

GOCVisualModel* ModelAnimationBinder::GetOwner() const {
    return static_cast<GOCVisualModel*>(owner_.Resolve(game::GetComponentHandleTable()));
}

void ModelAnimationBinder::Detach() {
    // The owner's release may be this binder's last outside reference.
    AddRef();
    if (GOCVisualModel* owner = GetOwner()) owner->DropAnimationBinder(this);
    Clear();
    Release();
}

void ModelAnimationBinder::Update(float dt) {
    if (set_ != nullptr) set_->Update(dt);
}

void ModelAnimationBinder::Clear() {
    if (set_ != nullptr) set_->ClearEntries();
    ReleasePlayers();
    TellOwner();
}

void ModelAnimationBinder::RebindResource(const fnd::ManagedResource* resource) {
    if (set_ == nullptr || resource == nullptr) return;
    for (uint64_t i = 0; i < players_.Count(); ++i) {
        if (players_[i]->GetResource() != resource) continue;
        players_[i]->Rebind();
        set_->SetEntry(static_cast<int32_t>(i), players_[i]->GetBinding());
    }
    TellOwner();
}

void ModelAnimationBinder::ReleasePlayers() {
    for (ModelAnimationPlayer* player : players_) {
        player->ReleaseAnimation();
        player->Release();
    }
    players_.Clear();
}

vadrel::AnimationBinding* ModelAnimationBinder::GetPrimaryBinding() const {
    return set_ != nullptr ? set_->GetEntry(0) : nullptr;
}

void ModelAnimationBinder::TellOwner() {
    if (GOCVisualModel* owner = GetOwner()) owner->OnAnimationBinderChanged(this);
}

ModelAnimationPlayer* ModelAnimationBinder::Adopt(ModelAnimationPlayer* player) {
    player->AddRef();
    if (!HasRoom() || !players_.PushBack(player)) {
        player->Release();
        return nullptr;
    }
    set_->SetEntry(static_cast<int32_t>(players_.Count() - 1), player->GetBinding());
    TellOwner();
    return player;
}

namespace {

// Makes the kind's player, sets it up and hands it to the binder; null when the set is full.
template <typename Player, typename Request, typename Adopt>
Player* AddBinderAnimation(qel::fnd::IAllocator* allocator, GOCVisualModel* owner, const Request& request, bool room,
                           Adopt adopt) {
    if (!room) return nullptr;
    auto* player = new (allocator) Player(allocator, owner);
    if (player == nullptr) return nullptr;
    player->AddRef();
    player->Setup(request);
    Player* kept = static_cast<Player*>(adopt(player));
    player->Release();
    return kept;
}

}  // namespace

MaterialAnimationPlayer* MaterialAnimationBinder::AddAnimation(const MaterialAnimationRequest& request) {
    return AddBinderAnimation<MaterialAnimationPlayer>(GetAllocator(), GetOwner(), request, HasRoom(),
                                                       [this](ModelAnimationPlayer* p) { return Adopt(p); });
}

TexturePatternAnimationPlayer* TexturePatternAnimationBinder::AddAnimation(const TexturePatternAnimationRequest& request) {
    return AddBinderAnimation<TexturePatternAnimationPlayer>(GetAllocator(), GetOwner(), request, HasRoom(),
                                                             [this](ModelAnimationPlayer* p) { return Adopt(p); });
}

TextureSrtAnimationPlayer* TextureSrtAnimationBinder::AddAnimation(const TextureSrtAnimationRequest& request) {
    return AddBinderAnimation<TextureSrtAnimationPlayer>(GetAllocator(), GetOwner(), request, HasRoom(),
                                                         [this](ModelAnimationPlayer* p) { return Adopt(p); });
}

VisibilityAnimationPlayer* VisibilityAnimationBinder::AddAnimation(const VisibilityAnimationRequest& request) {
    return AddBinderAnimation<VisibilityAnimationPlayer>(GetAllocator(), GetOwner(), request, HasRoom(),
                                                         [this](ModelAnimationPlayer* p) { return Adopt(p); });
}

}  // namespace rk::gfx
