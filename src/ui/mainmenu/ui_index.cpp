#include "src/ui/mainmenu/ui_index.h"

#include <array>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kHeaderProject = "ui_index";
constexpr const char* kHeaderScene = "ui_index";
constexpr const char* kHeaderSubLayer = "subindex";
constexpr const char* kHeaderMainLayer = "index";
constexpr uint16_t kHeaderSubLayerId = 0;
constexpr uint16_t kHeaderMainLayerId = 1;
constexpr const char* kHeaderPasswordElement = "sysf_waiting_password";
constexpr const char* kHeaderPasswordVariable = "waiting_password";
constexpr const char* kHeaderPasswordValueKey = "waiting_password_value";
constexpr const char* kHeaderPasswordLabelElement = "sysf_waiting_pass";
constexpr const char* kHeaderPasswordLabelKey = "waiting_pass";

constexpr std::array<const char*, UIIndex::kMainIndexCount> kHeaderMainPoses = {
    "PRM_mainmenu",       "PRM_adventure",         "PRM_solo",           "PRM_multi",
    "PRM_int",            "PRM_mydata",            "PRM_lesson",         "PRM_chaselect",
    "PRM_teamselect",     "PRM_solo_tokoton",      "PRM_multi_tokoton",  "PRM_int_tokoton",
    "PRM_lesson_gumo",    "PRM_lesson_klot",       "PRM_player",         "PRM_team_edit",
    "PRM_shop",           "PRM_seiseki",           "PRM_kansyou",        "PRM_option",
    "PRM_gamesetting",    "PRM_world_puzzle_league", "PRM_club",         "PRM_tokoton_ranking",
    "PRM_join_friend",    "PRM_gumoklotBS",        "PRM_toukou",         "PRM_puzzle_league",
    "PRM_gumo_league",    "PRM_klot_league",       "PRM_skillbattle_league", "PRM_rate_ranking",
    "PRM_room",           "PRM_room_select",       "PRM_room_make",      "PRM_matiuke",
    "PRM_kansen_lobby",   "PRM_kansen_matiuke",    "PRM_multi_room",     "PRM_multi_room_select",
    "PRM_multi_room_make", "PRM_gumo",             "PRM_tiny_gumo",      "PRM_fever",
    "PRM_marathon",       "PRM_40line",            "PRM_ultra"};

// 17 and 19 are two areas of the story road.
constexpr std::array<const char*, UIIndex::kSubIndexCount> kHeaderSubPoses = {
    "PRM_skillbattle",  "PRM_mix",         "PRM_bigbang",        "PRM_classic",       "PRM_swap",
    "PRM_party",        "PRM_gumo",        "PRM_tiny_gumo",      "PRM_fever",         "PRM_marathon",
    "PRM_40line",       "PRM_ultra",       "PRM_league_select",  "PRM_ranking_select", "PRM_local_connect",
    "PRM_multi_play",   "PRM_lan_play",    "PRM_adv_meadow",     "PRM_adv_klot",      "PRM_adv_harbour",
    "PRM_adv_space",    "PRM_adv_boss",    "PRM_adv_ex",         "PRM_boss_raid"};

constexpr std::array<const char*, UIIndex::kKindCount> kHeaderKindPoses = {"PRM_normal", "PRM_int", "PRM_multi",
                                                                     "PRM_adventure"};

const rk::game::GameObjectClass kHeaderClass("UIIndex", sizeof(UIIndex), &UIIndex::Create);

void PlayHeaderLineIn(rk::ui::LayerController* layer) {
    if (layer == nullptr) return;
    layer->ClearQueue();
    layer->QueueAnimation("in");
    layer->QueueAnimation("loop");
    layer->PlayQueue();
}

}  // namespace

rk::game::GameObject* UIIndex::Create(qel::fnd::IAllocator* allocator) { return new (allocator) UIIndex(allocator); }

const rk::game::GameObjectClass* UIIndex::GetStaticClass() { return &kHeaderClass; }

const char* UIIndex::GetMainPose(uint32_t index) { return index < kMainIndexCount ? kHeaderMainPoses[index] : nullptr; }

const char* UIIndex::GetSubPose(uint32_t index) { return index < kSubIndexCount ? kHeaderSubPoses[index] : nullptr; }

const char* UIIndex::GetKindPose(uint32_t kind) { return kHeaderKindPoses[kind < kKindCount ? kind : kKindNormal]; }

UIIndex::UIIndex(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) { SetLayer(kObjectLayer); }

void UIIndex::Setup(uint32_t mainIndex, uint32_t subIndex, uint32_t kind, std::string_view password) {
    mainIndex_ = mainIndex;
    subIndex_ = subIndex;
    kind_ = kind;
    password_ = password;
}

void UIIndex::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = project_ != nullptr ? layers::MakeSpriteOf(this, project_, kDrawPriority)
                                  : layers::MakeSprite(this, kHeaderProject, kDrawPriority);
    sub_ = layers::MakeLayer(sprite_, kHeaderScene, kHeaderSubLayer, kHeaderSubLayerId, true);
    main_ = layers::MakeLayer(sprite_, kHeaderScene, kHeaderMainLayer, kHeaderMainLayerId, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    ApplyMainIndex();
    if (subIndex_ >= kSubIndexCount) {
        layers::ApplyPattern(sub_, "PRM_off");
    } else {
        ApplySubIndex();
    }
    ApplyPassword();
}

void UIIndex::ApplyMainIndex() {
    if (main_ != nullptr) {
        main_->ClearQueue();
        if (const char* pose = GetMainPose(mainIndex_)) layers::ApplyPattern(main_, pose);
    }
    PlayHeaderLineIn(main_);
    SetPasswordVariable({});
}

void UIIndex::ApplySubIndex() {
    if (sub_ == nullptr) return;
    sub_->ClearQueue();
    layers::ApplyPattern(sub_, "PRM__on");
    if (const char* pose = GetSubPose(subIndex_)) {
        layers::ApplyPattern(sub_, GetKindPose(kind_));
        layers::ApplyPattern(sub_, pose);
    }
    PlayHeaderLineIn(sub_);
}

void UIIndex::ApplyPassword() {
    if (password_.empty()) {
        layers::ApplyPattern(main_, "PRM_pass_off");
        return;
    }
    layers::ApplyPattern(main_, "PRM_pass_on");
    SetPasswordVariable(password_);
    layers::SetTextPreferIn(composition_, kHeaderMainLayer, kHeaderPasswordLabelElement, kHeaderPasswordLabelKey);
}

void UIIndex::SetPasswordVariable(std::string_view password) {
    if (composition_ == nullptr) return;
    rk::ui::UIElement* found = composition_->FindElementIn(kHeaderMainLayer, kHeaderPasswordElement);
    auto* text = dynamic_cast<rk::ui::UITextElement*>(found);
    if (text == nullptr) return;
    text->SetVariable(kHeaderPasswordVariable, password);
    // The words are laid out, and their glyphs asked for, when the text is set: set it again.
    text->SetText(kHeaderPasswordValueKey);
}

void UIIndex::PlayUnlessPlaying(rk::ui::LayerController* layer, const char* animation) {
    if (layer == nullptr || animation == nullptr) return;
    if (layer->IsCurrentAnimation(animation) && !layer->IsAnimationEnd()) return;
    layers::Play(layer, animation);
}

bool UIIndex::DispatchMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgIndexChangeIndex::kId: {
            const auto& change = static_cast<const MsgIndexChangeIndex&>(message);
            if (change.mainIndex < kMainIndexCount) {
                mainIndex_ = change.mainIndex;
                ApplyMainIndex();
            }
            if (change.subIndex < kSubIndexCount) {
                subIndex_ = change.subIndex;
                ApplySubIndex();
            }
            return true;
        }
        case MsgIndexPlayIndexAnimation::kId: {
            const auto& play = static_cast<const MsgIndexPlayIndexAnimation&>(message);
            PlayUnlessPlaying(main_, play.mainAnimation);
            PlayUnlessPlaying(sub_, play.subAnimation);
            return true;
        }
        default: return rk::game::GameObject::DispatchMessage(message);
    }
}

}  // namespace app::ui
