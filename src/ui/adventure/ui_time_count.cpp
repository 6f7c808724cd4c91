#include "src/ui/adventure/ui_time_count.h"

#include <cstdio>
#include <cstring>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/state/game_state.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kTimeCountProject = "ui_win_base_2p";
constexpr const char* kTimeCountScene = "ui_win_base_2p";
constexpr const char* kTimeCountBaseLayer = "win_base";
constexpr const char* kTimeCountPattern = "PRM_timer";
constexpr const char* kTimeCountCast = "sysf_timer";
constexpr uint16_t kTimeCountBaseId = 0;
// The manager's player as the match's rules see it (not one side of a swap pair).
constexpr uint32_t kTimeCountPlayerSide = 2;
constexpr uint32_t kFramesPerSecond = 60;
constexpr uint32_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr const char kTimeCountLastText[] = "99:59.99";

const rk::game::GameObjectClass kTimeCountClass("UITimeCount", sizeof(UITimeCount), &UITimeCount::Create);

// The time the player's count stopped at once it finished or its field went over, else its
// running time.
uint32_t TimeCountFramesOf(const Gumo::Player::GumoPlayerBase& player) {
    if (player.IsFinished()) return player.GetWinFrame();
    if (player.IsFieldOver()) return player.GetLoseFrame();
    return player.GetFrameCount();
}

}  // namespace

rk::game::GameObject* UITimeCount::Create(qel::fnd::IAllocator* allocator) { return new (allocator) UITimeCount(allocator); }

const rk::game::GameObjectClass* UITimeCount::GetStaticClass() { return &kTimeCountClass; }

UITimeCount::Text UITimeCount::FormatFrames(uint32_t frames) {
    Text text{};
    if (frames >= kLastFrames) {
        std::memcpy(text.data(), kTimeCountLastText, sizeof(kTimeCountLastText));
        return text;
    }
    const uint32_t minutes = frames / kFramesPerMinute;
    const uint32_t seconds = (frames / kFramesPerSecond) % 60;
    const uint32_t hundredths = (frames % kFramesPerSecond) * 100 / kFramesPerSecond;
    std::snprintf(text.data(), text.size(), "%02u:%02u.%02u", minutes, seconds, hundredths);
    return text;
}

UITimeCount::UITimeCount(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(kLayer); }

UITimeCount::~UITimeCount() = default;

void UITimeCount::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kTimeCountProject, kDrawPriority);
    base_ = layers::MakeLayer(sprite_, kTimeCountScene, kTimeCountBaseLayer, kTimeCountBaseId, true);
    layers::Play(base_, "loop");
    layers::ApplyPattern(base_, kTimeCountPattern);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    ShowFrames(0);
}

void UITimeCount::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { ReadMatchTime(); }

void UITimeCount::ReadMatchTime() {
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    const Gumo::Player::GumoPlayerBase* player = manager->GetPlayer(GetLocalPlayerIndex(), kTimeCountPlayerSide);
    if (player == nullptr) return;
    ShowFrames(TimeCountFramesOf(*player));
}

// The text is written only when it changes, and only once the text before it has been
// built: a time that changes every frame would otherwise never be shown.
void UITimeCount::ShowFrames(uint32_t frames) {
    frames_ = frames;
    const Text text = FormatFrames(frames);
    if (text == text_) return;
    auto* element = composition_ != nullptr ? dynamic_cast<rk::ui::UITextElement*>(composition_->FindElementIn(kTimeCountBaseLayer, kTimeCountCast)) : nullptr;
    if (element == nullptr) element = composition_ != nullptr ? dynamic_cast<rk::ui::UITextElement*>(composition_->FindElement(kTimeCountCast)) : nullptr;
    if (element == nullptr || (!element->IsReady() && text_[0] != '\0')) return;
    text_ = text;
    element->SetLiteralText(text_.data());
}

}  // namespace app::ui
