#include "src/ui/outgameobject/watching_list_disp.h"

#include <cstdio>

#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kEmptyRowKey = "watching_list_none";

rk::ui::UITextElement* NameRow(rk::ui::GOCUIComposition* composition, uint32_t row) {
    if (composition == nullptr) return nullptr;
    char name[16];
    std::snprintf(name, sizeof(name), "sysf_name%02u", row);
    return dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(name));
}

}  // namespace

SpectatorListDisp::SpectatorListDisp(rk::ui::LayerController* layer, rk::ui::GOCUIComposition* composition)
    : layer_(layer), composition_(composition) {
    layers::SetVisible(layer_, false);
}

void SpectatorListDisp::PlayIn() {
    layers::SetVisible(layer_, true);
    layers::PlaySequence(layer_, "in", "loop");
    state_ = kStateIn;
}

void SpectatorListDisp::PlayOut() {
    layers::Play(layer_, "out");
    state_ = kStateOut;
}

void SpectatorListDisp::SetNames(const std::vector<std::string>& names) {
    if (names == names_) return;
    names_ = names;
    for (uint32_t row = 0; row < kNameRows; ++row) {
        rk::ui::UITextElement* text = NameRow(composition_, row);
        if (text == nullptr) continue;
        if (row < names_.size()) {
            text->SetLiteralText(names_[row]);
        } else {
            text->SetText(kEmptyRowKey);
        }
    }
}

void SpectatorListDisp::ShowHelp(bool shown) { layers::ApplyPattern(layer_, shown ? "PRM_help_on" : "PRM_help_off"); }

void SpectatorListDisp::Update() {
    if (state_ == kStateIn && layers::IsCurrent(layer_, "loop")) state_ = kStateShown;
    if (state_ == kStateIn && layer_ == nullptr) state_ = kStateShown;
    if (state_ == kStateOut && layers::IsEnded(layer_)) {
        layers::SetVisible(layer_, false);
        state_ = kStateHidden;
    }
}

}  // namespace app::ui
