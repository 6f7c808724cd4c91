#include "src/ui/tokoton/ui_league_complete.h"

#include <array>

#include "engine/ui/sprite/layer_controller.h"

namespace app::ui {
namespace {

constexpr std::array<std::string_view, UILeagueComplete::kIconCount> kIconPatterns = {
    "typ_icon1", "typ_icon2", "typ_icon3", "typ_icon4", "typ_icon5", "typ_icon6",
};

}  // namespace

std::string_view UILeagueComplete::IconPattern(uint32_t icon) {
    return icon < kIconCount ? kIconPatterns[icon] : kIconPatterns[0];
}

void UILeagueComplete::PlayIn() {
    layer_->Show();
    layer_->ClearQueue();
    layer_->Queue("in");
    layer_->Queue("loop");
    layer_->PlayQueue();
    layer_->ApplyPattern(IconPattern(icon_));
    state_ = State::kOpen;
}

void UILeagueComplete::PlayOut() {
    layer_->ClearQueue();
    layer_->Queue("out");
    layer_->PlayQueueThenNotify(this);
    state_ = State::kClosing;
}

void UILeagueComplete::PlayAnimation(uint32_t icon) {
    if (layer_ == nullptr) return;
    if (state_ != State::kClosed && icon == icon_) return;
    icon_ = icon;
    reopenPending_ = false;
    switch (state_) {
        case State::kClosed: PlayIn(); return;
        case State::kOpen:
            PlayOut();
            reopenPending_ = true;
            return;
        case State::kClosing: reopenPending_ = true; return;
    }
}

void UILeagueComplete::Close() {
    if (layer_ == nullptr) return;
    reopenPending_ = false;
    if (state_ == State::kOpen) PlayOut();
}

void UILeagueComplete::OnAnimationEnd() {
    state_ = State::kClosed;
    if (!reopenPending_ || layer_ == nullptr) return;
    reopenPending_ = false;
    PlayIn();
}

LeagueMarkLayer::LeagueMarkLayer(rk::ui::LayerController* layer) : layer_(layer) {
    if (layer_ != nullptr) layer_->AddRef();
}

LeagueMarkLayer::~LeagueMarkLayer() {
    if (layer_ != nullptr) layer_->Release();
}

void LeagueMarkLayer::Show() {
    if (layer_ != nullptr) layer_->SetVisible(true);
}

void LeagueMarkLayer::ClearQueue() {
    if (layer_ != nullptr) layer_->ClearQueue();
}

void LeagueMarkLayer::Queue(std::string_view animation) {
    if (layer_ != nullptr) layer_->QueueAnimation(animation);
}

void LeagueMarkLayer::PlayQueue() {
    if (layer_ != nullptr) layer_->PlayQueue();
}

void LeagueMarkLayer::PlayQueueThenNotify(UILeagueComplete* mark) {
    if (layer_ == nullptr) return;
    layer_->PlayQueueWithCallback([mark](rk::ui::LayerController*, const char*) { mark->OnAnimationEnd(); });
}

void LeagueMarkLayer::ApplyPattern(std::string_view pattern) {
    if (layer_ != nullptr) static_cast<void>(layer_->ApplyAnimationAtFrame(pattern, 0.0f));
}

}  // namespace app::ui
