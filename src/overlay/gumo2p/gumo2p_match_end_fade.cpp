#include "src/overlay/gumo2p/gumo2p_match_end_fade.h"

namespace Gumo::P2P {
namespace {
constexpr float kValuePerLevel = 7.111111f;
constexpr int32_t kFirstScreen = -1;
}  // namespace

uint32_t MatchEndFade::FadeValueOf(uint8_t level) {
    return static_cast<uint32_t>(static_cast<float>(level) * kValuePerLevel);
}

void MatchEndFade::StartFadeIn(bool reset) {
    active_ = true;
    towardsDark_ = false;
    if (reset) level_ = kDarkLevel;
}

void MatchEndFade::StartFadeOut(bool reset) {
    active_ = true;
    towardsDark_ = true;
    if (reset) level_ = 0;
}

void MatchEndFade::Update() {
    if (!active_) return;
    if (towardsDark_) {
        if (level_ >= kDarkLevel) {
            active_ = false;
            return;
        }
        ++level_;
    } else {
        if (level_ == 0) {
            active_ = false;
            return;
        }
        --level_;
    }
    if (sink_ != nullptr) sink_->SetScreenFade(FadeValueOf(level_), fadeKind_, kFirstScreen);
}

}  // namespace Gumo::P2P
