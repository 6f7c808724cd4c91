#include "engine/devtools/anim/character_ik_page.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/anim/component/goc_character_ik.h"

namespace rk::anim {

namespace {

std::string Titled(const char* format, const char* name, int32_t number) {
    char text[64];
    std::snprintf(text, sizeof(text), format, name, number);
    return text;
}

std::unique_ptr<panekol::FloatVariable> WeightRow() {
    return std::make_unique<panekol::FloatVariable>("weight", 0.0f, 0.0f, 1.0f, CharacterIkPage::kWeightStep);
}

}  // namespace

CharacterIkPage::CharacterIkPage() {
    auto enabled = std::make_unique<panekol::CheckBox>("enabled");
    enabled->SetHeight(kCheckBoxHeight);
    enabled->SetDock(panekol::Dock::kTop);
    enabled->SetStyleFlag(kCheckBoxStyleBit, true);
    enabled_ = static_cast<panekol::CheckBox*>(AddChild(std::move(enabled)));
    enabled_->SetChangeHandler([this](bool on) {
        if (component_ != nullptr) component_->SetEnabled(on);
    });
    auto properties = std::make_unique<panekol::PropertyListView>();
    properties->SetViewMode(panekol::TreeListView::kViewTree);
    properties->SetDock(panekol::Dock::kFill);
    properties_ = static_cast<panekol::PropertyListView*>(AddChild(std::move(properties)));
}

void CharacterIkPage::AddChains(const char* setTitle, const char* chainTitle, int32_t count, bool hands) {
    panekol::TreeListViewItem* root =
        properties_->AddItemToRoot(std::make_unique<panekol::Variable>(Titled("%s (%d)", setTitle, count)));
    for (int32_t i = 0; i < count; ++i) {
        panekol::TreeListViewItem* chain =
            root->AddChild(std::make_unique<panekol::Variable>(Titled("%s [%d]", chainTitle, i)));
        auto* row = static_cast<panekol::FloatVariable*>(chain->AddChild(WeightRow()));
        row->SetChangeHandler([this, i, hands](float value) {
            if (component_ == nullptr) return;
            if (hands) {
                component_->SetHandWeight(i, value);
            } else {
                component_->SetFootWeight(i, value);
            }
        });
        (hands ? hands_ : feet_).push_back(row);
    }
}

void CharacterIkPage::Rebuild(GOCCharacterIk* component) {
    Clear();
    component_ = component;
    if (component == nullptr) return;
    // The switch shows the component's state; writing it back would change nothing.
    GOCCharacterIk* held = component_;
    component_ = nullptr;
    enabled_->SetChecked(held->IsEnabled());
    component_ = held;
    if (const auto* hands = static_cast<const HandIkParameter*>(component->FindParameterSet(IkKind::kHand));
        hands != nullptr && hands->IsA(&HandIkParameter::kClass)) {
        AddChains("HandIk", "hand", static_cast<int32_t>(hands->chains.size()), true);
    }
    if (const auto* feet = static_cast<const FootIkParameter*>(component->FindParameterSet(IkKind::kFoot));
        feet != nullptr && feet->IsA(&FootIkParameter::kClass)) {
        AddChains("FootIk", "foot", static_cast<int32_t>(feet->chains.size()), false);
    }
    if (component->FindParameterSet(IkKind::kLookAt) != nullptr) {
        panekol::TreeListViewItem* root = properties_->AddItemToRoot(std::make_unique<panekol::Variable>("LookAt"));
        lookAt_ = static_cast<panekol::FloatVariable*>(root->AddChild(WeightRow()));
        lookAt_->SetChangeHandler([this](float value) {
            if (component_ != nullptr) component_->SetLookAtWeight(value);
        });
    }
    Refresh();
}

void CharacterIkPage::Refresh() {
    if (component_ == nullptr) return;
    for (size_t i = 0; i < hands_.size(); ++i) hands_[i]->SetValue(component_->GetHandWeight(static_cast<int32_t>(i)));
    for (size_t i = 0; i < feet_.size(); ++i) feet_[i]->SetValue(component_->GetFootWeight(static_cast<int32_t>(i)));
    if (lookAt_ != nullptr) lookAt_->SetValue(component_->GetLookAtWeight());
}

void CharacterIkPage::Clear() {
    component_ = nullptr;
    properties_->ClearItems();
    hands_.clear();
    feet_.clear();
    lookAt_ = nullptr;
}

}  // namespace rk::anim
