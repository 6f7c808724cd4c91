#include "engine/devtools/anim/asm_viewer_context.h"

#include <algorithm>

#include "engine/anim/resource/res_animator.h"
#include "engine/devtools/anim/animator_edit_model.h"

namespace rk::anim {

const uint8_t AsmViewerContext::ClassRecord = 0;

AsmViewerContext::~AsmViewerContext() {
    if (model_ != nullptr) model_->Release();
}

template <class Call>
void AsmViewerContext::Notify(Call&& call) {
    // A listener may leave while it is told; walk a copy.
    const std::vector<AsmViewerListener*> listeners = listeners_;
    for (AsmViewerListener* listener : listeners) call(listener);
}

void AsmViewerContext::SetAnimator(AnimatorEditModel* model) {
    Notify([model](AsmViewerListener* listener) { listener->OnAnimatorChanged(model); });
    if (model != nullptr) model->AddRef();
    AnimatorEditModel* old = model_;
    model_ = model;
    if (old != nullptr) old->Release();
}

void AsmViewerContext::NotifyPlayClip(const std::string& name) {
    if (model_ == nullptr) return;
    Notify([this, &name](AsmViewerListener* listener) { listener->PlayClip(model_, name); });
}

void AsmViewerContext::NotifyJumpToState(const std::string& name) {
    if (model_ == nullptr) return;
    Notify([this, &name](AsmViewerListener* listener) { listener->JumpToState(model_, name); });
}

void AsmViewerContext::NotifyChangeState(const std::string& name) {
    if (model_ == nullptr) return;
    Notify([this, &name](AsmViewerListener* listener) { listener->ChangeState(model_, name); });
}

void AsmViewerContext::NotifyResetLayer(const std::string& layerName) {
    if (model_ == nullptr || model_->GetBinding() == nullptr) return;
    const ResAnimator* animator = model_->GetBinding()->GetAnimator();
    const int32_t layer = animator != nullptr ? animator->FindLayer(layerName) : -1;
    if (layer < 0) return;
    Notify([this, layer](AsmViewerListener* listener) { listener->ResetLayer(model_, layer); });
}

void AsmViewerContext::RemoveListener(AsmViewerListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

}  // namespace rk::anim
