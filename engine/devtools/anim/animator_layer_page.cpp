#include "engine/devtools/anim/animator_layer_page.h"

#include <memory>

#include "engine/anim/component/goc_animator.h"
#include "engine/devtools/anim/animator_debug_view.h"

namespace rk::anim {

AnimatorLayerPage::AnimatorLayerPage() {
    auto view = std::make_unique<AnimatorDebugView>();
    view->SetDock(panekol::Dock::kFill);
    view_ = static_cast<AnimatorDebugView*>(AddChild(std::move(view)));
}

AnimatorLayerPage::~AnimatorLayerPage() { Detach(); }

void AnimatorLayerPage::Attach(GOCAnimator* component) {
    Detach();
    AsmInstance* instance = component != nullptr ? component->GetInstance() : nullptr;
    if (instance == nullptr) return;
    instance_ = instance;
    instance->AddStateListener(this);
    instance->AddUpdateListener(this);
    view_->Show(instance);
}

void AnimatorLayerPage::Detach() {
    if (instance_ == nullptr) return;
    instance_->RemoveStateListener(this);
    instance_->RemoveUpdateListener(this);
    instance_ = nullptr;
    view_->RemoveLayerSections();
}

void AnimatorLayerPage::Refresh() {
    if (instance_ == nullptr) return;
    for (int32_t layer = 0; layer < instance_->GetLayerCount(); ++layer) view_->RefreshLayer(instance_, layer);
}

void AnimatorLayerPage::OnStateChangeStarted(AsmInstance* instance, int32_t layer) { view_->RebuildLayer(instance, layer); }

void AnimatorLayerPage::OnStateChangeEnded(AsmInstance* instance, int32_t layer) { view_->RebuildLayer(instance, layer); }

void AnimatorLayerPage::OnTeardown(AsmInstance* instance) {
    (void)instance;
    Detach();
}

void AnimatorLayerPage::OnLayerUpdated(AsmInstance* instance, int32_t layer) { view_->RefreshLayer(instance, layer); }

}  // namespace rk::anim
