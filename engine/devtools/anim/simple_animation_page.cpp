#include "engine/devtools/anim/simple_animation_page.h"

namespace rk::anim {

namespace {

constexpr int32_t kClipColumnWidth = 100;

}  // namespace

SimpleAnimationPage::SimpleAnimationPage() {
    auto properties = std::make_unique<panekol::PropertyListView>();
    properties->SetHeight(kPropertyHeight);
    properties->SetDock(panekol::Dock::kTop);
    properties->SetViewMode(panekol::TreeListView::kViewTree);
    properties_ = static_cast<panekol::PropertyListView*>(AddChild(std::move(properties)));
    stateRow_ = std::make_unique<panekol::Variable>("state");
    time_ = static_cast<panekol::FloatVariable*>(
        stateRow_->AddChild(std::make_unique<panekol::FloatVariable>("time", 0.0f, 0.0f, kRowLimit, 1.0f)));
    duration_ = static_cast<panekol::FloatVariable*>(
        stateRow_->AddChild(std::make_unique<panekol::FloatVariable>("duration", 0.0f, 0.0f, kRowLimit, 1.0f)));
    speed_ = static_cast<panekol::FloatVariable*>(
        stateRow_->AddChild(std::make_unique<panekol::FloatVariable>("speed", 0.0f, -kRowLimit, kRowLimit, 1.0f)));

    auto stop = std::make_unique<panekol::CheckBox>("STOP");
    stop->SetDock(panekol::Dock::kTop);
    stop_ = static_cast<panekol::CheckBox*>(AddChild(std::move(stop)));
    stop_->SetChangeHandler([this](bool) {
        if (component_ != nullptr) component_->Stop();
    });

    auto clips = std::make_unique<panekol::ListView>();
    clips->SetDock(panekol::Dock::kFill);
    clips->AddColumn("states", kClipColumnWidth);
    clips_ = static_cast<panekol::ListView*>(AddChild(std::move(clips)));
    clips_->AddSelectionHandler([this](panekol::ListView*, panekol::ListViewItem* item) { PlayChosen(item); });
}

SimpleAnimationPage::~SimpleAnimationPage() { Detach(); }

panekol::TreeListViewItem* SimpleAnimationPage::GetStateRowInView() const { return stateInView_; }

void SimpleAnimationPage::TakeStateRowOut() {
    if (stateInView_ == nullptr) return;
    stateRow_ = stateInView_->RemoveFromOwner();
    stateInView_ = nullptr;
}

void SimpleAnimationPage::Attach(GOCAnimationSimple* component) {
    Detach();
    if (component == nullptr) return;
    component_ = component;
    component->AddListener(this);
    OnClipChanged(component);
    for (int32_t i = 0; i < component->GetClipCount(); ++i) clips_->AddText(component->GetClip(i).name.data());
}

void SimpleAnimationPage::Detach() {
    if (component_ == nullptr) return;
    component_->RemoveListener(this);
    component_ = nullptr;
    TakeStateRowOut();
    clips_->Clear();
}

void SimpleAnimationPage::OnClipChanged(GOCAnimationSimple* component) {
    TakeStateRowOut();
    const int32_t clip = component->GetCurrentClip();
    if (clip < 0) return;
    stateRow_->SetText(component->GetClip(clip).name.data());
    stateInView_ = properties_->AddItemToRoot(std::move(stateRow_));
    duration_->SetValue(component->GetClipDuration(clip));
    speed_->SetValue(component->GetCurrentSpeed());
    time_->SetValue(component->GetCurrentTime());
}

void SimpleAnimationPage::OnAdvance(GOCAnimationSimple* component, float deltaTime) {
    (void)deltaTime;
    // The row clamps to its range and raises its change only for a value that differs.
    time_->SetValue(component->GetCurrentTime());
}

void SimpleAnimationPage::PlayChosen(panekol::ListViewItem* item) {
    if (component_ != nullptr && item != nullptr) component_->Play(item->GetText(0));
}

}  // namespace rk::anim
