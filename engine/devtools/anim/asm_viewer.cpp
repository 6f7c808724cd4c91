#include "engine/devtools/anim/asm_viewer.h"

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/component/goc_animation_simple.h"
#include "engine/anim/component/goc_animator.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/devtools/anim/animator_edit_model.h"
#include "engine/devtools/anim/asm_viewer_object.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/render/gfx/goc_visual_model.h"

namespace rk::anim {

namespace {

constexpr uint8_t kLoopedClip = 1;

template <class T>
T* FindComponent(game::GameObject* object) {
    return object != nullptr ? static_cast<T*>(object->GetComponent(T::GetStaticClass())) : nullptr;
}

}  // namespace

AsmViewer::AsmViewer(qel::fnd::IAllocator* allocator)
    : ViewerBase(allocator),
      gameContext_(static_cast<game::GameViewerContext*>(GetContext(&game::GameViewerContext::ClassRecord))),
      asmContext_(static_cast<AsmViewerContext*>(GetContext(&AsmViewerContext::ClassRecord))),
      allocator_(allocator) {
    if (gameContext_ != nullptr) {
        gameContext_->AddRef();
        gameContext_->AddListener(this);
        MakePreview();
    }
    if (asmContext_ != nullptr) {
        asmContext_->AddRef();
        asmContext_->AddListener(this);
    }
}

AsmViewer::~AsmViewer() {
    if (model_ != nullptr) model_->Unsubscribe(this);
    TearDown();
    if (asmContext_ != nullptr) {
        asmContext_->RemoveListener(this);
        asmContext_->Release();
    }
    if (gameContext_ != nullptr) {
        gameContext_->RemoveListener(this);
        gameContext_->Release();
    }
}

game::GameObject* AsmViewer::GetPreview() const {
    game::GameObject* object = preview_.Get();
    return object != nullptr && !object->IsKilled() ? object : nullptr;
}

GOCAnimator* AsmViewer::GetAnimator() const { return FindComponent<GOCAnimator>(GetPreview()); }

game::GameManager* AsmViewer::GetTargetManager() const {
    if (gameContext_ == nullptr || gameContext_->GetSelectedObjects().empty()) return nullptr;
    game::GameObject* selected = gameContext_->GetSelectedObjects().front();
    return selected != nullptr ? selected->GetManager() : nullptr;
}

void AsmViewer::MakePreview() {
    if (GetPreview() == nullptr) {
        game::GameManager* manager = GetTargetManager();
        if (manager == nullptr) return;
        game::GameObject* object = game::GameObjectClass::Instantiate(AsmViewerObject::GetObjectClass(), allocator_);
        if (object == nullptr) return;
        manager->AddGameObject(object);
        preview_ = game::GameObjectHandle(object);
        mode_ = kModeNone;
    }
    if (model_ == nullptr) return;
    AddVisualModel();
    if (binding_ == nullptr) BindAnimator();
}

void AsmViewer::TearDown() {
    // A preview killed by someone else still holds components that point at the binding.
    if (game::GameObject* object = preview_.Get()) {
        if (auto* animation = FindComponent<GOCAnimation>(object)) object->RemoveComponent(animation);
        if (auto* visual = FindComponent<gfx::GOCVisualModel>(object)) object->RemoveComponent(visual);
        if (!object->IsKilled()) object->Kill();
    }
    binding_.reset();
    preview_ = game::GameObjectHandle();
    mode_ = kModeNone;
}

void AsmViewer::AddVisualModel() {
    game::GameObject* object = GetPreview();
    AnimatorModelItem* item = model_ != nullptr ? model_->GetModel() : nullptr;
    if (object == nullptr || item == nullptr || FindComponent<gfx::GOCVisualModel>(object) != nullptr) return;
    auto* visual = static_cast<gfx::GOCVisualModel*>(object->CreateComponent(gfx::GOCVisualModel::GetStaticClass()));
    if (visual == nullptr) return;
    visual->SetSkeleton(item->GetSkeleton());
    object->AddComponent(visual);
}

void AsmViewer::RemoveVisualModel() {
    game::GameObject* object = GetPreview();
    if (auto* visual = FindComponent<gfx::GOCVisualModel>(object)) object->RemoveComponent(visual);
}

void AsmViewer::BindAnimator() {
    AnimatorStateMachineItem* item = model_ != nullptr ? model_->GetBinding() : nullptr;
    const ResAnimator* animator = item != nullptr ? item->GetAnimator() : nullptr;
    if (animator == nullptr) return;
    AnimatorEditModel* model = model_;
    binding_ = std::make_unique<AnimatorBinding>();
    const auto find = [model](std::string_view name) -> ResAnimationPxd* {
        for (const std::shared_ptr<AnimatorEditItem>& entry : model->GetItems()) {
            if (entry->GetKind() != AnimatorEditItem::kAnimation) continue;
            ResAnimationPxd* animation = static_cast<AnimatorAnimationItem*>(entry.get())->GetAnimation();
            if (animation != nullptr && (entry->GetName() == name || name == animation->GetName())) return animation;
        }
        return nullptr;
    };
    binding_->Bind(animator, model->GetModel() != nullptr ? model->GetModel()->GetSkeleton() : nullptr, find);
}

void AsmViewer::RemoveAnimation() {
    game::GameObject* object = GetPreview();
    if (auto* animation = FindComponent<GOCAnimation>(object)) object->RemoveComponent(animation);
}

GOCAnimator* AsmViewer::AddAnimator() {
    game::GameObject* object = GetPreview();
    if (object == nullptr || binding_ == nullptr) return nullptr;
    auto* animator = static_cast<GOCAnimator*>(object->CreateComponent(GOCAnimator::GetStaticClass()));
    if (animator == nullptr) return nullptr;
    AnimatorSetupInfo setup;
    setup.binding = binding_.get();
    animator->Setup(setup);
    object->AddComponent(animator);
    const ResAnimator* file = binding_->GetAnimator();
    for (int32_t i = 0; i < file->GetEventCount(); ++i) {
        if (const char* event = file->GetEventName(i)) animator->SetEventSubscription(event, true);
    }
    if (AsmInstance* instance = animator->GetInstance()) instance->AddUpdateListener(static_cast<AsmViewerObject*>(object));
    return animator;
}

void AsmViewer::Subscribe(AnimatorEditModel* model) {
    model_ = model;
    if (model == nullptr) return;
    model->Subscribe(AnimatorEditModel::kModelSet, this,
                     [this](AnimatorEditModel*, AnimatorEditItem* item) { OnModelSet(item); });
    model->Subscribe(AnimatorEditModel::kBeforeChange, this,
                     [this](AnimatorEditModel*, AnimatorEditItem* item) { OnBeforeChange(item); });
    model->Subscribe(AnimatorEditModel::kItemAdded, this, [](AnimatorEditModel*, AnimatorEditItem*) {});
    model->Subscribe(AnimatorEditModel::kVariableChanged, this,
                     [this](AnimatorEditModel*, AnimatorEditItem* item) { OnVariableChanged(item); });
}

void AsmViewer::OnModelSet(AnimatorEditItem* item) {
    if (item->GetKind() == AnimatorEditItem::kModel) AddVisualModel();
    if (item->GetKind() == AnimatorEditItem::kAnimator) BindAnimator();
}

void AsmViewer::OnBeforeChange(AnimatorEditItem* item) {
    if (item->GetKind() == AnimatorEditItem::kModel) RemoveVisualModel();
    if (item->GetKind() == AnimatorEditItem::kAnimator) {
        RemoveAnimation();
        binding_.reset();
    }
}

void AsmViewer::OnVariableChanged(AnimatorEditItem* item) {
    auto* variable = static_cast<AnimatorVariableItem*>(item);
    GOCAnimator* animator = GetAnimator();
    if (animator != nullptr && variable->locked == 0) animator->SetVariable(variable->GetName(), variable->value);
}

void AsmViewer::OnAnimatorChanged(AnimatorEditModel* model) {
    if (model_ != nullptr) model_->Unsubscribe(this);
    model_ = nullptr;
    TearDown();
    Subscribe(model);
    MakePreview();
}

void AsmViewer::PlayClip(AnimatorEditModel* model, const std::string& name) {
    MakePreview();
    game::GameObject* object = GetPreview();
    if (object == nullptr) return;
    RemoveAnimation();
    mode_ = kModeClip;
    auto* simple = static_cast<GOCAnimationSimple*>(object->CreateComponent(GOCAnimationSimple::GetStaticClass()));
    if (simple == nullptr) return;
    simple->Setup({});
    object->AddComponent(simple);
    AnimatorEditItem* item = model->FindItem(name);
    if (item == nullptr || item->GetKind() != AnimatorEditItem::kAnimation) return;
    auto* clip = static_cast<AnimatorAnimationItem*>(item);
    simple->AddClip(name, clip->GetAnimation(), kLoopedClip);
    simple->Play(name);
    simple->SetCurrentSpeed(clip->speed);
}

void AsmViewer::JumpToState(AnimatorEditModel* model, const std::string& name) {
    (void)model;
    MakePreview();
    if (GetPreview() == nullptr) return;
    if (mode_ != kModeJump) {
        RemoveAnimation();
        mode_ = kModeJump;
        AddAnimator();
    }
    GOCAnimator* animator = GetAnimator();
    if (animator == nullptr) return;
    if (AsmInstance* instance = animator->GetInstance()) instance->DeliverQueuedEvents();
    animator->JumpToState(name);
}

void AsmViewer::ChangeState(AnimatorEditModel* model, const std::string& name) {
    (void)model;
    MakePreview();
    if (GetPreview() == nullptr) return;
    if (mode_ != kModeChange) {
        RemoveAnimation();
        mode_ = kModeChange;
        AddAnimator();
    }
    if (GOCAnimator* animator = GetAnimator()) animator->ChangeState(name);
}

void AsmViewer::ResetLayer(AnimatorEditModel* model, int32_t layer) {
    (void)model;
    GOCAnimator* animator = GetAnimator();
    if (animator != nullptr && animator->GetInstance() != nullptr && layer >= 0 &&
        layer < animator->GetInstance()->GetLayerCount()) {
        animator->ResetLayer(layer);
    }
}

void AsmViewer::OnSelectionChanged() {
    TearDown();
    MakePreview();
}

void AsmViewer::OnSelectedObjectRemoved(game::GameObject* object) {
    (void)object;
    TearDown();
}

}  // namespace rk::anim
