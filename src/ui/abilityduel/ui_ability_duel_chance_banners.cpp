#include "src/ui/abilityduel/ui_ability_duel_chance_banners.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/ability_boss_battle.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/match_sound.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/gumo2pwindialogue/result_window_layout.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr uint8_t kChanceBannerUpdatePhase = 0x1;
constexpr uint32_t kPlayersLostState = 2;
constexpr const char* kChanceBalloonCasts[2] = {"ref_balloon_1", "ref_balloon_4"};
constexpr const char* kChanceBalloonOthers[] = {"ref_balloon_2", "ref_balloon_3", "ref_balloon_5", "ref_balloon_6"};

const rk::game::GameObjectClass kChanceBalloonClass("UIAbilityDuelChanceBalloon", sizeof(UIAbilityDuelChanceBalloon),
                                                    &UIAbilityDuelChanceBalloon::Create);
const rk::game::GameObjectClass kChainClass("UIAbilityDuelChain", sizeof(UIAbilityDuelChain), &UIAbilityDuelChain::Create);

}  // namespace

ChanceBannerSource ReadChanceBannerSource() {
    const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    const Gumo::GameMode::AbilityBossBattle* boss = mode != nullptr ? mode->GetBossBattle() : nullptr;
    if (boss == nullptr) return {};
    return {boss->Displays().chanceTimesStarted, boss->Displays().chanceTimesFinished,
            mode->GetBossBattleState() == kPlayersLostState};
}

// --- Balloon -----------------------------------------------------------------------------------

rk::game::GameObject* UIAbilityDuelChanceBalloon::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAbilityDuelChanceBalloon(allocator);
}

const rk::game::GameObjectClass* UIAbilityDuelChanceBalloon::GetStaticClass() { return &kChanceBalloonClass; }

UIAbilityDuelChanceBalloon::UIAbilityDuelChanceBalloon(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kChanceBannerUpdatePhase);
}

void UIAbilityDuelChanceBalloon::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    rk::ui::LayerController* root = layers::MakeLayer(sprite_, kProject, "lay_balloon", 0, true);
    if (rk::ui::GOCUIComposition* words = layers::MakeComposition(this, sprite_)) words->StartElements();
    for (uint32_t i = 0; i < 2; ++i) {
        balloons_[i] = layers::MakeRefCastLayer(sprite_, root, kChanceBalloonCasts[i], static_cast<uint16_t>(i + 1));
        layers::SetVisible(balloons_[i], false);
    }
    for (const char* cast : kChanceBalloonOthers) SetCastTreeVisible(root, cast, false);
}

void UIAbilityDuelChanceBalloon::Follow(const ChanceBannerSource& source) {
    if (source.started > followed_.started) {
        rk::ui::LayerController* balloon = balloons_[klotan_ ? 1 : 0];
        layers::SetVisible(balloon, true);
        layers::ApplyPattern(balloon, "PRM_chance_time");
        layers::Play(balloon, "in");
        ++showings_;
    }
    followed_ = source;
}

void UIAbilityDuelChanceBalloon::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Follow(ReadChanceBannerSource());
}

// --- Banner ------------------------------------------------------------------------------------

rk::game::GameObject* UIAbilityDuelChain::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAbilityDuelChain(allocator);
}

const rk::game::GameObjectClass* UIAbilityDuelChain::GetStaticClass() { return &kChainClass; }

UIAbilityDuelChain::UIAbilityDuelChain(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kChanceBannerUpdatePhase);
}

void UIAbilityDuelChain::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    rk::ui::LayerController* root = layers::MakeLayer(sprite_, kProject, "lay_chain", 0, true);
    if (rk::ui::GOCUIComposition* words = layers::MakeComposition(this, sprite_)) words->StartElements();
    banner_ = layers::MakeRefCastLayer(sprite_, root, "ref_chain", 1);
    layers::SetVisible(banner_, false);
}

void UIAbilityDuelChain::Leave() {
    layers::Play(banner_, "out");
    shown_ = false;
}

void UIAbilityDuelChain::Follow(const ChanceBannerSource& source) {
    if (source.started > followed_.started) {
        layers::SetVisible(banner_, true);
        layers::ApplyPattern(banner_, opponentKlotan_ ? "PRM_klot" : "PRM_gumo");
        layers::PlaySequence(banner_, "in", "loop");
        if (Gumo::IsMatchSoundEnabled()) {
            if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySe(kStartSound);
        }
        shown_ = true;
    } else if (shown_ && (source.finished > followed_.finished || source.playersLost)) {
        Leave();
    }
    followed_ = source;
}

void UIAbilityDuelChain::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Follow(ReadChanceBannerSource());
}

}  // namespace app::ui
