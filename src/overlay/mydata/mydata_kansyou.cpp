#include "src/overlay/mydata/mydata_kansyou.h"

#include <iterator>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_screen_layers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kGalleryPriority = 40;
// The gallery's layout is packed with the player-data menu's.
constexpr const char* kGalleryProject = "ui_kansyou";
constexpr const char* kGalleryScene = "ui_kansyou";
constexpr uint32_t kGalleryBackground = 3;

constexpr const char* kGalleryActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                         "MenuDown",    "MenuLeft", "MenuRight"};

using GalleryLayer = MydataScreenLayer;
constexpr GalleryLayer kGalleryLayers[] = {
    {"kansyou_back", true}, {"setting_panel", true}, {"message_window", true}, {"tab_Sound", false},
};
static_assert(std::size(kGalleryLayers) == 4);

const rk::game::GameObjectClass kGalleryClass("MydataKansyouObject", sizeof(MydataKansyouObject),
                                              &MydataKansyouObject::Create);

CommonMenuTask* CreateGalleryScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                    const MenuScreenSetup& /*setup*/) {
    return AddMydataScreen(parent, manager, &MydataKansyouObject::Create);
}

}  // namespace

rk::game::GameObject* MydataKansyouObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) MydataKansyouObject(allocator);
}

const rk::game::GameObjectClass* MydataKansyouObject::GetStaticClass() { return &kGalleryClass; }

MydataKansyouObject::MydataKansyouObject(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

MydataKansyouObject::~MydataKansyouObject() = default;

void MydataKansyouObject::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MsgMenuBgDrawBg background(kGalleryBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kGalleryActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kGalleryProject, kGalleryPriority);
    MakeMydataScreenLayers(sprite_, kGalleryScene, kGalleryLayers, layers_);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(FindLayer("kansyou_back"), "in");
    if (sound_ == nullptr) sound_ = &programSound_;
    tab_ = std::make_unique<MydataKansyou_BGM_ADV_Tab>(state_, *this, *sound_);
    SetText("sysf_tab_base", tab_->TitleKey());
    tab_->Show();
}

void MydataKansyouObject::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void MydataKansyouObject::Step(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (leaving_) return;
    const bool right = action::Pressed(pressedSlots, action::kRight);
    const bool left = action::Pressed(pressedSlots, action::kLeft);
    if (state_.tabRow) {
        if (keys.back) {
            Leave();
            return;
        }
        if (keys.decide || action::Pressed(pressedSlots, action::kDown)) {
            Cue(keys.decide ? kCueDecide : kCueCursor);
            state_.tabRow = false;
            tab_->Focus();
        }
        return;
    }
    if (keys.back) {
        Cue(kCueCancel);
        state_.tabRow = true;
        tab_->Unfocus();
        return;
    }
    if (keys.decide) {
        tab_->Decide();
        return;
    }
    const bool moved = MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        if (slot != action::kUp && slot != action::kDown) return false;
        const int32_t next = tab_->Neighbour(state_.cursor, slot == action::kUp ? MydataDirection::kUp : MydataDirection::kDown);
        if (next < 0 || !tab_->SetCursor(next)) return false;
        Cue(kCueCursor);
        return true;
    });
    if (!moved) tab_->Update(right, left);
    if (state_.backRequest) {
        state_.backRequest = false;
        state_.tabRow = true;
        tab_->Unfocus();
    }
}

void MydataKansyouObject::Leave() {
    leaving_ = true;
    Cue(kCueCancel);
    tab_->Leave();
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

// The rows take keys only; pointer hits on them are not laid out.
void MydataKansyouObject::HandlePointer(uint32_t /*messageId*/, uint32_t /*shape*/) {}

rk::ui::LayerController* MydataKansyouObject::FindLayer(const char* name) const {
    return FindMydataScreenLayer(kGalleryLayers, layers_, name);
}

void MydataKansyouObject::SetText(const char* element, const char* key) { layers::SetText(composition_, element, key); }

void MydataKansyouObject::SetLiteral(const char* element, std::string_view text) {
    layers::SetLiteralPreferIn(composition_, {}, element, text);
}

void MydataKansyouObject::SetTextVariable(const char* element, const char* variable, std::string_view value) {
    SetMydataTextVariable(composition_, element, variable, value);
}

void MydataKansyouObject::SetTextVariableKey(const char* element, const char* variable, const char* key) {
    SetMydataTextVariableKey(composition_, element, variable, key);
}

void MydataKansyouObject::SetCastVisible(const char* layer, const char* cast, bool visible) {
    layers::SetCastVisible(FindLayer(layer), cast, visible);
}

void MydataKansyouObject::SetLayerVisible(const char* layer, bool visible) { layers::SetVisible(FindLayer(layer), visible); }

void MydataKansyouObject::Play(const char* layer, const char* animation) { layers::Play(FindLayer(layer), animation); }

void MydataKansyouObject::Cue(const char* cue) { (void)PlayMenuCue(sounds_, cue); }

void RegisterGalleryScreen() { (void)MainMenuSeq::SetScreenCreator(MydataKansyouObject::kMenuId, &CreateGalleryScreen); }

}  // namespace app::ui
